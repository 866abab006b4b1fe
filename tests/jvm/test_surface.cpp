// Natives of the JVM test's TestSurface class: a 1024 x 768 (or any size) pbuffer with a GLES2
// context, current on the Java thread that asks, standing in for the surface a device's GL view
// makes current before it calls the game. Test library only, never shipped.

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <cstdio>
#include <jni.h>
#include <vector>

namespace {

struct Surface {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    EGLSurface surface = EGL_NO_SURFACE;
    EGLContext context = EGL_NO_CONTEXT;
    int width = 0;
    int height = 0;
};

Surface g_surface;

EGLDisplay openDisplay() {
    // Mesa's surfaceless platform needs no display server; the default display is the fallback.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay display = EGL_NO_DISPLAY;
    if (getPlatformDisplay) {
        display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    }
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
            return EGL_NO_DISPLAY;
        }
    }
    return display;
}

bool createSurfaceAndContext(Surface& s) {
    const EGLint surfaceAttribs[] = {EGL_WIDTH, s.width, EGL_HEIGHT, s.height, EGL_NONE};
    s.surface = eglCreatePbufferSurface(s.display, s.config, surfaceAttribs);
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    s.context = eglCreateContext(s.display, s.config, EGL_NO_CONTEXT, contextAttribs);
    if (s.surface == EGL_NO_SURFACE || s.context == EGL_NO_CONTEXT ||
        !eglMakeCurrent(s.display, s.surface, s.surface, s.context)) {
        std::fprintf(stderr, "test surface: no current pbuffer context (EGL error 0x%04x)\n", eglGetError());
        return false;
    }
    return true;
}

void destroySurfaceAndContext(Surface& s) {
    eglMakeCurrent(s.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (s.context != EGL_NO_CONTEXT) {
        eglDestroyContext(s.display, s.context);
    }
    if (s.surface != EGL_NO_SURFACE) {
        eglDestroySurface(s.display, s.surface);
    }
    s.context = EGL_NO_CONTEXT;
    s.surface = EGL_NO_SURFACE;
}

} // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_com_plomex_snugtail_TestSurface_create(JNIEnv*, jclass, jint width,
                                                                       jint height) {
    Surface& s = g_surface;
    if (s.display == EGL_NO_DISPLAY) {
        s.display = openDisplay();
        if (s.display == EGL_NO_DISPLAY || !eglBindAPI(EGL_OPENGL_ES_API)) {
            std::fprintf(stderr, "test surface: no EGL display\n");
            return JNI_FALSE;
        }
        const EGLint configAttribs[] = {EGL_SURFACE_TYPE,
                                        EGL_PBUFFER_BIT,
                                        EGL_RENDERABLE_TYPE,
                                        EGL_OPENGL_ES2_BIT,
                                        EGL_RED_SIZE,
                                        8,
                                        EGL_GREEN_SIZE,
                                        8,
                                        EGL_BLUE_SIZE,
                                        8,
                                        EGL_ALPHA_SIZE,
                                        8,
                                        EGL_NONE};
        EGLint count = 0;
        if (!eglChooseConfig(s.display, configAttribs, &s.config, 1, &count) || count < 1) {
            std::fprintf(stderr, "test surface: no RGBA8 pbuffer config\n");
            return JNI_FALSE;
        }
    }
    destroySurfaceAndContext(s);
    s.width = width;
    s.height = height;
    return createSurfaceAndContext(s) ? JNI_TRUE : JNI_FALSE;
}

// The surface and its context die and a new pair is made current: the loss a device inflicts when
// the activity goes away and comes back.
JNIEXPORT jboolean JNICALL Java_com_plomex_snugtail_TestSurface_replace(JNIEnv*, jclass) {
    Surface& s = g_surface;
    if (s.display == EGL_NO_DISPLAY) {
        return JNI_FALSE;
    }
    destroySurfaceAndContext(s);
    return createSurfaceAndContext(s) ? JNI_TRUE : JNI_FALSE;
}

// The surface's pixels, RGBA, bottom row first, as glReadPixels gives them.
JNIEXPORT jbyteArray JNICALL Java_com_plomex_snugtail_TestSurface_readPixels(JNIEnv* env, jclass) {
    Surface& s = g_surface;
    if (s.context == EGL_NO_CONTEXT) {
        return nullptr;
    }
    std::vector<unsigned char> pixels(static_cast<std::size_t>(s.width) * s.height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, s.width, s.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    jbyteArray out = env->NewByteArray(static_cast<jsize>(pixels.size()));
    if (out) {
        env->SetByteArrayRegion(out, 0, static_cast<jsize>(pixels.size()),
                                reinterpret_cast<jbyte*>(pixels.data()));
    }
    return out;
}

// The surface takes a new size and the context stays: a rotation, as a device's GL view lives it.
JNIEXPORT jboolean JNICALL Java_com_plomex_snugtail_TestSurface_resize(JNIEnv*, jclass, jint width,
                                                                       jint height) {
    Surface& s = g_surface;
    if (s.context == EGL_NO_CONTEXT) {
        return JNI_FALSE;
    }
    const EGLint surfaceAttribs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface resized = eglCreatePbufferSurface(s.display, s.config, surfaceAttribs);
    if (resized == EGL_NO_SURFACE || !eglMakeCurrent(s.display, resized, resized, s.context)) {
        std::fprintf(stderr, "test surface: no %d x %d surface for the context (EGL error 0x%04x)\n",
                     static_cast<int>(width), static_cast<int>(height), eglGetError());
        return JNI_FALSE;
    }
    eglDestroySurface(s.display, s.surface);
    s.surface = resized;
    s.width = width;
    s.height = height;
    return JNI_TRUE;
}

// No context current on this thread (a host calling in at the wrong moment), and back again.
JNIEXPORT jboolean JNICALL Java_com_plomex_snugtail_TestSurface_release(JNIEnv*, jclass) {
    return eglMakeCurrent(g_surface.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT) ? JNI_TRUE
                                                                                             : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_com_plomex_snugtail_TestSurface_makeCurrent(JNIEnv*, jclass) {
    Surface& s = g_surface;
    return s.context != EGL_NO_CONTEXT && eglMakeCurrent(s.display, s.surface, s.surface, s.context)
               ? JNI_TRUE
               : JNI_FALSE;
}

// Texture names alive in the current context. Names are handed out from 1 upwards and reused after a
// delete, so counting the first `upTo` finds every one a leak would leave.
JNIEXPORT jint JNICALL Java_com_plomex_snugtail_TestSurface_liveTextures(JNIEnv*, jclass, jint upTo) {
    jint live = 0;
    for (GLuint name = 1; name <= static_cast<GLuint>(upTo); ++name) {
        live += glIsTexture(name) == GL_TRUE ? 1 : 0;
    }
    return live;
}

JNIEXPORT void JNICALL Java_com_plomex_snugtail_TestSurface_destroy(JNIEnv*, jclass) {
    if (g_surface.display != EGL_NO_DISPLAY) {
        destroySurfaceAndContext(g_surface);
    }
}

} // extern "C"
