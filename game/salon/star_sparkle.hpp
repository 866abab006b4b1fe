#pragma once

// The hair oil's star sparkle: always animating, shown by where it stands.

#include <memory>

namespace snug {
class Animation;
class Node;
class Sprite;
} // namespace snug

class StarSparkle {
public:
    // Adds the parked, animating star to `layer`, which holds it from then on.
    void Set_StarAnimation(snug::Node& layer);
    void Run_StarAnimation(float x, float y);
    void Star_Hide();

    // Observer of the layer's child; null until built.
    [[nodiscard]] snug::Sprite* sprite() const { return m_star; }

private:
    snug::Sprite* m_star = nullptr;
    std::shared_ptr<snug::Animation> m_animation;
};
