#pragma once

#include "engine/backends/egl/headless_egl_context.hpp"
#include "engine/backends/gles2/gles2_renderer.hpp"
#include "tests/reliability/game_host.hpp"

#include <memory>
#include <string>

namespace snug::reliability {

// A headless GLES2 context (Mesa's llvmpipe) and the renderer on it, drawing into an offscreen window
// of the game's size. Declare it before the GameHost that draws with it, so it outlives the director.
class EglRig {
public:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

    EglRig();
    ~EglRig();
    EglRig(const EglRig&) = delete;
    EglRig& operator=(const EglRig&) = delete;

    // False when this machine has no headless EGL or the renderer cannot run on it (see error()).
    [[nodiscard]] bool ok() const { return m_renderer != nullptr; }
    [[nodiscard]] const std::string& error() const { return m_error; }
    // The renderer, and a context loss that destroys the context and makes a new one.
    [[nodiscard]] HostParts parts();
    [[nodiscard]] Gles2Renderer& renderer() { return *m_renderer; }
    // Destroys the context and makes a new one, telling nobody.
    bool recreateContext();
    // The window's pixels, bottom row first, RGBA.
    [[nodiscard]] std::vector<std::uint8_t> windowPixels();

private:
    std::unique_ptr<HeadlessEglContext> m_egl;
    std::unique_ptr<Gles2Renderer> m_renderer;
    std::string m_error;
};

} // namespace snug::reliability
