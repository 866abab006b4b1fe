package com.plomex.snugtail;

/** A headless EGL pbuffer and GLES2 context, current on the calling thread: the test's stand-in for a GL view. */
final class TestSurface {
    private TestSurface() {}

    /** Makes a width x height surface with a new context current on this thread. */
    static native boolean create(int width, int height);

    /** Destroys the surface and its context and makes a new pair current: a lost context. */
    static native boolean replace();

    /** RGBA pixels, bottom row first. */
    static native byte[] readPixels();

    static native void destroy();
}
