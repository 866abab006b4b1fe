package com.plomex.snugtail;

/** The host's calls into the game. They may come from any thread. */
public final class AndroidJNI {
    private AndroidJNI() {}

    /** Squeezes the game's view to the given height in percent (an integer as text). */
    public static native void ScaleMyView(String percent);

    /** A video ad is ready to be shown. */
    public static native void isAdColonyAdAvailable();

    /** The video ad was watched to its end. */
    public static native void AdColonyVideoShown();
}
