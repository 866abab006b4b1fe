package com.plomex.snugtail;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.concurrent.Callable;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicBoolean;

/**
 * Loads the game library into this JVM and plays the host's part: a render thread that owns the game,
 * host threads that call in, and the activity classes the game calls back. Exits non-zero on any failure.
 *
 * System properties: snugtail.library (the library file), snugtail.settings (the settings file the
 * library writes, named to it by the SNUGTAIL_SETTINGS_FILE environment variable).
 */
public final class BoundaryTest {
    private static final String MAIN = "com/plomex/snugtail/snugtail";
    private static final String MAIN_SIG = "()Lcom/plomex/snugtail/snugtail;";

    private static int failures;
    private static ExecutorService game;
    private static Thread gameThread;
    private static final GameRenderer renderer = new GameRenderer();

    public static void main(String[] args) throws Exception {
        Path settings = Path.of(System.getProperty("snugtail.settings"));
        // The library reads its settings once, when it loads: start from none.
        Files.deleteIfExists(settings);
        System.load(System.getProperty("snugtail.library"));

        game = Executors.newSingleThreadExecutor(r -> new Thread(r, "GLThread"));
        gameThread = onGame(Thread::currentThread);
        try {
            startUp();
            squeezeFromHostThread();
            adEntries(settings);
            pauseAndResume();
            backKey();
            hostBridge();
        } catch (Throwable t) {
            t.printStackTrace();
            ++failures;
        } finally {
            game.shutdown();
            game.awaitTermination(10, TimeUnit.SECONDS);
        }
        System.out.println(failures == 0 ? "all boundary checks passed" : failures + " boundary check(s) failed");
        System.exit(failures == 0 ? 0 : 1);
    }

    private static void startUp() throws Exception {
        onGame(() -> renderer.nativeInit(1024, 768));
        frames(5);
        check(snugtail.count("hideMore") == 1, "the splash build asks the host to hide its more button once");

        // A lost and re-created surface keeps the running scene: no second splash build.
        onGame(() -> renderer.nativeInit(1024, 768));
        frames(5);
        check(snugtail.count("hideMore") == 1, "surface re-creation rebuilds no scene");
    }

    private static void squeezeFromHostThread() throws Exception {
        AtomicBoolean stop = new AtomicBoolean();
        Future<?> rendering = game.submit(() -> {
            while (!stop.get()) {
                renderer.nativeRender();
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
        onGame(renderer::nativeBackKey);
        frames(2);
        check(snugtail.count("getInstance") == before + 1, "the splash's back key calls getInstance");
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

    // --- helpers -----------------------------------------------------------------------------------

    private static void frames(int count) throws Exception {
        onGame(() -> {
            for (int i = 0; i < count; ++i) {
                renderer.nativeRender();
            }
        });
    }

    private static void onGame(Runnable task) throws Exception {
        game.submit(task).get(30, TimeUnit.SECONDS);
    }

    private static <T> T onGame(Callable<T> task) throws Exception {
        return game.submit(task).get(30, TimeUnit.SECONDS);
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
