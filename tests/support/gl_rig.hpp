#pragma once

// Real pixels for scenario tests: a headless GLES2 context on Mesa's software rasteriser (whose
// blending the pixel expectations hold on) and the GLES2 renderer on it. Header only, so only the
// tests that link the GLES2 and EGL backends pay for it.
//
// Make it in SetUp and skip the test when it has no context; declare it before the Scenario that draws
// with it, so it outlives the director.

#include "engine/backends/egl/headless_egl_context.hpp"
#include "engine/backends/gles2/gles2_renderer.hpp"
#include "engine/director.hpp"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace snug::testing {

class GlRig {
public:
    GlRig() {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        m_egl = std::make_unique<HeadlessEglContext>();
        if (m_egl->ok()) {
            m_renderer = std::make_unique<Gles2Renderer>();
        }
    }
    ~GlRig() {
        m_renderer.reset(); // while its context is still current
    }
    GlRig(const GlRig&) = delete;
    GlRig& operator=(const GlRig&) = delete;

    [[nodiscard]] bool hasContext() const { return m_renderer != nullptr; }
    // Why there is no context.
    [[nodiscard]] std::string error() const { return "no headless EGL context here: " + m_egl->error(); }
    [[nodiscard]] Gles2Renderer& renderer() { return *m_renderer; }

    // Destroys the context as a device does and makes a new one, telling `director` in between.
    ::testing::AssertionResult loseContext(Director& director) {
        m_egl->destroyContext();
        director.contextLost();
        if (!m_egl->createContext()) {
            return ::testing::AssertionFailure() << "no new context: " << m_egl->error();
        }
        director.contextRestored();
        return ::testing::AssertionSuccess();
    }

private:
    std::unique_ptr<HeadlessEglContext> m_egl;
    std::unique_ptr<Gles2Renderer> m_renderer;
};

} // namespace snug::testing
