/*
 * Sets up an OpenGL ES 2 context that needs no window and paces its frames. Construction picks and
 * initialises a display, chooses a config, then creates a context and makes it current; each step
 * relies on the one before. Display and config outlive the context, so destroyContext() and
 * createContext() can alternate on them. endFrame() carries one fence from each frame to the next
 * to limit queued work.
 */
#include "engine/backends/egl/headless_egl_context.hpp"

#include <cstdio>
#include <cstring>

// Keeps Xlib out: this context never talks to an X server.
#define EGL_NO_X11
#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace snug {
namespace {

// Matches whole words in a space-separated list. Looking for "EGL_EXT_platform" in
// "EGL_EXT_platform_base" finds the text, but the '_' after it rejects the hit and the search goes
// on. A null list has no extensions.
bool hasExtension(const char* list, const char* name) {
    if (!list) {
        return false;
    }
    const std::size_t length = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += length) {
        const bool startsWord = p == list || p[-1] == ' ';
        const bool endsWord = p[length] == ' ' || p[length] == '\0';
        if (startsWord && endsWord) {
            return true;
        }
    }
    return false;
}

// Call it straight after the failing call: eglGetError reports only the latest EGL call and resets
// the code as it is read.
std::string eglErrorText(const char* call) {
    char text[96];
    std::snprintf(text, sizeof text, "%s failed (EGL error 0x%04x)", call,
                  static_cast<unsigned>(eglGetError()));
    return text;
}

EGLDisplay surfacelessDisplay() {
    // Without EGL_EXT_client_extensions this query fails and returns null: no platform displays then.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    // The extension is checked before the function lookup because eglGetProcAddress may return a
    // non-null pointer for a function the display side doesn't support.
    if (!hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        return EGL_NO_DISPLAY;
    }
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        return EGL_NO_DISPLAY;
    }
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

} // namespace

HeadlessEglContext::HeadlessEglContext() {
    if (openDisplay()) {
        createContext();
    }
}

// The display is not terminated: EGL hands every user in the process the same one, so terminating it
// would pull it from under them, and Mesa would unload its driver, leaving the driver's process-wide
// allocations to LeakSanitizer as stacks through unknown modules. It goes with the process.
HeadlessEglContext::~HeadlessEglContext() {
    destroyContext();
    if (m_display) {
        eglReleaseThread();
    }
}

void HeadlessEglContext::fail(std::string what) {
    m_error = std::move(what);
}

bool HeadlessEglContext::openDisplay() {
    EGLDisplay display = surfacelessDisplay();
    EGLint major = 0, minor = 0;
    // A surfaceless display that exists but won't initialise also leads to the default display.
    if (display != EGL_NO_DISPLAY && eglInitialize(display, &major, &minor)) {
        m_surfaceless = true;
    } else {
        display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
            fail("no EGL display: neither the surfaceless platform nor the default display initialises");
            return false;
        }
    }
    m_display = display;
    // Version 1.4 gives false; 1.5 and 2.0 give true.
    m_hasFences = major > 1 || (major == 1 && minor >= 5);
    m_needsSurface = !hasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");

    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        fail(eglErrorText("eglBindAPI(EGL_OPENGL_ES_API)"));
        return false;
    }
    const EGLint attributes[] = {EGL_RENDERABLE_TYPE,
                                 EGL_OPENGL_ES2_BIT,
                                 EGL_SURFACE_TYPE,
                                 m_needsSurface ? EGL_PBUFFER_BIT : 0,
                                 EGL_RED_SIZE,
                                 8,
                                 EGL_GREEN_SIZE,
                                 8,
                                 EGL_BLUE_SIZE,
                                 8,
                                 EGL_ALPHA_SIZE,
                                 8,
                                 EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig can succeed with no match, hence the separate test of count.
    if (!eglChooseConfig(display, attributes, &config, 1, &count) || count < 1) {
        fail("no EGL config renders OpenGL ES 2 with 8-bit RGBA");
        return false;
    }
    m_config = config;
    return true;
}

bool HeadlessEglContext::createContext() {
    // After a failed openDisplay() one of these is null, and the error it stored is kept.
    if (!m_display || !m_config) {
        return false;
    }
    if (m_context) {
        return true;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(m_display, m_config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        fail(eglErrorText("eglCreateContext"));
        return false;
    }
    EGLSurface surface = EGL_NO_SURFACE;
    if (m_needsSurface) {
        const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        surface = eglCreatePbufferSurface(m_display, m_config, pbufferAttributes);
        if (surface == EGL_NO_SURFACE) {
            fail(eglErrorText("eglCreatePbufferSurface"));
            eglDestroyContext(m_display, context);
            return false;
        }
    }
    // Members are set only once this succeeds, so a non-null m_context has been made current.
    // Until then the locals own the objects, and each failure path saves the error text before its
    // destroy calls can replace the code.
    if (!eglMakeCurrent(m_display, surface, surface, context)) {
        fail(eglErrorText("eglMakeCurrent"));
        if (surface != EGL_NO_SURFACE) {
            eglDestroySurface(m_display, surface);
        }
        eglDestroyContext(m_display, context);
        return false;
    }
    m_context = context;
    m_surface = surface;
    m_error.clear();
    return true;
}

void HeadlessEglContext::destroyContext() {
    if (!m_context) {
        return;
    }
    dropFrameFence();
    // Unbinding comes first because EGL puts off destroying a context or surface that is still
    // current.
    eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_surface) {
        eglDestroySurface(m_display, m_surface);
        m_surface = nullptr;
    }
    eglDestroyContext(m_display, m_context);
    m_context = nullptr;
}

void HeadlessEglContext::endFrame() {
    if (!m_context) {
        return;
    }
    // Fences are core in EGL 1.5, which Mesa offers; on an older display eglWaitClient waits for this
    // frame instead of the previous one, which costs the overlap but bounds the queue all the same.
    if (!m_hasFences) {
        eglWaitClient();
        return;
    }
    // The new fence is made before the wait, so it marks the end of this frame while the older one
    // is waited for. Frame 1 just stores its fence; frame 2 waits for frame 1's, then stores its
    // own.
    auto* fence = eglCreateSync(m_display, EGL_SYNC_FENCE, nullptr);
    if (m_frameFence) {
        eglClientWaitSync(m_display, m_frameFence, EGL_SYNC_FLUSH_COMMANDS_BIT, EGL_FOREVER);
        dropFrameFence();
    }
    // Without a new fence the next call would have nothing to wait for, so this frame is waited
    // for now.
    if (fence == EGL_NO_SYNC) {
        eglWaitClient();
        return;
    }
    m_frameFence = fence;
}

void HeadlessEglContext::dropFrameFence() {
    if (m_frameFence) {
        eglDestroySync(m_display, m_frameFence);
        m_frameFence = nullptr;
    }
}

} // namespace snug
