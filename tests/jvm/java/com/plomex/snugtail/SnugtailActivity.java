package com.plomex.snugtail;

import java.util.ArrayList;
import java.util.List;

/**
 * The host activity base class: full-screen ads, message boxes, photos, the files folder and the
 * analytics endpoint for the game. Records what it is asked; the test sets what it answers.
 */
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
    private static final List<byte[]> photos = new ArrayList<>();
    private static final List<Thread> photoThreads = new ArrayList<>();
    private static int interstitialAds;
    /** What filesFolder() and analyticsEndpoint() answer; null for none. */
    static volatile String filesFolder = System.getProperty("snugtail.files");
    static volatile String analyticsEndpoint;
    /** What savePhoto answers. */
    static volatile boolean keepPhotos = true;

    public static synchronized void showInterstitialAd() {
        ++interstitialAds;
    }

    public static synchronized void showMessageBox(String title, String text) {
        boxes.add(new Box(title, text, Thread.currentThread()));
    }

    /** The folder the game keeps its settings in (a device's private files folder). */
    public static String filesFolder() {
        return filesFolder;
    }

    /** Where screen hits go; null keeps analytics off. */
    public static String analyticsEndpoint() {
        return analyticsEndpoint;
    }

    /** A photo the player took, as PNG bytes; true when it was kept. */
    public static synchronized boolean savePhoto(byte[] png) {
        photos.add(png);
        photoThreads.add(Thread.currentThread());
        return keepPhotos;
    }

    public static synchronized List<Box> boxes() {
        return new ArrayList<>(boxes);
    }

    public static synchronized List<byte[]> photos() {
        return new ArrayList<>(photos);
    }

    /** The thread each savePhoto came on. */
    public static synchronized List<Thread> photoThreads() {
        return new ArrayList<>(photoThreads);
    }

    public static synchronized int interstitialAds() {
        return interstitialAds;
    }
}
