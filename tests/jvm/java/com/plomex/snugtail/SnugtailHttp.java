package com.plomex.snugtail;

import java.io.InputStream;
import java.net.URI;
import java.net.http.HttpClient;
import java.net.http.HttpRequest;
import java.net.http.HttpResponse;
import java.time.Duration;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;

/**
 * The game's HTTP GETs, run with the JDK's own client on a thread of this class; each answers once
 * through nativeReply. A device would use its own HTTP stack the same way.
 */
public final class SnugtailHttp {
    private SnugtailHttp() {}

    private static final ExecutorService worker = Executors.newSingleThreadExecutor(r -> {
        Thread t = new Thread(r, "SnugtailHttp");
        t.setDaemon(true);
        return t;
    });
    private static final List<String> urls = new ArrayList<>();
    private static final List<Long> ids = new ArrayList<>();
    /** While set, GETs are recorded but never run: the test answers them itself. */
    static volatile boolean hold;

    /** Starts a GET; false when it cannot be started. The reply comes through nativeReply, on another thread. */
    public static boolean get(long id, String url, int connectTimeoutMillis, int totalTimeoutMillis, int maxBodyBytes) {
        synchronized (SnugtailHttp.class) {
            urls.add(url);
            ids.add(id);
        }
        if (hold) {
            return true;
        }
        worker.execute(() -> fetch(id, url, connectTimeoutMillis, totalTimeoutMillis, maxBodyBytes));
        return true;
    }

    private static void fetch(long id, String url, int connectMillis, int totalMillis, int maxBodyBytes) {
        try {
            HttpClient client = HttpClient.newBuilder()
                    .connectTimeout(Duration.ofMillis(connectMillis))
                    .followRedirects(HttpClient.Redirect.NEVER)
                    .build();
            HttpRequest request = HttpRequest.newBuilder(URI.create(url))
                    .timeout(Duration.ofMillis(totalMillis)).GET().build();
            HttpResponse<InputStream> response = client.send(request, HttpResponse.BodyHandlers.ofInputStream());
            byte[] body;
            try (InputStream in = response.body()) {
                // One byte past the cap is enough to tell the library that the body is too large.
                body = in.readNBytes(maxBodyBytes + 1);
            }
            nativeReply(id, response.statusCode(), body, null);
        } catch (Exception e) {
            nativeReply(id, 0, null, e.toString());
        }
    }

    /** The reply to request `id`: status (0 when none came), body, and an error text when it failed. */
    public static native void nativeReply(long id, int status, byte[] body, String error);

    static synchronized List<String> urls() {
        return new ArrayList<>(urls);
    }

    static synchronized List<Long> ids() {
        return new ArrayList<>(ids);
    }
}
