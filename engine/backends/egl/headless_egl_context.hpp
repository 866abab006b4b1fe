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

    // Destroys the context, and with it every GL object: a context loss as a device would cause it.
    // The display stays open, so createContext() can follow. Harmless without a context.
    void destroyContext();
    // Creates a fresh context and makes it current. Returns false (see error()) when it cannot.
    bool createContext();

    // Ends a frame the way a swap does: waits until the previous frame has finished drawing, so no
    // more than one frame is ever queued. Without it nothing makes the GL wait, and the rasteriser
    // keeps every frame's commands and their memory. Harmless without a context.
    void endFrame();

private:
    bool openDisplay();
    void dropFrameFence();
    void fail(std::string what);

    void* m_display = nullptr;
    void* m_config = nullptr;
    void* m_context = nullptr;
    // A 1 x 1 pbuffer, only where the display cannot make a context current without a surface.
    void* m_surface = nullptr;
    // The fence after the last frame's commands, waited for at the end of the next frame.
    void* m_frameFence = nullptr;
    bool m_surfaceless = false;
    bool m_needsSurface = false;
    bool m_hasFences = false;
    std::string m_error;
};

} // namespace snug
