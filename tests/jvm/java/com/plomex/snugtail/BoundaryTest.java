package com.plomex.snugtail;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.awt.image.BufferedImage;
import java.io.ByteArrayInputStream;
import java.util.concurrent.ForkJoinPool;
import java.util.concurrent.Future;
import javax.imageio.ImageIO;
import java.util.concurrent.atomic.AtomicBoolean;

/**
 * Loads the game library into this JVM and plays the host's part: a render thread that owns the game,
 * host threads that call in, and the activity classes the game calls back. Exits non-zero on any failure.
 *
 * System properties: snugtail.library (the library file), snugtail.probe (the test's native helpers),
 * snugtail.files (the files folder the host names; the library keeps its settings there),
 * snugtail.assets (the generated asset folder).
 */
public final class BoundaryTest {
    private static final String MAIN = "com/plomex/snugtail/snugtail";
    private static final String MAIN_SIG = "()Lcom/plomex/snugtail/snugtail;";

    private static int failures;
    private static GameHost host;
    private static Thread gameThread;
    private static GameRenderer renderer;

    public static void main(String[] args) throws Exception {
        Path settings = Path.of(System.getProperty("snugtail.files"), "settings.txt");
        // The library reads its settings once, at the first surface: start from none.
        Files.createDirectories(settings.getParent());
        Files.deleteIfExists(settings);
        GameHost.loadLibraries();

        try (GameHost game = new GameHost()) {
            host = game;
            renderer = game.renderer;
            gameThread = game.renderThread;
            startUp();
            squeezeFromHostThread();
            adEntries(settings);
            pauseAndResume();
            backKey();
            hostBridge();
            audioContract();
            photos();
            assetCap();
        } catch (Throwable t) {
            t.printStackTrace();
            ++failures;
        }
        System.out.println(failures == 0 ? "all boundary checks passed" : failures + " boundary check(s) failed");
        System.exit(failures == 0 ? 0 : 1);
    }

    private static void startUp() throws Exception {
        host.createSurface();
        frames(5);
        check(snugtail.count("hideMore") == 1, "the splash build asks the host to hide its more button once");

        // A lost and re-created surface keeps the running scene: no second splash build.
        host.replaceSurface();
        frames(5);
        check(snugtail.count("hideMore") == 1, "surface re-creation rebuilds no scene");
    }

    private static void squeezeFromHostThread() throws Exception {
        AtomicBoolean stop = new AtomicBoolean();
        Future<?> rendering = ForkJoinPool.commonPool().submit(() -> {
            try {
                host.run(() -> {
                    while (!stop.get()) {
                        renderer.nativeRender(); // the steady clock: any pace
                    }
                });
            } catch (Exception e) {
                throw new IllegalStateException(e);
            }
        });
        Thread host = new Thread(() -> {
            for (int i = 0; i < 300; ++i) {
                AndroidJNI.ScaleMyView(Integer.toString(50 + i % 51));
            }
            AndroidJNI.ScaleMyView("99999999999"); // beyond int: clamped, never undefined
            AndroidJNI.ScaleMyView(null);          // ignored
            AndroidJNI.ScaleMyView("100");
        }, "host");
        Throwable[] thrown = new Throwable[1];
        host.setUncaughtExceptionHandler((t, e) -> thrown[0] = e);
        host.start();
        host.join();
        stop.set(true);
        rendering.get();
        check(thrown[0] == null, "squeeze requests from a host thread, null included, never throw: " + thrown[0]);
        frames(60);
    }

    private static void adEntries(Path settings) throws Exception {
        int before = SnugtailActivity.boxes().size();
        AndroidJNI.isAdColonyAdAvailable();
        check(SnugtailActivity.boxes().size() == before, "no message box on the host thread that called in");
        check(storedValue(settings).equals("true"), "isAdColonyAdAvailable stored true and flushed");
        check(!Files.exists(Path.of("settings.txt")) && !Files.exists(Path.of("snugtail_settings.txt")),
              "no settings file in the process's current folder, only in the host's files folder");
        frames(1);
        checkBox(before, "AdColony ad Available");

        AndroidJNI.AdColonyVideoShown();
        check(storedValue(settings).equals("false"), "isAdColonyAdAvailable stored false and flushed");
        frames(1);
        checkBox(before + 1, "AdColony Video Compelte");
    }

    private static void pauseAndResume() throws Exception {
        onGame(renderer::nativeOnPause);
        int before = SnugtailActivity.boxes().size();
        AndroidJNI.isAdColonyAdAvailable();
        frames(3);
        check(SnugtailActivity.boxes().size() == before, "no frame runs in the background");
        onGame(renderer::nativeOnResume);
        frames(1);
        checkBox(before, "AdColony ad Available");
    }

    private static void backKey() throws Exception {
        int before = snugtail.count("getInstance");
        boolean taken = host.call(renderer::nativeBackKey);
        frames(2);
        check(snugtail.count("getInstance") == before + 1, "the splash's back key calls getInstance");
        check(!taken, "the splash leaves the back key to the host (nativeBackKey returns false)");
        onGame(renderer::nativeBackKey);
        check(snugtail.count("getInstance") == before + 2, "the splash is still there for a second back key");
    }

    private static void hostBridge() throws Exception {
        check(BridgeProbe.callStatic(MAIN, "showMore", MAIN_SIG) && snugtail.count("showMore") == 1,
              "an object-returning host method is found and called");
        check(BridgeProbe.callStatic("com/plomex/snugtail/SnugtailActivity", "showInterstitialAd", "()V")
                      && SnugtailActivity.interstitialAds() == 1,
              "a void host method on the activity base class is called");
        check(!BridgeProbe.callStatic("com/plomex/snugtail/NoSuchClass", "showMore", MAIN_SIG),
              "a missing class is a silent miss");
        check(!BridgeProbe.callStatic(MAIN, "noSuchMethod", MAIN_SIG), "a missing method is a silent miss");
        check(!BridgeProbe.callStatic(MAIN, "showMore", "()V"), "a wrong signature is a silent miss");
        check(!BridgeProbe.callStatic(MAIN, "failingCall", MAIN_SIG) && snugtail.count("failingCall") == 1,
              "an exception thrown by the host is cleared and reported as a failed call");
        check(BridgeProbe.callStaticOnNewThread(MAIN, "mainScreenTrue", MAIN_SIG)
                      && snugtail.count("mainScreenTrue") == 1,
              "a native thread unknown to the VM is attached for the call");
        // Hundreds of calls in one native frame, each checked by -Xcheck:jni for exceptions left unchecked.
        check(BridgeProbe.callStaticRepeatedly(MAIN, "mainScreenFalse", MAIN_SIG, 500) == 500,
              "repeated calls on one native frame all go through");
        check(BridgeProbe.callStaticRepeatedly(MAIN, "noSuchMethod", MAIN_SIG, 500) == 0,
              "repeated failed lookups leave nothing pending");
    }

    /** The engine's audio contract, run natively against this JVM's audio host class. */
    private static void audioContract() {
        check(ContractProbe.runAudioContract() == 0, "the Java host's audio backend keeps the engine's audio contract");
    }

    private static void photos() throws Exception {
        int before = SnugtailActivity.photos().size();
        check(ContractProbe.savePhoto(40, 30, true) == 1, "a photo is kept when the host says so");
        List<byte[]> photos = SnugtailActivity.photos();
        if (check(photos.size() == before + 1, "the host got one photo")) {
            BufferedImage png = ImageIO.read(new ByteArrayInputStream(photos.get(before)));
            check(png != null && png.getWidth() == 40 && png.getHeight() == 30, "the photo is a 40 x 30 PNG");
            boolean same = png != null;
            for (int y = 0; same && y < 30; ++y) {
                for (int x = 0; same && x < 40; ++x) {
                    same = png.getRGB(x, y) == (0xff000000 | x << 16 | y << 8 | (x + y));
                }
            }
            check(same, "the PNG holds the photo's pixels, top row first");
            Thread saver = SnugtailActivity.photoThreads().get(before);
            check(saver != Thread.currentThread() && saver != gameThread,
                  "savePhoto comes on the album's own thread, not the caller's (" + saver.getName() + ")");
        }
        // A screen-sized photo: the caller only hands it over (the figures are printed, not asserted).
        check(ContractProbe.savePhoto(1024, 768, true) == 1, "a 1024 x 768 photo is kept");
        SnugtailActivity.keepPhotos = false;
        check(ContractProbe.savePhoto(4, 4, true) == 0, "a host that cannot keep the photo makes the save fail");
        SnugtailActivity.keepPhotos = true;
        int count = SnugtailActivity.photos().size();
        check(ContractProbe.savePhoto(4, 4, false) == -1 && SnugtailActivity.photos().size() == count,
              "a photo that is not a whole picture is refused at once and never reaches the host");
    }

    /** The host is told the cap, so an oversized asset never becomes a Java array. */
    private static void assetCap() throws Exception {
        String name = "bg_ipad.png";
        long size = Files.size(Path.of(System.getProperty("snugtail.assets"), name));
        check(ContractProbe.readAsset(name, (int) size) == size, "an asset of exactly the cap is read whole");
        long largest = SnugtailAssets.largestCopy();
        check(ContractProbe.readAsset(name, (int) size - 1) == -1, "an asset one byte over the cap is nothing");
        check(SnugtailAssets.oversized().contains(name) && SnugtailAssets.largestCopy() == largest,
              "the host answered null without copying the oversized asset");
        SnugtailAssets.ignoreCap = true;
        check(ContractProbe.readAsset(name, 16) == -1, "a host that ignores the cap is still refused");
        SnugtailAssets.ignoreCap = false;
    }

    // --- helpers -----------------------------------------------------------------------------------

    private static void frames(int count) throws Exception {
        host.frames(count);
    }

    private static void onGame(Runnable task) throws Exception {
        host.run(task);
    }

    private static void checkBox(int index, String message) {
        List<SnugtailActivity.Box> boxes = SnugtailActivity.boxes();
        if (!check(boxes.size() == index + 1, "one message box \"" + message + "\" on the next frame")) {
            return;
        }
        SnugtailActivity.Box box = boxes.get(index);
        check(box.title.equals(message) && box.text.equals(message), "box title and text are \"" + message + "\"");
        check(box.thread == gameThread, "the box is shown on the game thread (shown on " + box.thread.getName() + ")");
    }

    private static String storedValue(Path settings) throws Exception {
        if (!Files.exists(settings)) {
            return "<no settings file>";
        }
        for (String line : Files.readAllLines(settings)) {
            if (line.startsWith("isAdColonyAdAvailable=")) {
                return line.substring(line.indexOf('=') + 1);
            }
        }
        return "<no key>";
    }

    private static boolean check(boolean ok, String what) {
        System.out.println((ok ? "ok   " : "FAIL ") + what);
        if (!ok) {
            ++failures;
        }
        return ok;
    }
}
