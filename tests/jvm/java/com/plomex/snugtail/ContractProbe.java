package com.plomex.snugtail;

/** Runs native checks of the library's backends inside this JVM, against the host classes here. */
final class ContractProbe {
    private ContractProbe() {}

    /** The engine's audio contract on the Java host's audio backend; the number of failed cases. */
    static native int runAudioContract();

    /**
     * Saves a generated width x height photo (one byte short unless `whole`) through the photo album
     * and waits for its thread: -1 refused at once, 0 the host did not keep it, 1 kept.
     */
    static native int savePhoto(int width, int height, boolean whole);

    /** Reads an asset through the library's asset source with a cap: its length, or -1 for nothing. */
    static native int readAsset(String name, int maxBytes);
}
