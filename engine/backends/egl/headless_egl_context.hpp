#pragma once

#include <string>

namespace snug {

// A GLES2 context without any window or pbuffer, for tests and the headless runner. It prefers Mesa's
// surfaceless platform (llvmpipe needs no display), falls back to the default display, and is current
// on the creating thread from construction until destroyContext() or destruction. Drawing goes into
// framebuffer objects: the renderer's offscreen window stands in for a real one.
// The display stays initialised until the process ends; instances come and go on it freely.
class HeadlessEglContext {
public:
    // Opens the display and creates a current context; check ok() and error().
    HeadlessEglContext();
    ~HeadlessEglContext();
    HeadlessEglContext(const HeadlessEglContext&) = delete;
    HeadlessEglContext& operator=(const HeadlessEglContext&) = delete;

    // True while a context exists and is current.
    [[nodiscard]] bool ok() const { return m_context != nullptr; }
    // Why the last open or create failed; empty after a success.
    [[nodiscard]] const std::string& error() const { return m_error; }
    // True when the display came from EGL_PLATFORM_SURFACELESS_MESA rather than the default display.
    [[nodiscard]] bool onSurfacelessPlatform() const { return m_surfaceless; }

    // Destroys the context, and with it every GL object: a context loss as a device would cause it.
    // The display stays open, so createContext() can follow. Harmless without a context.
    void destroyContext();
    // Creates a fresh context and makes it current. Returns false (see error()) when it cannot.
    bool createContext();

private:
    bool openDisplay();
    void fail(std::string what);

    void* m_display = nullptr;
    void* m_config = nullptr;
    void* m_context = nullptr;
    // A 1 x 1 pbuffer, only where the display cannot make a context current without a surface.
    void* m_surface = nullptr;
    bool m_surfaceless = false;
    bool m_needsSurface = false;
    std::string m_error;
};

} // namespace snug
