// The JNI host's parts that need no VM: the touch arrays a host hands over, and the HTTP client's
// rules for the replies a host thread delivers.

#include "apps/jni/jni_platform.hpp"
#include "apps/jni/touch_points.hpp"
#include "engine/backends/fake/recording_log.hpp"
#include "engine/backends/jni/jni_host_bridge.hpp"
#include "engine/backends/jni/jni_host_class.hpp"
#include "engine/backends/jni/jni_http_client.hpp"
#include "engine/backends/jni/jni_photo_album.hpp"
#include "engine/node.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

using jni_host::toTouchPoints;

// --- touch arrays -----------------------------------------------------------------------------------

struct TouchCase {
    const char* what;
    std::vector<int> ids;
    std::vector<float> xs, ys;
    std::vector<int> taken; // ids of the points that reach the game, in order
    const char* dropped;    // part of the reason, or "" when nothing was dropped
};

// Ids and places pass through untouched: the runtime checks them for every host.
TEST(JniTouchPoints, TakesWholeArraysAndSaysWhyOthersWereDropped) {
    // NaN never equals itself, so the rows below compare ids alone. That coordinates survive is
    // checked with finite values in LocationsPassThroughInViewPixels.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Two kinds of drop are expected. A repeated id costs only the repeat: {3, 3} still yields
    // finger 3. Arrays of different lengths, or too many fingers, cost the whole event. The last
    // row holds 17 equal ids, so it is also full of repeats; it must still give no point and the
    // reason "17 fingers", which means the count has to win over the search for repeats.
    const std::vector<TouchCase> cases = {
        {"one finger", {0}, {10}, {20}, {0}, ""},
        {"three fingers in one event", {0, 5, 63}, {1, 2, 3}, {4, 5, 6}, {0, 5, 63}, ""},
        {"no finger", {}, {}, {}, {}, ""},
        {"ids below and above the range, left to the runtime",
         {-1, 7, 64},
         {1, 2, 3},
         {1, 2, 3},
         {-1, 7, 64},
         ""},
        {"locations that are not numbers, left to the runtime", {1, 2}, {nan, 5}, {5, inf}, {1, 2}, ""},
        {"a finger named twice", {3, 3}, {1, 2}, {1, 2}, {3}, "1 finger(s) named twice"},
        {"lengths that differ", {1, 2}, {1}, {1, 2}, {}, "differ in length"},
        {"more fingers than hands",
         std::vector<int>(17, 0),
         std::vector<float>(17),
         std::vector<float>(17),
         {},
         "17 fingers"},
    };
    for (const TouchCase& c : cases) {
        const auto out = toTouchPoints({c.ids, c.xs, c.ys});
        std::vector<int> taken;
        for (const auto& p : out.points) {
            taken.push_back(p.id);
        }
        EXPECT_EQ(taken, c.taken) << c.what;
        // Searching for an empty string succeeds at position 0 in any text, so the rows that
        // expect no drop need an exact comparison to catch an unwanted reason.
        if (*c.dropped) {
            EXPECT_NE(out.dropped.find(c.dropped), std::string::npos) << c.what << ": " << out.dropped;
        } else {
            EXPECT_EQ(out.dropped, "") << c.what;
        }
    }
}

TEST(JniTouchPoints, LocationsPassThroughInViewPixels) {
    // The four coordinates have exact float representations, so plain equality holds without a
    // tolerance; any scaling, rounding or flipping of y on the way would show.
    const std::vector<int> ids = {2, 9};
    const std::vector<float> xs = {0.5f, 1023.0f}, ys = {767.5f, 0.0f};
    const auto out = toTouchPoints({ids, xs, ys});
    ASSERT_EQ(out.points.size(), 2u);
    EXPECT_EQ(out.points[0].x, 0.5f);
    EXPECT_EQ(out.points[0].y, 767.5f);
    EXPECT_EQ(out.points[1].x, 1023.0f);
    EXPECT_EQ(out.points[1].y, 0.0f);
}

// --- memory trims ----------------------------------------------------------------------------------

TEST(JniTrimLevels, AndroidsLevelsMapOntoThePressures) {
    using snug::MemoryPressure;
    // Pressure does not simply rise with the level: 15 is Critical, 20 falls to Background and 60
    // climbs back to Moderate. A level between two entries takes the entry below it, so 16 counts
    // as 15 and is Critical, while 79 counts as 60 and is Moderate. A mapping built on one "at
    // least this level" threshold per pressure would fail here.
    const struct {
        int level;
        MemoryPressure pressure;
    } cases[] = {
        {5, MemoryPressure::Moderate},    // RUNNING_MODERATE
        {10, MemoryPressure::Moderate},   // RUNNING_LOW
        {15, MemoryPressure::Critical},   // RUNNING_CRITICAL
        {20, MemoryPressure::Background}, // UI_HIDDEN
        {40, MemoryPressure::Background}, // BACKGROUND
        {60, MemoryPressure::Moderate},   // MODERATE
        {80, MemoryPressure::Critical},   // COMPLETE
        {79, MemoryPressure::Moderate},   // a level between: the one below it
        {1000, MemoryPressure::Critical}, // a level of a later Android: at least complete
        {16, MemoryPressure::Critical},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(jni_platform::pressureFor(c.level), c.pressure) << "level " << c.level;
    }
}

// --- photos off the game thread ---------------------------------------------------------------------

snug::Photo grey(int width, int height) {
    // The cast comes first so that the whole product is computed as std::size_t. Four bytes a
    // pixel make 64 x 48 a buffer of 12288 bytes, and a width of 0 gives an empty one.
    return {width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 128)};
}

// Without a VM every hand-over fails on the album's thread: what is left to see is the queue's own
// rules, which ThreadSanitizer runs too.
TEST(JniPhotoAlbum, SavesAreHandedToItsThreadAndEachOutcomeIsCounted) {
    // These are declared before the album, so they are destroyed after it and are still there
    // while its destructor winds up the thread.
    snug::JniHostBridge noVm;
    snug::JniHostClass activity{"com/plomex/snugtail/SnugtailActivity"};
    snug::RecordingLog log;
    snug::JniPhotoAlbum album(noVm, activity);
    EXPECT_FALSE(album.save(grey(0, 4))) << "not a picture: refused on the caller, at once";
    // A 4 x 4 picture needs 64 bytes; 63 is one short and is refused as well.
    EXPECT_FALSE(album.save({4, 4, std::vector<std::uint8_t>(63)}));
    for (int i = 0; i < 3; ++i) {
        // A true result means only that the photo was queued. Whether it was kept is known later,
        // from the counters. Finishing after each save empties the queue, so the next save cannot
        // be turned away for lack of room and the count of three does not depend on timing.
        EXPECT_TRUE(album.save(grey(64, 48))) << "photo " << i;
        album.finish();
    }
    EXPECT_EQ(album.failed(), 3u);
    EXPECT_EQ(album.kept(), 0u);
    // The counts need begin and end of one and the same container, hence a single local copy of
    // the lines.
    const auto lines = log.lines();
    EXPECT_EQ(std::count_if(
                  lines.begin(), lines.end(),
                  [](const std::string& l) { return l.find("the photo is not kept") != std::string::npos; }),
              3);
}

TEST(JniPhotoAlbum, ACameraTappedFasterThanPhotosEncodeIsRefusedPastTheQueue) {
    snug::JniHostBridge noVm;
    snug::JniHostClass activity{"com/plomex/snugtail/SnugtailActivity"};
    snug::RecordingLog log;
    // How many saves get in depends on how fast the album's thread runs, so the test counts them
    // and derives the expected log lines from that number.
    std::size_t taken = 0;
    {
        snug::JniPhotoAlbum album(noVm, activity);
        // Large enough that the album's thread is still encoding the first while the rest arrive.
        for (std::size_t i = 0; i < 4 * snug::JniPhotoAlbum::kMaxWaiting; ++i) {
            taken += album.save(grey(1024, 768)) ? 1 : 0;
        }
        // Only bounds can be asserted. An empty queue has room for at least kMaxWaiting photos,
        // and at least one save of the burst must be refused. With a limit of 4, for example, 16
        // saves would have to leave taken between 4 and 15.
        EXPECT_GE(taken, snug::JniPhotoAlbum::kMaxWaiting);
        EXPECT_LT(taken, 4 * snug::JniPhotoAlbum::kMaxWaiting);
    } // the destructor hands over what waits, then ends the thread
    const auto lines = log.lines();
    // Each refused save writes one line, so the refusals in the log and the accepted photos add up
    // to the number of attempts.
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& l) { return l.find("still on their way") != std::string::npos; }),
        static_cast<long>(4 * snug::JniPhotoAlbum::kMaxWaiting - taken));
    // Each accepted photo fails later for want of a VM. This count can only match once the
    // destructor has worked through the queue, which is why the log is read after the inner scope.
    EXPECT_EQ(std::count_if(
                  lines.begin(), lines.end(),
                  [](const std::string& l) { return l.find("the photo is not kept") != std::string::npos; }),
              static_cast<long>(taken));
}

// --- HTTP through a host ----------------------------------------------------------------------------

// A host that takes every GET and remembers its id; the test answers for it.
struct FakeHost {
    // Both lists grow together, so ids[n] and urls[n] belong to the same call.
    std::vector<std::uint64_t> ids;
    std::vector<std::string> urls;
    // A refusing host still records the call, which lets a test tell a request the host turned
    // down from one that never got to it.
    bool accepts = true;
    snug::JniHttpClient::HostGet get() {
        // The function keeps a pointer to this object, so the host must stay in place for as long
        // as a client may call it. The tests declare it before the client.
        return [this](std::uint64_t id, const std::string& url) {
            ids.push_back(id);
            urls.push_back(url);
            return accepts;
        };
    }
};

struct Reply {
    // No reply at all is reported as code 0, so -1 marks a callback that has not run.
    long code = -1;
    bool succeeded = false;
    std::string body, error;
    std::thread::id thread;
    int calls = 0;
};

// The callback writes into the reply by reference, so the reply must still exist whenever the
// client dispatches.
std::shared_ptr<snug::HttpRequest> request(const std::string& url, Reply& reply) {
    auto r = std::make_shared<snug::HttpRequest>();
    r->url = url;
    r->tag = "hit";
    r->target = snug::Node::create();
    r->callback = [&reply](snug::Node*, snug::HttpResponse* response) {
        reply.code = response->responseCode;
        reply.succeeded = response->succeeded;
        reply.body.assign(response->data.begin(), response->data.end());
        reply.error = response->errorBuffer;
        reply.thread = std::this_thread::get_id();
        ++reply.calls;
    };
    return r;
}

// The third field tells the client that the host itself gave up on an oversized body; here it is
// false, and the one case that needs it builds its reply by hand.
snug::JniHttpReply hostReply(long status, const std::string& body, const std::string& error = {}) {
    return {status, std::vector<char>(body.begin(), body.end()), false, error};
}

TEST(JniHttpClient, RepliesFromAHostThreadReachTheGameThreadAndTheRequestDiesThere) {
    FakeHost host;
    snug::JniHttpClient http(host.get());
    Reply reply;
    auto sent = request("http://127.0.0.1:9/collect", reply);
    // The weak pointer watches the target without keeping it alive, and the move below gives up
    // the test's own share of the request. Whether the target has expired then depends on the
    // client alone.
    std::weak_ptr<snug::Node> target = sent->target;
    http.send(std::move(sent));
    ASSERT_EQ(host.ids.size(), 1u);
    EXPECT_NE(host.ids[0], 0u);

    std::thread hostThread([&] { EXPECT_TRUE(http.deliver(host.ids[0], hostReply(200, "ok"))); });
    // Joining first orders the host thread's work before the checks, so a count of 0 proves that
    // delivering did not run the callback, rather than that it had not run yet.
    hostThread.join();
    EXPECT_EQ(reply.calls, 0) << "no callback before the game thread dispatches";
    EXPECT_FALSE(target.expired()) << "the host thread must not release the request";
    http.dispatchReplies();
    EXPECT_EQ(reply.calls, 1);
    EXPECT_EQ(reply.thread, std::this_thread::get_id());
    EXPECT_TRUE(reply.succeeded);
    EXPECT_EQ(reply.body, "ok");
    EXPECT_TRUE(target.expired()) << "the request and its target end with the dispatch";
}

TEST(JniHttpClient, RepliesBecomeResponsesByTheLibcurlClientsRules) {
    struct Case {
        const char* what;
        snug::JniHttpReply reply;
        long code;
        bool succeeded;
        const char* body;
        const char* error; // part of the error text
    };
    snug::JniHttpSettings settings;
    // The cap is inclusive: "12345678" has exactly 8 bytes and passes, "123456789" has 9 and
    // fails. An oversized reply keeps its status of 200 but loses its body and does not succeed.
    settings.maxBodyBytes = 8;
    const std::vector<Case> cases = {
        {"a 2xx reply", hostReply(204, "12345678"), 204, true, "12345678", ""},
        {"an error status", hostReply(404, "gone"), 404, false, "gone", "HTTP status 404"},
        {"no reply", hostReply(0, "", "java.net.ConnectException"), 0, false, "", "ConnectException"},
        {"no reply and no text", hostReply(0, ""), 0, false, "", "no reply"},
        {"a body one byte over the cap", hostReply(200, "123456789"), 200, false, "", "larger than 8 bytes"},
        {"a body the host found too large", {200, {}, true, {}}, 200, false, "", "larger than 8 bytes"},
    };
    for (const Case& c : cases) {
        // A fresh host and client for each case make ids[0] the id of this case's request.
        FakeHost host;
        snug::JniHttpClient http(host.get(), settings);
        Reply reply;
        http.send(request("https://127.0.0.1:9/", reply));
        ASSERT_EQ(host.ids.size(), 1u);
        http.deliver(host.ids[0], c.reply);
        http.dispatchReplies();
        ASSERT_EQ(reply.calls, 1) << c.what;
        EXPECT_EQ(reply.code, c.code) << c.what;
        EXPECT_EQ(reply.succeeded, c.succeeded) << c.what;
        EXPECT_EQ(reply.body, c.body) << c.what;
        // The 2xx row passes here whatever the error text says, since an empty part is found in
        // any string.
        EXPECT_NE(reply.error.find(c.error), std::string::npos) << c.what << ": " << reply.error;
    }
}

TEST(JniHttpClient, RequestsTheHostCannotTakeFailWithoutReachingIt) {
    struct Case {
        const char* what;
        std::string url;
        bool hostAccepts;
        std::size_t hostCalls;
    };
    // The first three rows must be stopped by the client itself, before the host sees them. The
    // long URL has 17 characters ahead of its 9000 letters, 9017 in all.
    const std::vector<Case> cases = {
        {"a file URL", "file:///etc/passwd", true, 0},
        {"no scheme", "127.0.0.1/collect", true, 0},
        {"a URL past the length cap", "http://127.0.0.1/" + std::string(9000, 'a'), true, 0},
        {"a host that refuses", "http://127.0.0.1:9/", false, 1},
    };
    for (const Case& c : cases) {
        snug::RecordingLog log;
        FakeHost host;
        host.accepts = c.hostAccepts;
        snug::JniHttpClient http(host.get());
        Reply reply;
        http.send(request(c.url, reply));
        EXPECT_EQ(host.ids.size(), c.hostCalls) << c.what;
        // A refused request still owes its sender one callback, checked after a dispatch, and must
        // leave no entry waiting for a reply that will not come.
        http.dispatchReplies();
        EXPECT_EQ(reply.calls, 1) << c.what;
        EXPECT_FALSE(reply.succeeded) << c.what;
        EXPECT_EQ(http.waitingCount(), 0u) << c.what;
    }
}

TEST(JniHttpClient, UnknownRepeatedLateAndPostShutdownRepliesAreDroppedWithOneLineEach) {
    snug::JniHttpSettings settings;
    // The sleep of 60 ms further down is twice this limit, so the request without a reply is
    // surely overdue by the next dispatch.
    settings.totalTimeout = std::chrono::milliseconds(30);
    FakeHost host;
    snug::JniHttpClient http(host.get(), settings);
    Reply answered, late, pending;
    http.send(request("http://127.0.0.1:9/a", answered));
    http.send(request("http://127.0.0.1:9/b", late));
    ASSERT_EQ(host.ids.size(), 2u);
    EXPECT_NE(host.ids[0], host.ids[1]);

    snug::RecordingLog log;
    // This reply arrives in time but is dispatched only after the limit has passed. It must still
    // count as answered, so the timeout applies to the wait for the host, not to the wait for the
    // dispatch.
    EXPECT_TRUE(http.deliver(host.ids[0], hostReply(200, "ok")));
    EXPECT_FALSE(http.deliver(host.ids[0], hostReply(200, "again")));
    EXPECT_FALSE(http.deliver(987654321, hostReply(200, "who")));
    // The accepted reply logs nothing; the repeated and the unknown one log a line each.
    EXPECT_EQ(log.lines().size(), 2u);

    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    http.dispatchReplies();
    EXPECT_EQ(answered.calls, 1);
    EXPECT_EQ(answered.body, "ok");
    ASSERT_EQ(late.calls, 1) << "a request past its time fails on the game thread";
    EXPECT_NE(late.error.find("timed out"), std::string::npos) << late.error;
    // The count is taken afresh because the dispatch may have logged the timeout, and only the
    // line for the late reply is of interest.
    const std::size_t before = log.lines().size();
    EXPECT_FALSE(http.deliver(host.ids[1], hostReply(200, "late")));
    EXPECT_EQ(log.lines().size(), before + 1);
    http.dispatchReplies();
    EXPECT_EQ(late.calls, 1) << "a late reply is harmless";

    http.send(request("http://127.0.0.1:9/c", pending));
    ASSERT_EQ(host.ids.size(), 3u);
    http.shutdown();
    const std::size_t atShutdown = log.lines().size();
    EXPECT_FALSE(http.deliver(host.ids[2], hostReply(200, "after")));
    EXPECT_EQ(log.lines().size(), atShutdown + 1);
    EXPECT_NE(log.lines().back().find("after shutdown"), std::string::npos) << log.lines().back();
    http.dispatchReplies();
    EXPECT_EQ(pending.calls, 0) << "shutdown drops what waits, without its callback";
}

} // namespace
