/*
 * Runs the curl HTTP client against a real server on the loopback interface and checks what
 * reaches the request callbacks. A test sends requests whose callbacks copy the response into a
 * Reply, then pumps dispatchReplies on its own thread, which plays the game thread. Probe nodes
 * used as request targets record when and where they are destroyed, which shows how long the
 * client holds a request. The Reply and Death objects are reached through raw pointers, so they
 * must outlive any callback or node that writes to them.
 */
#include "engine/backends/curl/curl_http_client.hpp"
#include "engine/log.hpp"
#include "engine/node.hpp"
#include "loopback_server.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace snug {
namespace {

using namespace std::chrono_literals;
using test::LoopbackServer;

// Collects log lines for as long as it lives by installing itself as the log sink. The mutex lets
// a line be written from another thread while a test searches the ones already collected.
class CapturedLog final : public LogSink {
public:
    CapturedLog() { setLogSink(this); }
    ~CapturedLog() override { setLogSink(nullptr); }
    void write(std::string_view line) override {
        std::lock_guard lock(m_mutex);
        m_lines.emplace_back(line);
    }
    [[nodiscard]] bool contains(const std::string& text) {
        std::lock_guard lock(m_mutex);
        for (const auto& line : m_lines) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

// A node that notes when and on which thread it dies.
struct Death {
    bool happened = false;
    std::thread::id thread;
};

// Writes its record from the destructor, so the Death must outlive the node. Tests therefore
// declare it outside the scope in which the last reference is dropped.
class ProbeNode final : public Node {
public:
    explicit ProbeNode(Death* death) : m_death(death) {}
    ~ProbeNode() override {
        m_death->happened = true;
        m_death->thread = std::this_thread::get_id();
    }

private:
    Death* m_death;
};

// What one callback saw, copied so that it can be checked after the response is gone. The code
// starts at -1 because 0 is a real result: it is what a request without any HTTP status reports.
struct Reply {
    int calls = 0;
    long code = -1;
    bool succeeded = false;
    std::string body;
    std::string error;
    std::string tag;
    Node* target = nullptr;
    std::thread::id thread;
};

// Builds a request that records its outcome in the given reply. The callback adds to the call
// count rather than setting a flag, so a reply delivered twice shows up as 2.
std::shared_ptr<HttpRequest> makeRequest(const std::string& url, Reply* reply, const std::string& tag = "t") {
    auto request = std::make_shared<HttpRequest>();
    request->url = url;
    request->tag = tag;
    request->callback = [reply](Node* target, HttpResponse* response) {
        ++reply->calls;
        reply->code = response->responseCode;
        reply->succeeded = response->succeeded;
        // Copied by range, not as a C string, so that a NUL byte inside the body survives.
        reply->body.assign(response->data.begin(), response->data.end());
        reply->error = response->errorBuffer;
        reply->tag = response->request->tag;
        reply->target = target;
        reply->thread = std::this_thread::get_id();
    };
    return request;
}

// Runs frames on this thread, as the director would, until `done` holds; false after 10 s.
bool pumpUntil(HttpClient& client, const std::function<bool()>& done) {
    // The deadline turns a reply that never comes into a test failure instead of a hang. The
    // condition is checked before the first dispatch, so one that already holds delivers nothing.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        client.dispatchReplies();
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

class CurlHttpClientTest : public ::testing::Test {
protected:
    // A proxy from the environment would carry loopback requests elsewhere.
    static void SetUpTestSuite() {
        for (const char* name :
             {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
            ::unsetenv(name);
        }
    }

    // Sends one request and pumps until its callback has run. Replies to other requests on the
    // same client are delivered by the same pumping.
    Reply fetch(HttpClient& client, const std::string& url) {
        Reply reply;
        client.send(makeRequest(url, &reply));
        EXPECT_TRUE(pumpUntil(client, [&] { return reply.calls > 0; })) << url;
        return reply;
    }

    // Declared before the server, so it is destroyed after it. Clients are locals of the test
    // bodies and are gone before either, which lets their shutdown messages still be captured.
    CapturedLog m_log;
    LoopbackServer m_server;
};

// --- one reply per kind of answer ----------------------------------------------------------------

struct AnswerCase {
    const char* name;
    // "{server}" becomes the loopback server, "{closed}" a port nobody listens on, "{file}" a real file.
    std::string url;
    long code;
    bool succeeded;
    std::string body;
    // Must appear in errorBuffer; an empty one only demands that a failure says something.
    std::string error;
};

class CurlAnswerTest : public CurlHttpClientTest, public ::testing::WithParamInterface<AnswerCase> {
protected:
    // Fills in the placeholders when the test runs, because the ports are not known when the table
    // of cases is built. Just the first occurrence of each is replaced.
    std::string resolve(std::string url) {
        const auto replace = [&url](const std::string& from, const std::string& to) {
            if (const auto at = url.find(from); at != std::string::npos) {
                url.replace(at, from.size(), to);
            }
        };
        replace("{server}", m_server.url(""));
        replace("{closed}", std::to_string(LoopbackServer::closedPort()));
        if (url.find("{file}") != std::string::npos) {
            // The process id keeps test processes running at the same time from sharing one file.
            // The path is remembered so that TearDown can remove it.
            m_file = std::filesystem::temp_directory_path() / ("snug_http_" + std::to_string(::getpid()));
            std::ofstream(m_file) << "local secret";
            replace("{file}", m_file.string());
        }
        return url;
    }
    void TearDown() override {
        if (!m_file.empty()) {
            std::filesystem::remove(m_file);
        }
    }

    std::filesystem::path m_file;
};

// Success must leave the error empty, while a failure must both explain itself in the reply and
// write the same text to the log.
TEST_P(CurlAnswerTest, ReplyCarriesStatusBodyAndError) {
    const AnswerCase& answer = GetParam();
    CurlHttpClient client;
    const Reply reply = fetch(client, resolve(answer.url));

    EXPECT_EQ(reply.calls, 1);
    EXPECT_EQ(reply.code, answer.code);
    EXPECT_EQ(reply.succeeded, answer.succeeded);
    EXPECT_EQ(reply.body, answer.body);
    if (answer.succeeded) {
        EXPECT_EQ(reply.error, "");
    } else {
        EXPECT_NE(reply.error, "");
        EXPECT_NE(reply.error.find(answer.error), std::string::npos) << reply.error;
        EXPECT_TRUE(m_log.contains("failed: " + reply.error));
    }
}

// Both 5 MB routes exceed this cap of 1 MiB, one by its announced length and the other as the
// bytes arrive.
const std::string kCapError = "reply body larger than 1048576 bytes";

// A code of 200 with a failure is intended for the oversized bodies: the status had arrived before
// the transfer was given up, and no partial body is handed over. Code 0 means that no HTTP status
// was received at all. The text "onnect" matches both "Connect" and "connect". The explicit length
// of 14 keeps the part of the first body that follows its NUL byte.
INSTANTIATE_TEST_SUITE_P(
    Answers, CurlAnswerTest,
    ::testing::Values(
        AnswerCase{"ok", "{server}/ok", 200, true, std::string("hello\0snugtail", 14), ""},
        AnswerCase{"no_content", "{server}/status/204", 204, true, "", ""},
        AnswerCase{"server_error", "{server}/status/500", 500, false, "status 500", "HTTP status 500"},
        AnswerCase{"not_found", "{server}/status/404", 404, false, "status 404", "HTTP status 404"},
        AnswerCase{"announced_5mb", "{server}/big", 200, false, "", kCapError},
        AnswerCase{"streamed_5mb", "{server}/big-stream", 200, false, "", kCapError},
        AnswerCase{"garbage", "{server}/garbage", 0, false, "", ""},
        AnswerCase{"refused", "http://127.0.0.1:{closed}/ok", 0, false, "", "onnect"},
        AnswerCase{"file_scheme", "file://{file}", 0, false, "", "not supported or disabled"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- timing out ----------------------------------------------------------------------------------

TEST_F(CurlHttpClientTest, SilentServerTimesOutInsteadOfBlocking) {
    CurlHttpSettings settings;
    // Far below the 10 s that pumpUntil allows, so the client's own timeout is what ends the wait.
    settings.totalTimeout = 300ms;
    CurlHttpClient client(settings);

    const Reply reply = fetch(client, m_server.url("/slow"));

    // Shows that the request was read by the server, so the time ran out waiting for an answer and
    // not while connecting.
    EXPECT_TRUE(m_server.waitForRequests(1));
    EXPECT_EQ(reply.code, 0);
    EXPECT_FALSE(reply.succeeded);
    EXPECT_NE(reply.error.find("timed out"), std::string::npos) << reply.error;
}

TEST_F(CurlHttpClientTest, SlowRequestDoesNotHoldUpOthers) {
    CurlHttpClient client;
    Reply slow;
    client.send(makeRequest(m_server.url("/slow"), &slow));
    // Without this wait the quick request might overtake the slow one, and the test would prove
    // nothing about requests running side by side.
    ASSERT_TRUE(m_server.waitForRequests(1));

    const Reply quick = fetch(client, m_server.url("/ok"));

    EXPECT_TRUE(quick.succeeded);
    EXPECT_EQ(slow.calls, 0);
}

// --- delivery on the game thread -----------------------------------------------------------------

TEST_F(CurlHttpClientTest, TargetLivesUntilCallbackAndDiesOnGameThread) {
    CurlHttpClient client;
    Death death;
    Reply reply;
    bool aliveInCallback = false;
    Node* expected = nullptr;
    {
        // Created in an inner scope so that, once it closes, the request held by the client is
        // what keeps the node alive.
        auto node = std::make_shared<ProbeNode>(&death);
        expected = node.get();
        auto request = makeRequest(m_server.url("/ok"), &reply);
        request->target = node;
        auto record = request->callback;
        // Wraps the recording callback to look at the node first. The original is captured by
        // value because the local copy ends with this scope, while the callback runs later.
        request->callback = [&, record](Node* target, HttpResponse* response) {
            aliveInCallback = !death.happened;
            record(target, response);
        };
        client.send(std::move(request));
    } // The caller keeps neither the node nor the request.

    ASSERT_TRUE(pumpUntil(client, [&] { return reply.calls > 0; }));
    EXPECT_TRUE(aliveInCallback);
    // The node is already destroyed at this point, so the pointers are compared but never
    // followed.
    EXPECT_EQ(reply.target, expected);
    EXPECT_EQ(reply.thread, std::this_thread::get_id());
    EXPECT_TRUE(death.happened) << "the client kept the request after its callback";
    EXPECT_EQ(death.thread, std::this_thread::get_id());
}

TEST_F(CurlHttpClientTest, EveryRequestGetsItsOwnReplyExactlyOnce) {
    CurlHttpClient client;
    constexpr int kCount = 12;
    // Sized up front and never grown, since each request holds a pointer to its element.
    std::vector<Reply> replies(kCount);
    for (int i = 0; i < kCount; ++i) {
        // For i = 3 the path is "/echo/n3" and the tag "n3". The server echoes what follows
        // "/echo/", so the body equals the tag unless replies were mixed up.
        client.send(makeRequest(m_server.url(std::to_string(i).insert(0, "/echo/n")), &replies[i],
                                std::to_string(i).insert(0, "n")));
    }

    ASSERT_TRUE(pumpUntil(client, [&] {
        return std::all_of(replies.begin(), replies.end(), [](const Reply& r) { return r.calls > 0; });
    }));
    // One more round after everything has arrived, to give a duplicate the chance to show up as a
    // second call.
    client.dispatchReplies();
    for (const Reply& reply : replies) {
        EXPECT_EQ(reply.calls, 1);
        EXPECT_EQ(reply.body, reply.tag);
        EXPECT_EQ(reply.thread, std::this_thread::get_id());
    }
}

TEST_F(CurlHttpClientTest, CallbackMaySendTheNextRequest) {
    CurlHttpClient client;
    Reply first;
    Reply second;
    auto request = makeRequest(m_server.url("/echo/first"), &first);
    auto record = request->callback;
    request->callback = [&, record](Node* target, HttpResponse* response) {
        record(target, response);
        // Sends from inside dispatchReplies, so the client has to accept a new request while it is
        // still delivering an earlier one.
        client.send(makeRequest(m_server.url("/echo/second"), &second));
    };
    client.send(std::move(request));

    ASSERT_TRUE(pumpUntil(client, [&] { return second.calls > 0; }));
    EXPECT_EQ(first.body, "first");
    EXPECT_EQ(second.body, "second");
    // No target was set on this request, and the callback still runs, with a null node.
    EXPECT_EQ(second.target, nullptr);
}

TEST_F(CurlHttpClientTest, NoCallbackRunsOutsideDispatch) {
    CurlHttpClient client;
    Reply reply;
    client.send(makeRequest(m_server.url("/ok"), &reply));
    ASSERT_TRUE(m_server.waitForRequests(1));
    // Gives the answer time to come back, so the zero calls below reflect a reply held for
    // dispatch and not merely a slow one.
    std::this_thread::sleep_for(100ms);

    EXPECT_EQ(reply.calls, 0);
    client.dispatchReplies();
    ASSERT_TRUE(pumpUntil(client, [&] { return reply.calls > 0; }));
}

// --- a stuck endpoint ----------------------------------------------------------------------------

// An endpoint that never answers: the transfers hang, and everything sent meanwhile waits. The wait
// is bounded by dropping the oldest, whose target goes on the game thread at once.
TEST_F(CurlHttpClientTest, WaitingRequestsAreBoundedByDroppingTheOldest) {
    CurlHttpSettings settings;
    settings.totalTimeout = 600s;
    settings.maxParallel = 2;
    settings.maxQueued = 8;
    // Both vectors outlive the client, whose destruction still ends the remaining nodes and so
    // writes to their records.
    std::vector<Death> deaths(102);
    std::vector<Reply> replies(deaths.size());
    {
        CurlHttpClient client(settings);
        for (std::size_t i = 0; i < 2; ++i) {
            auto request = makeRequest(m_server.url("/slow"), &replies[i], "stuck" + std::to_string(i));
            request->target = std::make_shared<ProbeNode>(&deaths[i]);
            client.send(std::move(request));
        }
        // Both transfer slots must be taken before the rest are sent. Otherwise the first two
        // could still be waiting and be counted, or dropped, with the others.
        ASSERT_TRUE(m_server.waitForRequests(2));
        for (std::size_t i = 2; i < deaths.size(); ++i) {
            auto request = makeRequest(m_server.url("/slow"), &replies[i], "hit" + std::to_string(i));
            request->target = std::make_shared<ProbeNode>(&deaths[i]);
            client.send(std::move(request));
        }
        client.dispatchReplies();
        for (std::size_t i = 0; i < deaths.size(); ++i) {
            // Requests 2 to 101 compete for 8 waiting places, so the oldest 92 go: 2 to 93 are
            // dropped and 94 to 101 stay. Requests 0 and 1 are in transfer and are not touched.
            const bool dropped = i >= 2 && i < deaths.size() - settings.maxQueued;
            EXPECT_EQ(deaths[i].happened, dropped) << "request " << i;
            if (dropped) {
                EXPECT_EQ(deaths[i].thread, std::this_thread::get_id());
            }
            EXPECT_EQ(replies[i].calls, 0) << "request " << i;
        }
    }
    // The queue is full with hit2 to hit9 when hit10 arrives, which makes hit2 the first to go.
    // The 64th drop is then hit65.
    EXPECT_TRUE(m_log.contains("http: 8 requests waiting; dropped the oldest ('hit2'), 1 dropped so far"));
    EXPECT_TRUE(m_log.contains("dropped the oldest ('hit65'), 64 dropped so far"));
    // Matches any count ending in 3, such as 3 or 13. The powers of two up to the 92 drops (1, 2,
    // 4, 8, 16, 32, 64) contain none.
    EXPECT_FALSE(m_log.contains("3 dropped so far")) << "one line per power of two, not per drop";
    // The 2 hanging transfers and the 8 still waiting make 10. The line is looked for after the
    // inner scope because destroying the client is what writes it.
    EXPECT_TRUE(m_log.contains("http: shut down with 10 request(s) unfinished or undelivered"));
}

// --- shutting down -------------------------------------------------------------------------------

// The test's time limit catches a destructor that waits for the stuck reply.
TEST_F(CurlHttpClientTest, DestructionAbandonsStuckRequestsAndDropsReplies) {
    // Declared outside the inner scope because the nodes record their end while the client is
    // being destroyed.
    Death stuckDeath;
    Death answeredDeath;
    Reply stuck;
    Reply answered;
    {
        CurlHttpSettings settings;
        settings.totalTimeout = 600s;
        CurlHttpClient client(settings);
        auto slow = makeRequest(m_server.url("/slow"), &stuck);
        slow->target = std::make_shared<ProbeNode>(&stuckDeath);
        client.send(std::move(slow));
        auto ok = makeRequest(m_server.url("/ok"), &answered);
        ok->target = std::make_shared<ProbeNode>(&answeredDeath);
        client.send(std::move(ok));
        ASSERT_TRUE(m_server.waitForRequests(2));
        // Leaves time for the "/ok" answer to arrive. No dispatch follows, so it is dropped
        // undelivered and its callback never runs.
        std::this_thread::sleep_for(50ms);
    }

    EXPECT_EQ(stuck.calls, 0);
    EXPECT_EQ(answered.calls, 0);
    EXPECT_TRUE(stuckDeath.happened);
    // Even for an abandoned transfer, the target must end on the thread that destroys the client,
    // not on a worker.
    EXPECT_EQ(stuckDeath.thread, std::this_thread::get_id());
    EXPECT_TRUE(answeredDeath.happened);
    EXPECT_EQ(answeredDeath.thread, std::this_thread::get_id());
    EXPECT_TRUE(m_log.contains("unfinished"));
}

} // namespace
} // namespace snug
