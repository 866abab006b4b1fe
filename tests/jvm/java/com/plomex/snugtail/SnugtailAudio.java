package com.plomex.snugtail;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * The game's sound, played here by nobody: every call is recorded in order. A device plays the music
 * with a media player and the effects with a sound pool. Sounds that are not in the asset folder
 * cannot be played, as on a device.
 */
public final class SnugtailAudio {
    private SnugtailAudio() {}

    private static final List<String> calls = new ArrayList<>();
    private static final Map<Integer, Boolean> playing = new HashMap<>(); // id -> loops

    private static synchronized void record(String call) {
        calls.add(call);
    }

    public static synchronized boolean playMusic(String name, boolean loop) {
        record("playMusic " + name + (loop ? " loop" : ""));
        return SnugtailAssets.exists(name);
    }

    public static void stopMusic() {
        record("stopMusic");
    }

    public static void pauseMusic() {
        record("pauseMusic");
    }

    public static void resumeMusic() {
        record("resumeMusic");
    }

    public static void setMusicVolume(float volume) {
        record("musicVolume " + volume);
    }

    public static synchronized boolean playEffect(int id, String name, boolean loop) {
        record("playEffect " + name + (loop ? " loop" : ""));
        if (!SnugtailAssets.exists(name)) {
            return false;
        }
        playing.put(id, loop);
        return true;
    }

    public static synchronized void stopEffect(int id) {
        playing.remove(id);
    }

    public static synchronized void stopAllEffects() {
        record("stopAllEffects");
        playing.clear();
    }

    public static void setEffectsVolume(float volume) {
        record("effectsVolume " + volume);
    }

    public static void preloadEffect(String name) {
        record("preload " + name);
    }

    /** For the tests: whether effect `id` plays. */
    public static synchronized boolean isPlaying(int id) {
        return playing.containsKey(id);
    }

    /** For the tests: a once effect reaches its end; false when `id` was no such effect. */
    public static synchronized boolean finish(int id) {
        Boolean loops = playing.get(id);
        if (loops == null || loops) {
            return false;
        }
        playing.remove(id);
        return true;
    }

    static synchronized List<String> calls() {
        return new ArrayList<>(calls);
    }

    static synchronized void clear() {
        calls.clear();
    }
}
