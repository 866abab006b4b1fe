#include "tests/reliability/egl_rig.hpp"

#include <cstdlib>

namespace snug::reliability {

EglRig::EglRig() {
    // Blends and filtering round their own way on real GPUs; the pixel checks assume Mesa's rasteriser.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    m_egl = std::make_unique<HeadlessEglContext>();
    if (!m_egl->ok()) {
        m_error = "no headless EGL context: " + m_egl->error();
        return;
    }
    auto renderer = std::make_unique<Gles2Renderer>();
    if (!renderer->ok()) {
        m_error = "the EGL context cannot run the GLES2 renderer";
        return;
    }
    renderer->useOffscreenWindow(kWidth, kHeight);
    m_renderer = std::move(renderer);
}

EglRig::~EglRig() {
    m_renderer.reset(); // while its context is still current
    m_egl.reset();
}

HostParts EglRig::parts() {
    HostParts parts;
    parts.renderer = m_renderer.get();
    parts.recreateContext = [this] { return recreateContext(); };
    return parts;
}

bool EglRig::recreateContext() {
    m_egl->destroyContext();
    return m_egl->createContext();
}

std::vector<std::uint8_t> EglRig::windowPixels() {
    return m_renderer->readPixels(snug::kWindowTarget, 0, 0, kWidth, kHeight);
}

} // namespace snug::reliability
