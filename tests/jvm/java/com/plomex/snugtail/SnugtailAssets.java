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
    /** Assets answered null for being larger than the cap, and the largest array this host ever made. */
    private static final List<String> oversized = new ArrayList<>();
    private static long largestCopy;
    /** Set by a test for a host that ignores the cap (the library must still refuse the answer). */
    static volatile boolean ignoreCap;
    /** Names whose read throws, and names read as missing: set by the test for hostile cases. */
    static volatile String throwFor;
    static volatile String nullFor;
    /** A sound the audio host treats as absent from the package. */
    static volatile String missingSound;

    /**
     * The bytes of the asset `name`, or null when there is none or when it holds more than `maxBytes`
     * bytes: the size is known before anything is copied, so an oversized asset never reaches the heap.
     */
    public static byte[] read(String name, int maxBytes) {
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
            Path file = folder.resolve(name);
            if (!Files.isRegularFile(file)) {
                return null;
            }
            if (Files.size(file) > maxBytes && !ignoreCap) {
                synchronized (SnugtailAssets.class) {
                    oversized.add(name);
                }
                return null;
            }
            byte[] bytes = Files.readAllBytes(file);
            synchronized (SnugtailAssets.class) {
                largestCopy = Math.max(largestCopy, bytes.length);
            }
            return bytes;
        } catch (IOException e) {
            return null;
        }
    }

    static synchronized List<String> oversized() {
        return new ArrayList<>(oversized);
    }

    static synchronized long largestCopy() {
        return largestCopy;
    }

    static boolean exists(String name) {
        return !name.equals(missingSound) && Files.isRegularFile(folder.resolve(name));
    }

    static synchronized List<String> reads() {
        return new ArrayList<>(reads);
    }
}
