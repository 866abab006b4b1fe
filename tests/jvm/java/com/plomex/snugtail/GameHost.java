package com.plomex.snugtail;

import java.util.concurrent.Callable;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.TimeUnit;

/**
 * The host's render thread as a device's GL view runs it: a surface made current there, then the
 * renderer's natives, all on that one thread. Touches go in as design units and reach the game in
 * view pixels, the way the headless runner sends its own.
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

    void frames(int count) throws Exception {
        run(() -> {
            for (int i = 0; i < count; ++i) {
                renderer.nativeRender();
            }
        });
    }

    /** As the headless runner waits: whole frames covering at least that much time. */
    void waitSeconds(double seconds) throws Exception {
        frames((int) Math.ceil(seconds * 60.0 - 1e-9));
    }

    void press(float x, float y) throws Exception {
        fingerX = x;
        fingerY = HEIGHT - y;
        fingerDown = true;
        touch(renderer::nativeTouchesBegan);
    }

    void move(float x, float y) throws Exception {
        if (!fingerDown) {
            return;
        }
        fingerX = x;
        fingerY = HEIGHT - y;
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

    void back() throws Exception {
        run(renderer::nativeBackKey);
        frames(1);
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
            renderer.nativeRender();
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
