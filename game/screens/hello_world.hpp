#pragma once

#include <memory>

#include "game/frame/scene_layer.hpp"

class HelloWorld : public SceneLayer {
public:
    static std::shared_ptr<snug::Scene> scene();
    bool init();
};
