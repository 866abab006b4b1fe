package com.plomex.snugtail;

/** Runs native checks of the library's backends inside this JVM, against the host classes here. */
final class ContractProbe {
    private ContractProbe() {}

    /** The engine's audio contract on the Java host's audio backend; the number of failed cases. */
    static native int runAudioContract();

    /** Saves a generated width x height photo (one byte short unless `whole`) through the photo album. */
    static native boolean savePhoto(int width, int height, boolean whole);
}
