package com.plomex.snugtail;

import java.io.BufferedReader;
import java.io.InputStreamReader;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.concurrent.TimeUnit;

/**
 * What a careless or broken host may do to the library: calls before the first surface, bad touch
 * arrays, null and huge strings, an asset read that throws or answers null, a missing sound, HTTP
 * replies for unknown requests, twice, and after shutdown. The cases run in a child JVM whose standard
 * error (the library's log) this parent reads: each case must leave its log line, and the child must
 * reach its end without a crash.
 */
public final class HostileInputTest {
    private static final String MARK = "== case ";
    private static final String END = "== end of the hostile cases";

    /** A case: what its log lines must contain (each exactly once), and how many lines it may leave at most. */
    private record Expect(int maxLines, String... fragments) {}

    private static final Map<String, Expect> EXPECTED = new LinkedHashMap<>();

    static {
        EXPECTED.put("render before the surface", new Expect(1, "a frame before the first surface"));
        EXPECTED.put("touch before the surface", new Expect(1, "touches began before the first surface"));
        EXPECTED.put("back key before the surface", new Expect(1, "the back key before the first surface"));
        EXPECTED.put("surface of no size", new Expect(1, "a surface of 0 x -5 pixels"));
        EXPECTED.put("null touch arrays", new Expect(1, "touches moved with a null array"));
        EXPECTED.put("touch arrays of different lengths", new Expect(1, "differ in length"));
        EXPECTED.put("finger ids out of range", new Expect(1, "3 of 3 points dropped"));
        EXPECTED.put("a thousand fingers", new Expect(1, "fingers in one event"));
        EXPECTED.put("touches nowhere", new Expect(1, "2 of 2 points dropped"));
        EXPECTED.put("a finger named twice", new Expect(1, "1 finger(s) named twice"));
        EXPECTED.put("surface change of no size", new Expect(1, "a surface change of 0 x 2147483647 pixels"));
        EXPECTED.put("frame times from nowhere", new Expect(0));
        EXPECTED.put("trim levels from nowhere", new Expect(4, "level -2147483648, which asks for nothing",
                                                             "memory pressure (critical)"));
        EXPECTED.put("frames and touches with no context", new Expect(1, "with no current GL context"));
        EXPECTED.put("a surface with no context", new Expect(1, "a surface with no current GL context"));
        EXPECTED.put("null squeeze", new Expect(1, "ignored"));
        EXPECTED.put("huge squeeze", new Expect(1, "longer than"));
        // A scene build logs lines of its own, and a missing picture is reported by the texture cache too.
        EXPECTED.put("asset read throws", new Expect(12, "threw java.lang.IllegalStateException"));
        EXPECTED.put("a picture read as null, a sound missing",
                     new Expect(12, "cannot load picture \"bg_ipad.png\"", "the host cannot play LevelBgSound.mp3"));
        EXPECTED.put("reply for an unknown request", new Expect(1, "request 987654321, which is unknown"));
        EXPECTED.put("reply for a request twice", new Expect(1, "which is unknown, answered or timed out"));
        EXPECTED.put("reply after shutdown", new Expect(1, "after shutdown, dropped"));
        EXPECTED.put("render after shutdown", new Expect(1, "a frame after shutdown"));
        EXPECTED.put("a reply to an earlier launch", new Expect(1, "which is unknown to this launch"));
    }

    public static void main(String[] args) throws Exception {
        if (args.length > 0 && args[0].equals("child")) {
            child();
            return;
        }
        Checks checks = new Checks();
        List<String> lines = runChild();
        checks.check(lines.contains(END), "the child JVM played every hostile case to the end");
        Map<String, List<String>> byCase = new LinkedHashMap<>();
        List<String> current = null;
        for (String line : lines) {
            if (line.startsWith(MARK)) {
                current = new ArrayList<>();
                byCase.put(line.substring(MARK.length()), current);
            } else if (line.equals(END)) {
                current = null;
            } else if (current != null) {
                current.add(line);
            }
        }
        for (Map.Entry<String, Expect> e : EXPECTED.entrySet()) {
            List<String> got = byCase.get(e.getKey());
            if (!checks.check(got != null, e.getKey() + ": the case ran")) {
                continue;
            }
            if (e.getValue().fragments().length == 0) {
                checks.check(got.size() <= e.getValue().maxLines(), e.getKey() + ": at most "
                             + e.getValue().maxLines() + " log line(s) (" + got + ")");
            }
            for (String fragment : e.getValue().fragments()) {
                long matching = got.stream().filter(l -> l.contains(fragment)).count();
                checks.check(matching == 1 && got.size() <= e.getValue().maxLines(),
                             e.getKey() + ": one log line \"" + fragment + "\" (" + got.size() + " line(s): " + got + ")");
            }
        }
        checks.exit("hostile input");
    }

    private static List<String> runChild() throws Exception {
        String java = System.getProperty("java.home") + "/bin/java";
        List<String> command = new ArrayList<>(List.of(java, "-Xcheck:jni"));
        for (String key : new String[] {"snugtail.library", "snugtail.probe", "snugtail.assets", "snugtail.files"}) {
            command.add("-D" + key + "=" + System.getProperty(key));
        }
        command.addAll(List.of("-cp", System.getProperty("java.class.path"), HostileInputTest.class.getName(), "child"));
        Process child = new ProcessBuilder(command).redirectErrorStream(true).start();
        List<String> lines = new ArrayList<>();
        try (BufferedReader in = new BufferedReader(new InputStreamReader(child.getInputStream(), StandardCharsets.UTF_8))) {
            for (String line; (line = in.readLine()) != null;) {
                System.out.println("child: " + line);
                lines.add(line);
            }
        }
        if (!child.waitFor(120, TimeUnit.SECONDS)) {
            child.destroyForcibly();
        }
        System.out.println("child exit status " + child.exitValue());
        if (child.exitValue() != 0) {
            lines.remove(END);
        }
        return lines;
    }

    // --- the child ----------------------------------------------------------------------------------

    private static GameHost host;

    private static void mark(String name) throws Exception {
        host.frames(0);
        System.err.println(MARK + name);
        System.err.flush();
    }

    private static void child() throws Exception {
        SnugtailActivity.analyticsEndpoint = "http://127.0.0.1:9"; // held: nothing is ever sent
        SnugtailHttp.hold = true;
        GameHost.loadLibraries();
        host = new GameHost();
        GameRenderer r = host.renderer;
        int[] one = {0};
        float[] at = {10};

        mark("render before the surface");
        host.run(r::nativeRender);
        mark("touch before the surface");
        host.run(() -> r.nativeTouchesBegan(one, at, at));
        mark("back key before the surface");
        host.run(r::nativeBackKey);
        mark("surface of no size");
        host.run(() -> r.nativeInit(0, -5));

        mark("start");
        host.createSurface();
        host.frames(3);

        mark("null touch arrays");
        host.run(() -> r.nativeTouchesMoved(null, null, null));
        mark("touch arrays of different lengths");
        host.run(() -> r.nativeTouchesBegan(new int[] {1, 2}, new float[] {1}, new float[] {1, 2}));
        mark("finger ids out of range");
        host.run(() -> r.nativeTouchesBegan(new int[] {-1, 64, Integer.MAX_VALUE}, new float[] {1, 2, 3}, new float[] {1, 2, 3}));
        mark("a thousand fingers");
        host.run(() -> r.nativeTouchesMoved(new int[1000], new float[1000], new float[1000]));
        mark("touches nowhere");
        host.run(() -> r.nativeTouchesEnded(new int[] {4, 5}, new float[] {Float.NaN, 1}, new float[] {1, Float.POSITIVE_INFINITY}));
        mark("a finger named twice");
        host.run(() -> r.nativeTouchesCancelled(new int[] {6, 6}, new float[] {1, 2}, new float[] {1, 2}));
        mark("surface change of no size");
        host.run(() -> r.nativeSurfaceChanged(0, Integer.MAX_VALUE));
        mark("frame times from nowhere");
        host.run(() -> {
            r.nativeRenderAt(Long.MIN_VALUE);
            r.nativeRenderAt(Long.MAX_VALUE);
            r.nativeRenderAt(0);
        });
        mark("trim levels from nowhere");
        host.run(() -> {
            r.nativeTrimMemory(Integer.MIN_VALUE);
            r.nativeTrimMemory(Integer.MAX_VALUE);
        });
        mark("frames and touches with no context");
        host.run(() -> {
            TestSurface.release();
            r.nativeRender();
            r.nativeTouchesBegan(new int[] {0}, new float[] {10}, new float[] {10});
            r.nativeRenderAt(5);
        });
        mark("a surface with no context");
        host.run(() -> {
            r.nativeInit(1024, 768);
            TestSurface.makeCurrent();
        });
        mark("null squeeze");
        AndroidJNI.ScaleMyView(null);
        mark("huge squeeze");
        AndroidJNI.ScaleMyView("9".repeat(1 << 20));

        // Each screen reads its pictures when it is built: here one read throws, there one answers null.
        SnugtailAssets.throwFor = "mainbg1_ipad.png"; // a picture of its own, on no atlas page
        mark("asset read throws");
        host.tap(538, 203); // splash -> home
        host.frames(2);
        SnugtailAssets.throwFor = null;
        mark("settle");
        host.frames(3);

        SnugtailAssets.nullFor = "bg_ipad.png";
        SnugtailAssets.missingSound = "LevelBgSound.mp3";
        mark("a picture read as null, a sound missing");
        host.tap(772, 204); // home -> pet choice, whose build plays the music again
        host.frames(2);
        SnugtailAssets.nullFor = null;
        SnugtailAssets.missingSound = null;
        mark("settle again");
        host.frames(2);

        mark("reply for an unknown request");
        SnugtailHttp.nativeReply(987654321L, 200, new byte[] {1}, null);
        List<Long> ids = SnugtailHttp.ids();
        mark("a first reply");
        SnugtailHttp.nativeReply(ids.get(0), 200, "ok".getBytes(StandardCharsets.UTF_8), null);
        host.frames(2);
        mark("reply for a request twice");
        SnugtailHttp.nativeReply(ids.get(0), 200, "ok".getBytes(StandardCharsets.UTF_8), null);
        host.frames(1);

        mark("shutdown");
        host.run(r::nativeShutdown);
        mark("reply after shutdown");
        SnugtailHttp.nativeReply(ids.get(ids.size() - 1), 200, null, null);
        mark("render after shutdown");
        host.run(r::nativeRender);
        mark("relaunch");
        host.replaceSurface();
        host.frames(2);
        mark("a reply to an earlier launch");
        SnugtailHttp.nativeReply(ids.get(ids.size() - 1), 200, null, null);
        System.err.println(END);
        System.err.flush();
        host.close();
        System.exit(0);
    }
}
