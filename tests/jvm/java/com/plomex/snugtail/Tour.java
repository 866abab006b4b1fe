package com.plomex.snugtail;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;

/**
 * The steps of a tour file (the headless runner's format, apps/headless/tour.hpp), played through a
 * GameHost. Only the steps a JVM tour needs are known here; any other line is an error.
 */
final class Tour {
    /** Called at each shot with its name. */
    interface ShotTaker {
        void shot(String name) throws Exception;
    }

    private final List<String[]> steps = new ArrayList<>();

    Tour(Path file) throws Exception {
        for (String line : Files.readAllLines(file)) {
            int hash = line.indexOf('#');
            String text = (hash >= 0 ? line.substring(0, hash) : line).trim();
            if (!text.isEmpty()) {
                steps.add(text.split("\\s+"));
            }
        }
    }

    void play(GameHost host, ShotTaker shots) throws Exception {
        for (String[] s : steps) {
            switch (s[0]) {
                case "tap" -> host.tap(f(s[1]), f(s[2]));
                case "press" -> host.press(f(s[1]), f(s[2]));
                case "move" -> host.move(f(s[1]), f(s[2]));
                case "release" -> host.release();
                case "drag" -> host.drag(f(s[1]), f(s[2]), f(s[3]), f(s[4]), s.length > 5 ? Integer.parseInt(s[5]) : 10);
                case "back" -> host.back();
                case "wait" -> host.waitSeconds(Double.parseDouble(s[1]));
                case "frames" -> host.frames(Integer.parseInt(s[1]));
                case "shot" -> shots.shot(s[1]);
                case "contextloss" -> host.replaceSurface();
                default -> throw new IllegalArgumentException("tour step not known to the JVM test: " + s[0]);
            }
        }
    }

    private static float f(String text) {
        return Float.parseFloat(text);
    }
}
