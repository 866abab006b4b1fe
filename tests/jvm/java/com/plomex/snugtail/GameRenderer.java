package com.plomex.snugtail;

/**
 * The game's renderer. Every native here must be called on the one thread that renders (the GL thread
 * on a device): the game runs there.
 */
public final class GameRenderer {
    /** Each time the GL surface is created: the first launches the game, later ones follow a lost context. */
    public native void nativeInit(int width, int height);

    /** One frame; nothing while the game is paused. */
    public native void nativeRender();

    /** The activity paused and resumed (queue them onto the render thread). */
    public native void nativeOnPause();

    public native void nativeOnResume();

    /** The back key, delivered to the running scene. */
    public native void nativeBackKey();
}
