package com.plomex.snugtail;

/**
 * The game's renderer. Every native here must be called on the one thread that renders (the GL thread
 * on a device): the game runs there.
 */
public final class GameRenderer {
    /** Each time the GL surface is created, its context current: the first launches the game, later ones follow a lost context. */
    public native void nativeInit(int width, int height);

    /** One frame; nothing while the game is paused. */
    public native void nativeRender();

    /** The activity paused and resumed (queue them onto the render thread). */
    public native void nativeOnPause();

    public native void nativeOnResume();

    /** The back key, delivered to the running scene. */
    public native void nativeBackKey();

    /** Fingers that went down, moved, went up or were taken away: ids, and locations in view pixels (origin top left). */
    public native void nativeTouchesBegan(int[] ids, float[] xs, float[] ys);

    public native void nativeTouchesMoved(int[] ids, float[] xs, float[] ys);

    public native void nativeTouchesEnded(int[] ids, float[] xs, float[] ys);

    public native void nativeTouchesCancelled(int[] ids, float[] xs, float[] ys);

    /** The activity is being destroyed: pending replies are dropped, sound stops, settings are written. */
    public native void nativeShutdown();
}
