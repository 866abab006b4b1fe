#pragma once

#include "engine/action.hpp"

#include <memory>
#include <string>
#include <vector>

namespace snug {

class Texture;

// Pictures shown one after another, each for the same delay. It holds its frames' textures for as long
// as it exists, so a texture purge never drops them.
class Animation {
public:
    static std::shared_ptr<Animation> create(std::vector<std::shared_ptr<Texture>> frames,
                                             float delayPerFrame);
    // Loads every named picture through the texture cache.
    static std::shared_ptr<Animation> createWithNames(const std::vector<std::string>& names,
                                                      float delayPerFrame);

    Animation(std::vector<std::shared_ptr<Texture>> frames, float delayPerFrame)
        : m_frames(std::move(frames)), m_delay(delayPerFrame) {}
    [[nodiscard]] const std::vector<std::shared_ptr<Texture>>& frames() const { return m_frames; }
    [[nodiscard]] float delayPerFrame() const { return m_delay; }

private:
    std::vector<std::shared_ptr<Texture>> m_frames;
    float m_delay;
};

// Plays an animation on a sprite: each frame sets the sprite's picture and that picture's rectangle.
// The first frame shows on the first step.
class Animate final : public Action {
public:
    static std::shared_ptr<Animate> create(std::shared_ptr<Animation> animation) {
        return std::make_shared<Animate>(std::move(animation));
    }
    explicit Animate(std::shared_ptr<Animation> animation);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    std::shared_ptr<Animation> m_animation;
    int m_shown = -1;
};

} // namespace snug
