package com.plomex.snugtail;

/** Drives the game's host bridge directly, for the boundary test. */
final class BridgeProbe {
    private BridgeProbe() {}

    /** Looks up and calls a static method of no arguments on this thread; false when the lookup failed. */
    static native boolean callStatic(String className, String method, String signature);

    /** The same, on a native thread that the VM has never seen. */
    static native boolean callStaticOnNewThread(String className, String method, String signature);

    /** The same, `times` times within one native call; returns how many calls went through. */
    static native int callStaticRepeatedly(String className, String method, String signature, int times);
}
