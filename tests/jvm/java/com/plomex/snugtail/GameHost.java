package com.plomex.snugtail;

import java.util.concurrent.Callable;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.TimeUnit;

/**
 * The host's render thread as a device's GL view runs it: a surface made current there, then the
 * renderer's natives, all on that one thread. Touches go in as design units and reach the game in
 * view pixels of the present surface size, the way the headless runner sends its own. Frames carry
 * the host's frame time (as Choreographer gives it) from a clock of this host's own, which advances
 * exactly one frame period per frame, so every run draws the same frames.
 */
final class GameHost implements AutoCloseable {
    static final int WIDTH = 1024;
    static final int HEIGHT = 768;
    /** The finger of a tour; the headless runner's has the same id. */
    static final int FINGER = 0;

    final GameRenderer renderer = new GameRenderer();
    private final ExecutorService thread = Executors.newSingleThreadExecutor(r -> new Thread(r, "GLThread"));
    final Thread renderThread;
    private float fingerX;
    private float fingerY;
    private boolean fingerDown;
    /** The surface's present size in pixels. */
    int width = WIDTH;
    int height = HEIGHT;
    /** Frames a second of the host's clock, and the frames drawn at that rate since it was set. */
    private int frameRate = 60;
    private long clockBaseNanos = 1_000_000_000L;
    private long framesAtRate;

    GameHost() throws Exception {
        renderThread = call(Thread::currentThread);
    }

    /** Loads the game and its test helpers into this JVM. */
    static void loadLibraries() {
        System.load(System.getProperty("snugtail.probe"));
        System.load(System.getProperty("snugtail.library"));
    }

    /** A surface and context current on the render thread, then the game's surface-created call. */
    void createSurface() throws Exception {
        run(() -> {
            if (!TestSurface.create(WIDTH, HEIGHT)) {
                throw new IllegalStateException("no headless EGL surface");
            }
            renderer.nativeInit(WIDTH, HEIGHT);
        });
    }

    /** The surface and its context are lost; a new pair is made current and the game told. */
    void replaceSurface() throws Exception {
        run(() -> {
            if (!TestSurface.replace()) {
                throw new IllegalStateException("no new headless EGL surface");
            }
            renderer.nativeInit(WIDTH, HEIGHT);
        });
    }

    /** The frame time of the next frame; each call moves the clock on by one frame period. */
    private long nextFrameTime() {
        ++framesAtRate;
        return clockBaseNanos + Math.round(framesAtRate * 1e9 / frameRate);
    }

    /** The time of the frame drawn last: a call that draws nothing takes no time. */
    long frameTime() {
        return clockBaseNanos + Math.round(framesAtRate * 1e9 / frameRate);
    }

    /** From now on the clock moves by 1 / rate per frame (a 30, 90 or 120 Hz display). */
    void setFrameRate(int rate) {
        clockBaseNanos = frameTime();
        framesAtRate = 0;
        frameRate = rate;
    }

    /** One frame on the render thread at the host's next frame time. */
    void render() {
        renderer.nativeRenderAt(nextFrameTime());
    }

    void frames(int count) throws Exception {
        run(() -> {
            for (int i = 0; i < count; ++i) {
                render();
            }
        });
    }

    /** The surface takes a new size on the same context (a rotation), and the game is told. */
    void resize(int w, int h) throws Exception {
        run(() -> {
            if (!TestSurface.resize(w, h)) {
                throw new IllegalStateException("no " + w + " x " + h + " headless EGL surface");
            }
            renderer.nativeSurfaceChanged(w, h);
        });
        width = w;
        height = h;
    }

    /** The activity goes away: the game ends. */
    void shutdown() throws Exception {
        run(renderer::nativeShutdown);
    }

    /** Texture names alive in the render thread's context. */
    int liveTextures() throws Exception {
        return call(() -> TestSurface.liveTextures(4096));
    }

    /** The resident memory of this process in KiB, from /proc (the JVM's heap and the game's). */
    static long residentKiB() throws Exception {
        return procStatus("VmRSS:");
    }

    /** The threads of this process, the JVM's and the library's. */
    static long threads() throws Exception {
        return procStatus("Threads:");
    }

    private static long procStatus(String key) throws Exception {
        for (String line : java.nio.file.Files.readAllLines(java.nio.file.Path.of("/proc/self/status"))) {
            if (line.startsWith(key)) {
                return Long.parseLong(line.replaceAll("[^0-9]", ""));
            }
        }
        return -1;
    }

    /** As the headless runner waits: whole frames covering at least that much time. */
    void waitSeconds(double seconds) throws Exception {
        frames((int) Math.ceil(seconds * 60.0 - 1e-9));
    }

    /** Design units (origin bottom left) to view pixels of the present surface (origin top left). */
    private void place(float x, float y) {
        fingerX = x * width / WIDTH;
        fingerY = (HEIGHT - y) * height / HEIGHT;
    }

    void press(float x, float y) throws Exception {
        place(x, y);
        fingerDown = true;
        touch(renderer::nativeTouchesBegan);
    }

    void move(float x, float y) throws Exception {
        if (!fingerDown) {
            return;
        }
        place(x, y);
        touch(renderer::nativeTouchesMoved);
    }

    void release() throws Exception {
        if (!fingerDown) {
            return;
        }
        fingerDown = false;
        touch(renderer::nativeTouchesEnded);
    }

    void tap(float x, float y) throws Exception {
        press(x, y);
        release();
    }

    void drag(float x1, float y1, float x2, float y2, int steps) throws Exception {
        press(x1, y1);
        for (int i = 1; i <= steps; ++i) {
            float t = (float) i / (float) steps;
            move(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
        }
        release();
    }

    /** The back key, then a frame; whether the game took the key. */
    boolean back() throws Exception {
        boolean taken = call(renderer::nativeBackKey);
        frames(1);
        return taken;
    }

    /** The frame as the surface holds it now, RGBA rows bottom first. */
    byte[] readFrame() throws Exception {
        return call(TestSurface::readPixels);
    }

    private interface TouchCall {
        void send(int[] ids, float[] xs, float[] ys);
    }

    /** One finger event, then a frame, as the headless runner does. */
    private void touch(TouchCall call) throws Exception {
        int[] ids = {FINGER};
        float[] xs = {fingerX};
        float[] ys = {fingerY};
        run(() -> {
            call.send(ids, xs, ys);
            render();
        });
    }

    void run(Runnable task) throws Exception {
        thread.submit(task).get(60, TimeUnit.SECONDS);
    }

    <T> T call(Callable<T> task) throws Exception {
        return thread.submit(task).get(60, TimeUnit.SECONDS);
    }

    @Override
    public void close() throws Exception {
        thread.shutdown();
        thread.awaitTermination(10, TimeUnit.SECONDS);
    }
}
