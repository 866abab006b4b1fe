package com.plomex.snugtail;

/** A headless EGL pbuffer and GLES2 context, current on the calling thread: the test's stand-in for a GL view. */
final class TestSurface {
    private TestSurface() {}

    /** Makes a width x height surface with a new context current on this thread. */
    static native boolean create(int width, int height);

    /** Destroys the surface and its context and makes a new pair current: a lost context. */
    static native boolean replace();

    /** The surface takes a new size, the context stays current: a rotation. */
    static native boolean resize(int width, int height);

    /** Leaves this thread with no current context, and makes the surface's current again. */
    static native boolean release();

    static native boolean makeCurrent();

    /** Texture names alive in the current context among 1..upTo. */
    static native int liveTextures(int upTo);

    /** RGBA pixels, bottom row first. */
    static native byte[] readPixels();

    static native void destroy();
}
