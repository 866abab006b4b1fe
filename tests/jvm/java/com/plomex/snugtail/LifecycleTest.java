package com.plomex.snugtail;

import java.awt.image.BufferedImage;
import java.io.File;

/**
 * The lifecycle a device drives, in one JVM: the game ended and launched again (a new activity in
 * the same process), rotations, a host that calls nativeInit again on the context it has, a frame with
 * no context, displays of different refresh rates and memory trims. Frames are compared with the
 * headless runner's frames of the JVM tour (tests/jvm/tours/play.tour), whose steps are replayed here.
 *
 * System properties: those of GameTourTest, snugtail.reference (the runner's shots) and snugtail.out.
 */
public final class LifecycleTest {
    private static final int TOLERANCE = 2;
    private static final int PIXELS_ALLOWED = 50;
    /** Launches in a row for the flat-memory check. */
    private static final int RELAUNCHES = 20;
    /** Re-inits on one context. */
    private static final int REINITS = 100;
    /** What may be added to the resident size over the launches or re-inits: far below one launch's pictures. */
    private static final long RSS_SLACK_KIB = 48 * 1024;

    private static final Checks checks = new Checks();
    private static File reference;
    private static File out;
    private static GameHost host;

    public static void main(String[] args) throws Exception {
        GameHost.loadLibraries();
        reference = new File(System.getProperty("snugtail.reference"));
        out = new File(System.getProperty("snugtail.out"));
        out.mkdirs();
        try (GameHost game = new GameHost()) {
            host = game;
            host.createSurface();
            relaunchShowsTheSplashAgain();
            relaunchesLeaveNothingBehind();
            hostCallsDuringRelaunches();
            rotation();
            reinitOnTheSameContext();
            noContextMidLoad();
            framePacing();
            memoryTrims();
        } catch (Throwable t) {
            checks.fail(t);
        }
        checks.exit("lifecycle");
    }

    // --- the tour's first steps ---------------------------------------------------------------------

    private static void toHome() throws Exception {
        host.frames(2);
        host.tap(538, 203);
        host.frames(1);
    }

    private static void toPetChoice() throws Exception {
        toHome();
        host.tap(772, 204);
        host.frames(1);
    }

    private static void toDogBath() throws Exception {
        toPetChoice();
        host.tap(750, 395);
        host.frames(2);
    }

    /** nativeShutdown, then a new surface and context and nativeInit: an activity created again. */
    private static void relaunch() throws Exception {
        host.shutdown();
        host.replaceSurface();
    }

    private static BufferedImage frame(String name) throws Exception {
        BufferedImage frame = Frames.fromGl(host.readFrame(), host.width, host.height);
        Frames.write(frame, new File(out, name.toLowerCase().replaceAll("[^a-z0-9]+", "_") + ".png"));
        return frame;
    }

    private static void sameAsRunner(String shot, String what) throws Exception {
        BufferedImage frame = frame(what);
        checks.check(Frames.colours(frame, 100) >= 100, what + ": the frame shows a scene");
        File file = new File(reference, shot + ".png");
        if (!checks.check(file.isFile(), what + ": the headless runner's " + shot + " exists")) {
            return;
        }
        Frames.Difference d = Frames.compare(frame, Frames.read(file), TOLERANCE);
        checks.check(!d.sizesDiffer && d.pixelsOff <= PIXELS_ALLOWED,
                     what + ": the frame matches the headless runner's " + shot + " (" + d + ")");
    }

    // --- the cases ----------------------------------------------------------------------------------

    private static void relaunchShowsTheSplashAgain() throws Exception {
        int hides = snugtail.count("hideMore");
        toDogBath();
        sameAsRunner("dog_bath", "the first launch reaches the bath");
        relaunch();
        host.frames(2);
        sameAsRunner("splash", "after nativeShutdown and a new surface, the splash");
        checks.check(snugtail.count("hideMore") == hides + 2, "the relaunch built the splash afresh");
        toHome();
        sameAsRunner("home", "the relaunched game plays on");
    }

    private static void relaunchesLeaveNothingBehind() throws Exception {
        long[] rss = new long[RELAUNCHES];
        long[] threads = new long[RELAUNCHES];
        int[] textures = new int[RELAUNCHES];
        for (int i = 0; i < RELAUNCHES; ++i) {
            toDogBath();
            relaunch();
            host.frames(2);
            textures[i] = host.liveTextures();
            System.gc();
            rss[i] = GameHost.residentKiB();
            threads[i] = GameHost.threads();
        }
        System.out.println("     live textures at each splash: " + java.util.Arrays.toString(textures));
        System.out.println("     resident KiB at each splash: " + java.util.Arrays.toString(rss));
        System.out.println("     threads at each splash: " + java.util.Arrays.toString(threads));
        checks.check(textures[RELAUNCHES - 1] == textures[0] && textures[0] > 0,
                     RELAUNCHES + " launches through the bath leave the live textures flat ("
                             + textures[0] + " -> " + textures[RELAUNCHES - 1] + ")");
        // The first launches settle the allocators; from the fifth on nothing may pile up.
        checks.check(rss[RELAUNCHES - 1] - rss[4] <= RSS_SLACK_KIB,
                     "and the resident size flat (" + rss[4] + " -> " + rss[RELAUNCHES - 1] + " KiB)");
        // The JVM's own threads come and go a little; a launch's decode or photo threads left behind would
        // add several each time.
        checks.check(threads[RELAUNCHES - 1] <= threads[4] + 2,
                     "and the threads (" + threads[4] + " -> " + threads[RELAUNCHES - 1] + ")");
        sameAsRunner("splash", "the splash of the last launch");
    }

    /** A host thread keeps calling in while launches end and begin on the render thread. */
    private static void hostCallsDuringRelaunches() throws Exception {
        java.util.concurrent.atomic.AtomicBoolean stop = new java.util.concurrent.atomic.AtomicBoolean();
        Throwable[] thrown = new Throwable[1];
        int[] calls = new int[1];
        Thread caller = new Thread(() -> {
            while (!stop.get()) {
                AndroidJNI.isAdColonyAdAvailable();
                AndroidJNI.ScaleMyView("90");
                AndroidJNI.AdColonyVideoShown();
                AndroidJNI.ScaleMyView("100");
                ++calls[0];
            }
        }, "host");
        caller.setUncaughtExceptionHandler((t, e) -> thrown[0] = e);
        caller.start();
        for (int i = 0; i < 8; ++i) {
            relaunch();
            host.frames(3);
        }
        stop.set(true);
        caller.join();
        host.frames(2);
        checks.check(thrown[0] == null && calls[0] > 0,
                     calls[0] + " rounds of host calls while 8 launches ended and began: none threw (" + thrown[0] + ")");
    }

    private static void rotation() throws Exception {
        relaunch();
        toHome();
        // Portrait: the home screen's pet button at its portrait view pixels.
        host.resize(768, 1024);
        host.tap(772, 204);
        host.resize(GameHost.WIDTH, GameHost.HEIGHT);
        host.frames(1);
        sameAsRunner("pet_choice", "a tap on the portrait surface reached the pet choice");
        host.tap(750, 395);
        host.frames(2);
        sameAsRunner("dog_bath", "back in landscape, a tap reaches the bath");
        host.resize(768, 1024);
        host.frames(1);
        BufferedImage portrait = frame("dog_bath_portrait");
        checks.check(portrait.getWidth() == 768 && portrait.getHeight() == 1024 && Frames.colours(portrait, 100) >= 100,
                     "the portrait surface shows the whole bath");
        host.resize(GameHost.WIDTH, GameHost.HEIGHT);
    }

    private static void reinitOnTheSameContext() throws Exception {
        relaunch();
        toDogBath();
        int texturesBefore = host.liveTextures();
        System.gc();
        long rssBefore = GameHost.residentKiB();
        int hides = snugtail.count("hideMore");
        host.run(() -> {
            for (int i = 0; i < REINITS; ++i) {
                host.renderer.nativeInit(GameHost.WIDTH, GameHost.HEIGHT);
            }
        });
        int texturesAfter = host.liveTextures();
        System.gc();
        long rssAfter = GameHost.residentKiB();
        System.out.println("     " + REINITS + " re-inits: live textures " + texturesBefore + " -> " + texturesAfter
                           + ", resident " + rssBefore + " -> " + rssAfter + " KiB");
        checks.check(texturesAfter == texturesBefore,
                     REINITS + " nativeInit on one context keep the live textures (" + texturesBefore + " -> "
                             + texturesAfter + ")");
        checks.check(rssAfter - rssBefore <= RSS_SLACK_KIB, "and the resident size (" + rssBefore + " -> " + rssAfter + " KiB)");
        checks.check(snugtail.count("hideMore") == hides, "and build no scene");
        host.frames(1);
        BufferedImage after = frame("dog_bath_after_reinits");
        host.frames(0);
        Frames.Difference d = Frames.compare(after, Frames.read(new File(reference, "dog_bath.png")), TOLERANCE);
        // One frame later than the runner's shot: the bubbles move a little, the rest stands.
        checks.check(d.pixelsOff < after.getWidth() * after.getHeight() / 20, "the bath still draws whole (" + d + ")");
    }

    /** The bath, then its salon, whose pictures the bath gets ready meanwhile; `midLoad` runs as the bath loads. */
    private static BufferedImage salonAfterBath(String name, Runnable midLoad) throws Exception {
        relaunch();
        toPetChoice();
        host.tap(750, 395); // the dog: the bath builds, its pictures and the salon's load
        host.run(midLoad);
        host.frames(2);
        sameAsRunner("dog_bath", name + ": the bath");
        host.tap(852, 724);
        host.frames(2);
        return frame(name + "_salon");
    }

    private static void noContextMidLoad() throws Exception {
        BufferedImage clean = salonAfterBath("clean", () -> {});
        BufferedImage after = salonAfterBath("no context mid-load", () -> {
            long time = host.frameTime(); // frames that never drew take no time here
            if (!TestSurface.release()) {
                throw new IllegalStateException("could not leave the context");
            }
            host.renderer.nativeRenderAt(time);
            host.renderer.nativeTouchesBegan(new int[] {0}, new float[] {500}, new float[] {300});
            host.renderer.nativeRenderAt(time);
            if (!TestSurface.makeCurrent()) {
                throw new IllegalStateException("could not make the context current again");
            }
        });
        Frames.Difference d = Frames.compare(clean, after, TOLERANCE);
        checks.check(Frames.colours(after, 100) >= 100 && d.pixelsOff <= PIXELS_ALLOWED,
                     "frames with no context while the bath loaded leave the salon whole (" + d + ")");
    }

    /** The home screen's background changes picture every 2 s: 3 s on lands on its second picture. */
    private static BufferedImage homeAfterThreeSeconds(int rate) throws Exception {
        relaunch();
        toHome();
        host.setFrameRate(rate);
        host.frames(3 * rate);
        BufferedImage frame = frame("home_3s_at_" + rate + "_hz");
        host.setFrameRate(60);
        return frame;
    }

    private static void framePacing() throws Exception {
        relaunch();
        toHome();
        BufferedImage start = frame("home_at_start");
        BufferedImage at30 = homeAfterThreeSeconds(30);
        BufferedImage at120 = homeAfterThreeSeconds(120);
        BufferedImage at90 = homeAfterThreeSeconds(90);
        checks.check(Frames.compare(start, at30, TOLERANCE).pixelsOff > 10000, "the home screen moved on in 3 s");
        Frames.Difference d = Frames.compare(at30, at120, TOLERANCE);
        checks.check(d.pixelsOff <= PIXELS_ALLOWED, "3 s at 30 and at 120 frames a second end on the same frame (" + d + ")");
        Frames.Difference d90 = Frames.compare(at30, at90, TOLERANCE);
        checks.check(d90.pixelsOff <= PIXELS_ALLOWED, "and at 90 (" + d90 + ")");
    }

    /** Live textures before and after `release` in a scene that has just let the one before it go. */
    private static void releasesKeptPictures(String scene, String what, boolean resumes, Runnable release) throws Exception {
        BufferedImage before = frame(scene + " before " + what);
        int texturesBefore = host.liveTextures();
        System.gc();
        long rssBefore = GameHost.residentKiB();
        host.run(release);
        int texturesAfter = host.liveTextures();
        System.gc();
        long rssAfter = GameHost.residentKiB();
        System.out.println("     " + what + " in the " + scene + ": live textures " + texturesBefore + " -> "
                           + texturesAfter + ", resident " + rssBefore + " -> " + rssAfter + " KiB");
        checks.check(texturesAfter < texturesBefore, what + " lets the kept pictures go ("
                     + texturesBefore + " -> " + texturesAfter + " live textures)");
        // The same time again: a frame of no step, to see that nothing on the screen went with them. After
        // a resume the first frame steps 1/60 s all the same, and the salon's tools sway a little.
        host.run(() -> host.renderer.nativeRenderAt(host.frameTime()));
        BufferedImage after = frame(scene + " after " + what);
        Frames.Difference d = Frames.compare(before, after, TOLERANCE);
        int allowed = resumes ? after.getWidth() * after.getHeight() / 100 : PIXELS_ALLOWED;
        checks.check(Frames.colours(after, 100) >= 100 && d.pixelsOff <= allowed,
                     "and nothing on the screen with them (" + d + ")");
    }

    private static void memoryTrims() throws Exception {
        relaunch();
        toDogBath();
        host.tap(852, 724); // the salon: the bath's pictures are let go, and kept
        host.frames(2);
        releasesKeptPictures("salon", "a pause", true, () -> {
            host.renderer.nativeOnPause();
            host.renderer.nativeOnResume();
        });
        host.tap(712, 709); // the dress-up corner: the salon's pictures are let go, and kept
        host.frames(2);
        releasesKeptPictures("dressup", "TRIM_MEMORY_COMPLETE", false, () -> host.renderer.nativeTrimMemory(80));
    }
}
