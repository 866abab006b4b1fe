#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

namespace snug {

// What a host asks of its window.
struct SdlGlWindowConfig {
    std::string title = "Snugtail";
    int width = 1024; // in screen coordinates
    int height = 768;
    bool resizable = true;
    bool vsync = true;
    // Which contexts to try, in this order: OpenGL ES 2.0, then desktop GL 2.1 (compatibility).
    bool tryEs = true;
    bool tryDesktopGl = true;
    // Opens covering the screen (desktop fullscreen: the display keeps its mode).
    bool fullscreen = false;
    // The desktop id ("com.plomex.snugtail"): the X11 WM_CLASS and the Wayland app id, which docks
    // match to the menu entry's StartupWMClass. Empty leaves SDL's choice (the program's name).
    std::string appId;
    // The window icon, RGBA rows top down, iconSide x iconSide; empty for none.
    std::vector<std::uint8_t> iconRgba;
    int iconSide = 0;
};

// A window with a current OpenGL ES 2 context, for the GLES2 renderer. It asks for an ES 2.0 profile
// first; where the driver offers none, it takes a desktop GL context, whose GLES2 subset the renderer
// uses. Without a display SDL would fall back to a video driver that shows nothing ("offscreen"); that
// counts as a failure unless SDL_VIDEODRIVER asks for it by name. Starts SDL's video subsystem for itself
// (SDL counts the users). Create, use and destroy it on one thread, which is the game thread: the context is
// current there for the window's whole life.
class SdlGlWindow {
public:
    // Opens the window and makes its context current; check ok() and error().
    explicit SdlGlWindow(const SdlGlWindowConfig& config = {});
    ~SdlGlWindow();
    SdlGlWindow(const SdlGlWindow&) = delete;
    SdlGlWindow& operator=(const SdlGlWindow&) = delete;

    [[nodiscard]] bool ok() const { return m_context != nullptr; }
    // Why opening failed; empty after a success.
    [[nodiscard]] const std::string& error() const { return m_error; }
    // True when swaps wait for the display's refresh.
    [[nodiscard]] bool vsync() const { return m_vsync; }
    // The driver's GL_VERSION text, for the start-up log line.
    [[nodiscard]] const std::string& glVersion() const { return m_glVersion; }
    // SDL's video driver ("x11", "wayland", ...).
    [[nodiscard]] const std::string& videoDriver() const { return m_videoDriver; }

    // The window, owned by this object, or nullptr when opening failed.
    [[nodiscard]] SDL_Window* window() const { return m_window; }
    // SDL's id of the window, to match window events.
    [[nodiscard]] unsigned id() const;
    // The default framebuffer's size in pixels (larger than the window's size on a high-density display).
    void drawableSize(int& width, int& height) const;
    // The window's size in screen coordinates, which mouse events use.
    void windowSize(int& width, int& height) const;

    // Between a window and desktop fullscreen (the display keeps its mode). False (see error()) when
    // SDL refused.
    bool setFullscreen(bool on);
    [[nodiscard]] bool fullscreen() const;
    // The window's size when it is not fullscreen: its size now, or the one it had before it went
    // fullscreen, which is what a next start should open at.
    void windowedSize(int& width, int& height) const;

    // Shows the back buffer.
    void swap();
    // Deletes the context and makes a new one of the same kind, as a device losing its context would.
    // Every GL object is gone afterwards. Returns false (see error()) when no new context could be made.
    bool recreateContext();

private:
    bool createContext();

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr; // SDL_GLContext
    bool m_videoStarted = false;
    bool m_wantVsync = true;
    int m_windowedWidth = 0, m_windowedHeight = 0;
    bool m_vsync = false;
    std::string m_glVersion;
    std::string m_videoDriver;
    std::string m_error;
};

} // namespace snug
