package com.plomex.snugtail;

import java.util.ArrayList;
import java.util.List;

/** The host activity base class: full-screen ads and message boxes for the game. Records what it is asked. */
public class SnugtailActivity {
    /** One message box as the game asked for it, with the thread it asked on. */
    public static final class Box {
        public final String title;
        public final String text;
        public final Thread thread;

        Box(String title, String text, Thread thread) {
            this.title = title;
            this.text = text;
            this.thread = thread;
        }
    }

    private static final List<Box> boxes = new ArrayList<>();
    private static int interstitialAds;

    public static synchronized void showInterstitialAd() {
        ++interstitialAds;
    }

    public static synchronized void showMessageBox(String title, String text) {
        boxes.add(new Box(title, text, Thread.currentThread()));
    }

    public static synchronized List<Box> boxes() {
        return new ArrayList<>(boxes);
    }

    public static synchronized int interstitialAds() {
        return interstitialAds;
    }
}
