#pragma once

#include <memory>

#include "game/frame/scene_layer.hpp"

class Level3_Dog_Bath : public SceneLayer {
public:
    static std::shared_ptr<snug::Scene> scene();
    bool init() { return true; }
};
class Level4_Cat_Bath : public SceneLayer {
public:
    static std::shared_ptr<snug::Scene> scene();
    bool init() { return true; }
};
