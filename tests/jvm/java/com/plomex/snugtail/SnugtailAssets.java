package com.plomex.snugtail;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;

/** The game's pictures and sounds, read here from the generated asset folder (a device reads its package). */
public final class SnugtailAssets {
    private SnugtailAssets() {}

    private static final Path folder = Path.of(System.getProperty("snugtail.assets", "assets"));
    private static final List<String> reads = new ArrayList<>();
    /** Names whose read throws, and names read as missing: set by the test for hostile cases. */
    static volatile String throwFor;
    static volatile String nullFor;
    /** A sound the audio host treats as absent from the package. */
    static volatile String missingSound;

    /** The bytes of the asset `name`, or null when there is none. */
    public static byte[] read(String name) {
        synchronized (SnugtailAssets.class) {
            reads.add(name);
        }
        if (name.equals(throwFor)) {
            throw new IllegalStateException("asset store broken on purpose");
        }
        if (name.equals(nullFor) || name.contains("/") || name.contains("\\")) {
            return null;
        }
        try {
            return Files.readAllBytes(folder.resolve(name));
        } catch (IOException e) {
            return null;
        }
    }

    static boolean exists(String name) {
        return !name.equals(missingSound) && Files.isRegularFile(folder.resolve(name));
    }

    static synchronized List<String> reads() {
        return new ArrayList<>(reads);
    }
}
