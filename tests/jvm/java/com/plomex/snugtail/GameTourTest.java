package com.plomex.snugtail;

import com.sun.net.httpserver.HttpServer;
import java.awt.image.BufferedImage;
import java.io.File;
import java.net.InetSocketAddress;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * Plays a tour through the library's natives on a headless EGL surface, as a device's GL view would
 * drive it, and compares each shot with the headless runner's shot of the same tour. Also checks what
 * the Java host heard (the audio calls) and served (the screen hits, from a server on 127.0.0.1).
 *
 * System properties: snugtail.library, snugtail.probe, snugtail.assets, snugtail.files, snugtail.tour,
 * snugtail.reference (the runner's shots), snugtail.out (where this test's shots go).
 */
public final class GameTourTest {
    /** A channel may differ by this much: the two hosts draw with the same renderer on the same rasteriser. */
    private static final int TOLERANCE = 2;
    /** Pixels allowed beyond the tolerance per frame: none expected, a few for rounding at edges. */
    private static final int PIXELS_ALLOWED = 50;

    private static final Checks checks = new Checks();
    private static final Map<String, BufferedImage> shots = new HashMap<>();
    private static final List<String> hits = new ArrayList<>();

    public static void main(String[] args) throws Exception {
        HttpServer server = HttpServer.create(new InetSocketAddress("127.0.0.1", 0), 0);
        server.createContext("/", exchange -> {
            synchronized (hits) {
                hits.add(exchange.getRequestURI().toString());
            }
            exchange.sendResponseHeaders(200, 2);
            exchange.getResponseBody().write("ok".getBytes());
            exchange.close();
        });
        server.start();
        SnugtailActivity.analyticsEndpoint = "http://127.0.0.1:" + server.getAddress().getPort();

        GameHost.loadLibraries();
        File reference = new File(System.getProperty("snugtail.reference"));
        File out = new File(System.getProperty("snugtail.out"));
        out.mkdirs();
        try (GameHost host = new GameHost()) {
            host.createSurface();
            new Tour(Path.of(System.getProperty("snugtail.tour"))).play(host, name -> {
                BufferedImage frame = Frames.fromGl(host.readFrame(), GameHost.WIDTH, GameHost.HEIGHT);
                shots.put(name, frame);
                Frames.write(frame, new File(out, name + ".png"));
                compareWithRunner(name, frame, new File(reference, name + ".png"));
            });
            contextLossKeepsTheCream();
            heardWhatTheScenesAsked();
            host.frames(30); // replies of the last hits
            Thread.sleep(500);
            host.frames(2);
            servedTheScreenHits();
        } catch (Throwable t) {
            checks.fail(t);
        } finally {
            server.stop(0);
        }
        checks.exit("game tour");
    }

    private static void compareWithRunner(String name, BufferedImage frame, File referenceFile) throws Exception {
        // Two blank frames would match as well as two good ones.
        checks.check(Frames.colours(frame, 100) >= 100, name + ": the JVM's frame shows a scene");
        if (!checks.check(referenceFile.isFile(), name + ": the headless runner's shot exists")) {
            return;
        }
        Frames.Difference d = Frames.compare(frame, Frames.read(referenceFile), TOLERANCE);
        checks.check(!d.sizesDiffer && d.pixelsOff <= PIXELS_ALLOWED,
                     name + ": the JVM's frame matches the headless runner's (" + d + ")");
    }

    private static void contextLossKeepsTheCream() {
        BufferedImage bath = shots.get("dog_bath");
        BufferedImage cream = shots.get("dog_bath_cream");
        BufferedImage after = shots.get("dog_bath_cream_new_context");
        if (!checks.check(bath != null && cream != null && after != null, "the bath's three shots were taken")) {
            return;
        }
        Frames.Difference stroke = Frames.compare(bath, cream, TOLERANCE);
        checks.check(stroke.pixelsOff > 5000, "the cream stroke changed the bath (" + stroke + ")");
        // The pet and its wash layer; the bubbles around the tub float on during the frame between the shots.
        int x = 380, y = 60, w = 450, h = 480;
        Frames.Difference stroked = Frames.compare(bath.getSubimage(x, y, w, h), cream.getSubimage(x, y, w, h), TOLERANCE);
        checks.check(stroked.pixelsOff > 5000, "the cream lies on the pet (" + stroked + ")");
        Frames.Difference kept = Frames.compare(cream.getSubimage(x, y, w, h), after.getSubimage(x, y, w, h), TOLERANCE);
        checks.check(kept.pixelsOff <= PIXELS_ALLOWED, "a new context keeps the cream and its holes (" + kept + ")");
    }

    /** The calls in `expected` appear in this order among the recorded ones (others may come between). */
    private static void heardWhatTheScenesAsked() {
        List<String> calls = SnugtailAudio.calls();
        String[] expected = {
            "playMusic LevelBgSound.mp3 loop",    // home and pet choice
            "playMusic BathroomBgSound.mp3 loop", // the dog's bath
            "playEffect BtnpressSound.mp3",       // the cream's button
            "playMusic HairBgSound.mp3 loop",     // the salon
            "playEffect Scissor.m4a",             // the cut
            "playMusic DressupBgSound.mp3 loop",  // dress-up
            "playEffect DressUpBtn.mp3",          // the hat
        };
        int at = 0;
        for (String call : calls) {
            if (at < expected.length && call.equals(expected[at])) {
                ++at;
            }
        }
        if (!checks.check(at == expected.length, "the host heard the scenes' sounds in order; missing from "
                + (at < expected.length ? expected[at] : "nothing") + " in " + calls.size() + " calls")) {
            System.out.println("     heard: " + calls);
        }
        int unplayable = 0;
        for (String call : calls) {
            if (call.startsWith("play")) {
                String name = call.split(" ")[1];
                if (!SnugtailAssets.exists(name)) {
                    ++unplayable;
                    System.out.println("     no asset for " + call);
                }
            }
        }
        checks.check(unplayable == 0, "every sound the tour played is an asset of the game");
    }

    private static void servedTheScreenHits() {
        List<String> got;
        synchronized (hits) {
            got = new ArrayList<>(hits);
        }
        for (String screen : new String[] {"Level3_Dog_Bath", "Level3_Dog_Haircut"}) {
            checks.check(got.stream().anyMatch(h -> h.contains("cd=" + screen)),
                         "the server on 127.0.0.1 got the screen hit " + screen + " through the host's HTTP");
        }
        List<Long> ids = SnugtailHttp.ids();
        checks.check(!ids.isEmpty() && ids.stream().distinct().count() == ids.size() && !ids.contains(0L),
                     "every GET had its own non-zero request id (" + ids + ")");
    }
}
