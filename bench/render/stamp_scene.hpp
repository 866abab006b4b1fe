#pragma once

#include "engine/backends/egl/headless_egl_context.hpp"
#include "engine/backends/gles2/gles2_renderer.hpp"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace snug::bench {

// A bath stroke on headless EGL: a soft brush erased 300 times into a window-sized render target,
// the way a finger drag wears a hole in the foam. Owns its context, renderer and brush picture.
class StampScene {
public:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;
    static constexpr int kStamps = 300;
    static constexpr float kBrushSide = 40;

    StampScene();
    ~StampScene();
    StampScene(const StampScene&) = delete;
    StampScene& operator=(const StampScene&) = delete;

    // Empty when the scene is ready, else why not.
    [[nodiscard]] const std::string& problem() const { return m_problem; }

    // Refills the target with opaque foam.
    void reset();
    // All stamps as one drawQuads.
    void stampBatched();
    // One drawQuads per stamp.
    void stampOneByOne();
    // Waits until the GPU has drawn everything issued.
    void finish();
    [[nodiscard]] std::vector<std::uint8_t> pixels();
    [[nodiscard]] std::uint64_t drawCalls() const { return m_renderer->drawCalls(); }
    void resetDrawCalls() { m_renderer->beginFrame(); }

private:
    std::filesystem::path m_dir;
    std::unique_ptr<HeadlessEglContext> m_egl;
    std::unique_ptr<Gles2Renderer> m_renderer;
    TextureInfo m_brush;
    TextureInfo m_target;
    std::vector<Quad> m_stamps;
    std::string m_problem;
};

} // namespace snug::bench
