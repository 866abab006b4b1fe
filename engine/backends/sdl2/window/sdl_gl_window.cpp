/*
 * Opens an SDL window with a GL context and manages both until they are destroyed. The constructor
 * starts SDL's video, turns down a driver that shows nothing, then tries each allowed kind of
 * context with a fresh window: requestContext() sets the attributes, the window is created, and
 * createContext() makes the context current and sets the swap interval. The first kind that works
 * is kept. Failures leave their reason in m_error and the handles null, which the other methods
 * check before they call SDL. recreateContext() goes through createContext() again on the same
 * window.
 */
#include "engine/backends/sdl2/window/sdl_gl_window.hpp"

#include "engine/log.hpp"

#include <SDL.h>
#include <cstdlib>

namespace snug {
namespace {

constexpr unsigned kGlVersion = 0x1F02; // GL_VERSION, the same in GL and GLES

// Must run before SDL_CreateWindow, since SDL picks the window's pixel format from these
// attributes. The reset keeps a second attempt from inheriting what the first one set.
void requestContext(bool es) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // No alpha in the window: a compositor would show the scene's alpha as a see-through window.
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    // Asked for as 0 because SDL's own default is a 16-bit depth buffer.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    if (es) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        // A compatibility context of 2.1 or later has every call and shader form of the GLES2 subset.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    }
}

void setIcon(SDL_Window* window, const SdlGlWindowConfig& config) {
    const auto side = static_cast<std::size_t>(config.iconSide);
    // The pixels must fill the square exactly, four bytes each: a side of 32 needs 32 * 32 * 4 =
    // 4096 bytes. Anything else leaves the window without an icon, and nothing is logged.
    if (side == 0 || config.iconRgba.size() != side * side * 4) {
        return;
    }
    // The surface borrows the config's pixels instead of copying them, so they must outlive it;
    // freeing the surface leaves them alone. The row pitch is iconSide * 4 bytes, with no padding.
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(config.iconRgba.data()), config.iconSide,
                                           config.iconSide, 32, config.iconSide * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) {
        logWarning("window: no icon: %s", SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window, icon); // SDL copies the pixels
    SDL_FreeSurface(icon);
}

} // namespace

SdlGlWindow::SdlGlWindow(const SdlGlWindowConfig& config)
    : m_wantVsync(config.vsync), m_windowedWidth(config.width), m_windowedHeight(config.height) {
    if (!config.appId.empty()) {
        // SDL reads these when it opens a window; a value the user set is kept.
        setenv("SDL_VIDEO_X11_WMCLASS", config.appId.c_str(), 0);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", config.appId.c_str(), 0);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        m_error = std::string("no video: ") + SDL_GetError();
        return;
    }
    // From here on the destructor has a subsystem to quit, even when the constructor returns early
    // below.
    m_videoStarted = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    m_videoDriver = driver ? driver : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool invisible = m_videoDriver == "offscreen" || m_videoDriver == "dummy";
    // With SDL_VIDEODRIVER unset, "dummy" ends here as an error; with it set to "dummy", the
    // window is opened as usual.
    if (invisible && !(asked && m_videoDriver == asked)) {
        m_error =
            "no display: SDL found only its \"" + m_videoDriver + "\" video driver, which shows nothing";
        return;
    }

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    if (config.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    std::string failures;
    // ES comes first, so when desktop GL succeeds after a failed ES attempt, failures holds just
    // the ES reason for the warning.
    for (const bool es : {true, false}) {
        if ((es && !config.tryEs) || (!es && !config.tryDesktopGl)) {
            continue;
        }
        requestContext(es);
        m_window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    config.width, config.height, flags);
        if (m_window && createContext()) {
            m_error.clear();
            setIcon(m_window, config);
            if (!es && config.tryEs) {
                logWarning("window: no OpenGL ES 2 context (%s); using desktop OpenGL", failures.c_str());
            }
            return;
        }
        // SDL's error text is read before the window is destroyed, as later SDL calls may replace
        // it. Two failures join up as "ES 2.0: ...; GL 2.1: ...".
        failures +=
            (failures.empty() ? "" : "; ") + std::string(es ? "ES 2.0: " : "GL 2.1: ") + SDL_GetError();
        // The window goes too, because its pixel format was chosen for the kind of context that
        // failed.
        if (m_window) {
            SDL_DestroyWindow(m_window);
            m_window = nullptr;
        }
    }
    // failures is still empty when the config allows neither kind, as the loop then skips both.
    m_error = "no GL context: " + (failures.empty() ? std::string("no kind of context allowed") : failures);
}

// Taken down in reverse order of creation: the context needs its window, and the window needs the
// video subsystem. Each step is guarded, so a constructor that stopped halfway is undone just as
// far as it got.
SdlGlWindow::~SdlGlWindow() {
    if (m_context) {
        SDL_GL_MakeCurrent(m_window, nullptr);
        SDL_GL_DeleteContext(m_context);
    }
    if (m_window) {
        SDL_DestroyWindow(m_window);
    }
    if (m_videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

// Needs m_window and the attributes set by requestContext(). On failure m_context is null, so ok()
// is false. The swap interval and the version query come after SDL_GL_MakeCurrent because both
// work on the current context.
bool SdlGlWindow::createContext() {
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context) {
        return false;
    }
    if (SDL_GL_MakeCurrent(m_window, m_context) != 0) {
        SDL_GL_DeleteContext(m_context);
        m_context = nullptr;
        return false;
    }
    // Adaptive sync first (a late frame tears instead of waiting a whole refresh), then plain vsync.
    m_vsync = m_wantVsync && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
    // Asked for outright, since a driver may start a new context with vsync on.
    if (!m_wantVsync) {
        SDL_GL_SetSwapInterval(0);
    }
    using GetString = const unsigned char* (*)(unsigned);
    // Looked up through SDL at run time, so the same code serves an ES and a desktop context.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* version = getString ? getString(kGlVersion) : nullptr;
    m_glVersion = version ? reinterpret_cast<const char*>(version) : "unknown";
    return true;
}

// 0 matches no window, as SDL numbers its windows from 1.
unsigned SdlGlWindow::id() const {
    return m_window ? SDL_GetWindowID(m_window) : 0;
}

void SdlGlWindow::drawableSize(int& width, int& height) const {
    width = height = 0;
    if (m_window) {
        SDL_GL_GetDrawableSize(m_window, &width, &height);
    }
}

void SdlGlWindow::windowSize(int& width, int& height) const {
    width = height = 0;
    if (m_window) {
        SDL_GetWindowSize(m_window, &width, &height);
    }
}

bool SdlGlWindow::fullscreen() const {
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this one test
    // covers both modes.
    return m_window && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool SdlGlWindow::setFullscreen(bool on) {
    if (!m_window) {
        return false;
    }
    // Saved only on the way in. If a 1024 x 768 window fills a 1920 x 1080 display, a second
    // setFullscreen(true) would otherwise overwrite the saved size with the display's.
    if (on && !fullscreen()) {
        SDL_GetWindowSize(m_window, &m_windowedWidth, &m_windowedHeight);
    }
    if (SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        m_error = std::string("fullscreen: ") + SDL_GetError();
        return false;
    }
    return true;
}

void SdlGlWindow::windowedSize(int& width, int& height) const {
    if (m_window && !fullscreen()) {
        SDL_GetWindowSize(m_window, &width, &height);
        return;
    }
    // Until setFullscreen() has saved a size, these hold the config's, which is what a window
    // opened fullscreen reports.
    width = m_windowedWidth;
    height = m_windowedHeight;
}

void SdlGlWindow::swap() {
    // The window can outlast its context when recreateContext() fails; swapping then does nothing.
    if (m_context) {
        SDL_GL_SwapWindow(m_window);
    }
}

bool SdlGlWindow::recreateContext() {
    if (!m_window) {
        return false;
    }
    // Skipped when an earlier call failed to make a context, so calling again simply retries.
    // createContext() also renews m_vsync and m_glVersion.
    if (m_context) {
        SDL_GL_MakeCurrent(m_window, nullptr);
        SDL_GL_DeleteContext(m_context);
        m_context = nullptr;
    }
    // The attributes of the kind that worked are still set: SDL keeps them process-wide.
    if (!createContext()) {
        m_error = std::string("no new GL context: ") + SDL_GetError();
        return false;
    }
    return true;
}

} // namespace snug
