package com.plomex.snugtail;

/**
 * The game's renderer. Every native here must be called on the one thread that renders (the GL thread
 * on a device): the game runs there.
 */
public final class GameRenderer {
    /**
     * Each time the GL surface is created, its context current: launches the game when none runs (the
     * first time, and after nativeShutdown); on the context the game already has only the size changes;
     * on a new context the graphics are rebuilt.
     */
    public native void nativeInit(int width, int height);

    /** After every size change of the surface (onSurfaceChanged): drawing and touches follow. */
    public native void nativeSurfaceChanged(int width, int height);

    /** One frame, timed by the library's steady clock; nothing while the game is paused. */
    public native void nativeRender();

    /** One frame at Choreographer's frame time (System.nanoTime's clock). */
    public native void nativeRenderAt(long frameTimeNanos);

    /** The activity paused and resumed (queue them onto the render thread). */
    public native void nativeOnPause();

    public native void nativeOnResume();

    /** The back key; true when the game took it, false where the host should leave. */
    public native boolean nativeBackKey();

    /** Fingers that went down, moved, went up or were taken away: ids, and locations in view pixels (origin top left). */
    public native void nativeTouchesBegan(int[] ids, float[] xs, float[] ys);

    public native void nativeTouchesMoved(int[] ids, float[] xs, float[] ys);

    public native void nativeTouchesEnded(int[] ids, float[] xs, float[] ys);

    public native void nativeTouchesCancelled(int[] ids, float[] xs, float[] ys);

    /** Android's onTrimMemory level (ComponentCallbacks2.TRIM_MEMORY_*). */
    public native void nativeTrimMemory(int level);

    /** The activity is being destroyed: replies are dropped, sound stops, settings are written, the game ends. */
    public native void nativeShutdown();
}
