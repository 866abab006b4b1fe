package com.plomex.snugtail;

import java.util.ArrayList;
import java.util.List;

/** The main activity. The game calls these statics; each records its name. */
public class snugtail extends SnugtailActivity {
    private static final snugtail instance = new snugtail();
    private static final List<String> calls = new ArrayList<>();

    private static synchronized snugtail record(String name) {
        calls.add(name);
        return instance;
    }

    public static snugtail showMore() {
        return record("showMore");
    }

    public static snugtail hideMore() {
        return record("hideMore");
    }

    public static snugtail mainScreenTrue() {
        return record("mainScreenTrue");
    }

    public static snugtail mainScreenFalse() {
        return record("mainScreenFalse");
    }

    public static snugtail getInstance() {
        return record("getInstance");
    }

    /** Throws, so the test can see that a host exception stays out of the game. */
    public static snugtail failingCall() {
        record("failingCall");
        throw new IllegalStateException("thrown by the host on purpose");
    }

    public static synchronized List<String> calls() {
        return new ArrayList<>(calls);
    }

    public static synchronized int count(String name) {
        int n = 0;
        for (String c : calls) {
            if (c.equals(name)) {
                ++n;
            }
        }
        return n;
    }
}
