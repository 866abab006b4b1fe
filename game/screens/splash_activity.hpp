#pragma once

#include "engine/geometry.hpp"
#include "game/common/scene_layer.hpp"

#include <memory>
#include <optional>

namespace snug {
class Sprite;
}

// The first screen: a full-screen picture and a play button that leads to the home screen. It waits
// for the tap, with no timer, no music and no analytics hit.
class SplashActivity : public SceneLayer {
public:
    // A scene holding one built splash layer; nullptr when the build fails.
    static std::shared_ptr<snug::Scene> scene();
    // A built splash layer, or nullptr.
    static std::shared_ptr<SplashActivity> create();
    bool init();

    // Touches are converted into this layer's own space, so the play button answers where it is drawn
    // under any view squeeze.
    void onTouchesBegan(const snug::TouchSet& touches) override;
    void onTouchesMoved(const snug::TouchSet& touches) override;
    void onTouchesEnded(const snug::TouchSet& touches) override;
    // Hands the back key to the host; the splash stays.
    void onBackKey() override;

    // Observers of children this layer holds.
    snug::Sprite* bgSprite = nullptr;
    snug::Sprite* playSprite = nullptr;
    // The window size read at build.
    snug::Size winSize;
    // The last touch point, in this layer's space; empty while the layer is squeezed to no height,
    // when no point lies on it.
    std::optional<snug::Vec2> touchPoint;

private:
    void storeTouchPoint(const snug::TouchSet& touches);
};
