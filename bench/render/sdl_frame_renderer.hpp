#pragma once

#include "sprite_frame.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace snug::bench {

// Draws a SpriteFrame with our GLES2 renderer in an SDL2 window, with quads batched into runs of
// equal state as the engine's batcher hands them over. Owns the window, its context and the renderer.
class SdlFrameRenderer {
public:
    explicit SdlFrameRenderer(const SpriteFrame& frame);
    ~SdlFrameRenderer();
    SdlFrameRenderer(const SdlFrameRenderer&) = delete;
    SdlFrameRenderer& operator=(const SdlFrameRenderer&) = delete;

    // Empty when the window is up, else why not.
    [[nodiscard]] const std::string& problem() const { return m_problem; }
    // Clears, draws every sprite and waits for the GPU.
    void drawFrame();
    [[nodiscard]] std::uint64_t drawCalls() const;
    // One RGBA pixel of the window from the bottom left, to check both renderers drew the same frame.
    [[nodiscard]] std::vector<std::uint8_t> pixel(int x, int y);

private:
    void makeCurrent();

    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::string m_problem;
};

} // namespace snug::bench
