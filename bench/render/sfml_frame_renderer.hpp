#pragma once

#include "sprite_frame.hpp"

#include <memory>
#include <string>
#include <vector>

namespace snug::bench {

// Draws the same SpriteFrame with SFML 2.5, one sf::Sprite per sprite, for comparison. Owns its window.
class SfmlFrameRenderer {
public:
    explicit SfmlFrameRenderer(const SpriteFrame& frame);
    ~SfmlFrameRenderer();
    SfmlFrameRenderer(const SfmlFrameRenderer&) = delete;
    SfmlFrameRenderer& operator=(const SfmlFrameRenderer&) = delete;

    // Empty when the window is up, else why not.
    [[nodiscard]] const std::string& problem() const { return m_problem; }
    // Clears, draws every sprite and waits for the GPU.
    void drawFrame();
    // One RGBA pixel of the window from the bottom left.
    [[nodiscard]] std::vector<std::uint8_t> pixel(int x, int y);

private:
    void makeCurrent();

    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::string m_problem;
};

} // namespace snug::bench
