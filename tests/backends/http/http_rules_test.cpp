// The rules every HTTP client keeps, written once in the HttpClient base: tried on a device double that
// takes every request and answers when the test says, and on the recording fake, which must keep them
// too.

#include "engine/backends/fake/recording_http.hpp"
#include "engine/backends/fake/recording_log.hpp"
#include "engine/node.hpp"
#include "engine/services/http_client.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace snug {
namespace {

// A device that starts every request (or refuses when told), lets go of those it has not started, and
// answers through the base's reply() on the test's word.
class ProbeClient final : public HttpClient {
public:
    explicit ProbeClient(HttpRules rules = {}) : HttpClient(rules) {}

    using HttpClient::reply;
    // Shuts the client down while it stays alive, so replies, dispatches and sends after shutdown
    // can still be tried on it.
    void shutdownForTest() { shutdownRequests(); }
    // Ids in the order the base handed them over, refused ones included.
    std::vector<RequestId> started;
    std::set<RequestId> underWay; // started for real: the rules cannot let go of these
    // Returned for each request: left empty the request counts as started, and any text refuses it
    // and becomes the error its callback hears.
    std::string refusal;

protected:
    std::string deviceStart(RequestId id, const HttpRequest&) override {
        started.push_back(id);
        return refusal;
    }
    // True lets the base give the request up. An id in underWay answers false and so keeps its
    // place when the waiting list is full.
    bool deviceDrop(RequestId id) override { return underWay.count(id) == 0; }
};

// What the callback of one request has seen; calls stays 0 until a dispatch runs it.
struct Heard {
    int calls = 0;
    bool succeeded = false;
    long code = -1;
    std::string body;
    std::string error;
};

// The callback keeps a reference to `heard`, which must stay where it is for as long as a dispatch
// may still answer the request.
std::shared_ptr<HttpRequest> request(Heard& heard, const std::string& tag = "hit") {
    auto r = std::make_shared<HttpRequest>();
    r->url = "http://127.0.0.1:9/" + tag;
    r->tag = tag;
    // A fresh node owned through the request, so a weak pointer to it shows when the client has
    // let the request go.
    r->target = Node::create();
    r->callback = [&heard](Node*, HttpResponse* response) {
        ++heard.calls;
        heard.succeeded = response->succeeded;
        heard.code = response->responseCode;
        heard.body.assign(response->data.begin(), response->data.end());
        heard.error = response->errorBuffer;
    };
    return r;
}

HttpReply answer(long status, const std::string& body, std::string error = {}) {
    // In order: status, where 0 stands for no reply at all, the body, whether the device found the
    // body too large, and the error text. A further flag, left at its default here, marks a
    // transfer broken off.
    return {status, std::vector<char>(body.begin(), body.end()), false, std::move(error)};
}

TEST(HttpRules, IdsAreNeverZeroAndNeverRepeatAndNullRequestsGetNone) {
    ProbeClient client;
    // Sized once and never grown, because the callbacks hold references to its elements.
    std::vector<Heard> heard(50);
    std::set<RequestId> ids;
    for (auto& h : heard) {
        const RequestId id = client.send(request(h));
        EXPECT_NE(id, RequestId{});
        EXPECT_TRUE(ids.insert(id).second) << "id " << requestIdValue(id) << " twice";
    }
    RecordingLog log;
    EXPECT_EQ(client.send(nullptr), RequestId{});
    EXPECT_EQ(log.lines().size(), 1u);
    // A set runs in ascending order, so this also asks that ids rise in the order of sending. The
    // null request must not have reached the device either.
    EXPECT_EQ(client.started, std::vector<RequestId>(ids.begin(), ids.end()))
        << "the device gets the same ids";
}

// A reply becomes a response by the same rules for every transport.
TEST(HttpRules, RepliesBecomeResponsesWithTheBodyCapped) {
    struct Case {
        const char* what;
        HttpReply reply;
        bool succeeded;
        const char* body;
        const char* error; // part of the error text
    };
    HttpRules rules;
    // Eight bytes pass and nine fail, and an oversized body is dropped whole, not cut to the cap.
    // An error status below the cap keeps its body.
    rules.maxBodyBytes = 8;
    const std::vector<Case> cases = {
        {"a 2xx reply with a body at the cap", answer(200, "12345678"), true, "12345678", ""},
        {"an error status", answer(404, "gone"), false, "gone", "HTTP status 404"},
        {"an error status with its status line", answer(503, "", "HTTP 503 Busy"), false, "",
         "HTTP 503 Busy"},
        {"no reply", answer(0, "", "refused"), false, "", "refused"},
        {"no reply and no text", answer(0, ""), false, "", "no reply"},
        {"a body one byte over the cap", answer(200, "123456789"), false, "", "larger than 8 bytes"},
        {"a body the device found too large", {200, {}, true, {}}, false, "", "larger than 8 bytes"},
        {"a transfer broken off after a 200", {200, {}, false, "reset", true}, false, "", "reset"},
    };
    for (const Case& c : cases) {
        ProbeClient client(rules);
        Heard heard;
        const RequestId id = client.send(request(heard));
        // True means the reply met a waiting request, not that the request succeeded: the failing
        // rows expect it too.
        EXPECT_TRUE(client.reply(id, c.reply)) << c.what;
        EXPECT_EQ(heard.calls, 0) << c.what << ": a callback before dispatch";
        client.dispatchReplies();
        ASSERT_EQ(heard.calls, 1) << c.what;
        EXPECT_EQ(heard.succeeded, c.succeeded) << c.what;
        EXPECT_EQ(heard.body, c.body) << c.what;
        EXPECT_NE(heard.error.find(c.error), std::string::npos) << c.what << ": " << heard.error;
    }
}

TEST(HttpRules, UnknownRepeatedLateAndPostShutdownRepliesAreDroppedWithOneLineEach) {
    HttpRules rules;
    // Short enough for the 40 ms sleep below to carry the second request past its time.
    rules.totalTimeout = std::chrono::milliseconds(20);
    ProbeClient client(rules);
    Heard answered, late, pending;
    const RequestId first = client.send(request(answered));
    const RequestId second = client.send(request(late));

    RecordingLog log;
    // From another thread, as a transport's worker answers.
    std::thread worker([&] {
        EXPECT_TRUE(client.reply(first, answer(200, "ok")));
        EXPECT_FALSE(client.reply(first, answer(200, "again")));
        EXPECT_FALSE(client.reply(RequestId{987654321}, answer(200, "who")));
        EXPECT_FALSE(client.reply(RequestId{}, answer(200, "none")));
    });
    // Joined before the log is read, so all the worker's lines are in: one each for the repeated,
    // the unknown and the zero id. The accepted reply logs nothing.
    worker.join();
    EXPECT_EQ(log.lines().size(), 3u);

    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    client.dispatchReplies();
    EXPECT_EQ(answered.calls, 1);
    ASSERT_EQ(late.calls, 1) << "a request past its time fails on the game thread";
    EXPECT_NE(late.error.find("timed out"), std::string::npos) << late.error;
    // Empties the log so that the next count covers the late reply alone.
    log.clear();
    EXPECT_FALSE(client.reply(second, answer(200, "late")));
    EXPECT_EQ(log.lines().size(), 1u);
    client.dispatchReplies();
    EXPECT_EQ(late.calls, 1) << "a late reply is harmless";

    const RequestId third = client.send(request(pending));
    client.shutdownForTest();
    log.clear();
    EXPECT_FALSE(client.reply(third, answer(200, "after")));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("after shutdown"), std::string::npos) << log.lines()[0];
    client.dispatchReplies();
    EXPECT_EQ(pending.calls, 0) << "shutdown drops what waits, without its callback";
    // The zero id is also what a null request gets, so callers have one value to test for.
    EXPECT_EQ(client.send(request(pending)), RequestId{}) << "nothing is sent after shutdown";
}

// An endpoint that never answers: the waiting requests are bounded by dropping the oldest one the device
// can still let go, whose target goes at once; those under way stay.
TEST(HttpRules, WaitingRequestsAreBoundedByDroppingTheOldestNotUnderWay) {
    HttpRules rules;
    rules.maxWaiting = 4;
    ProbeClient client(rules);
    std::vector<Heard> heard(40);
    std::vector<std::weak_ptr<Node>> targets;
    RecordingLog log;
    for (std::size_t i = 0; i < heard.size(); ++i) {
        auto r = request(heard[i], "hit" + std::to_string(i));
        // Taken before the move below, which leaves `r` empty.
        targets.push_back(r->target);
        const RequestId id = client.send(std::move(r));
        // Marked after send() but in time: with at most two requests waiting, the limit of 4 has
        // not yet made the base drop any.
        if (i < 2) {
            client.underWay.insert(id);
        }
    }
    EXPECT_EQ(client.waitingCount(), 4u);
    for (std::size_t i = 0; i < heard.size(); ++i) {
        // Requests 0 and 1 are under way and cannot go; 2 and 3 fill the list. Sending 4 then
        // drops 2, sending 5 drops 3, and so on until sending 39 drops 37, which leaves 0, 1, 38
        // and 39.
        const bool kept = i < 2 || i >= heard.size() - 2;
        EXPECT_EQ(targets[i].expired(), !kept) << "request " << i;
    }
    EXPECT_TRUE(log.contains("http: 2 requests waiting; dropped the oldest ('hit2'), 1 dropped so far"));
    // The first drop is hit2, so drop n is hit(n + 1) and the 32nd is hit33. There are 36 drops in
    // all, so no line for 64 is reached.
    EXPECT_TRUE(log.contains("http: 2 requests waiting; dropped the oldest ('hit33'), 32 dropped so far"));
    EXPECT_EQ(log.lines().size(), 6u) << "one line per power of two: 1, 2, 4, 8, 16, 32";
    client.dispatchReplies();
    for (const Heard& h : heard) {
        EXPECT_EQ(h.calls, 0);
    }
}

TEST(HttpRules, ARequestTheDeviceRefusesFailsOnTheNextDispatch) {
    ProbeClient client;
    client.refusal = "the host could not send the request";
    Heard heard;
    client.send(request(heard));
    // The refused request leaves the waiting list inside send(), but its callback is held back
    // until the dispatch, so send() never calls into the caller.
    EXPECT_EQ(client.waitingCount(), 0u);
    EXPECT_EQ(heard.calls, 0);
    client.dispatchReplies();
    ASSERT_EQ(heard.calls, 1);
    EXPECT_FALSE(heard.succeeded);
    EXPECT_EQ(heard.error, client.refusal);
}

// The recording fake keeps the base's rules: its answers are capped like a real reply.
TEST(HttpRules, TheRecordingFakeKeepsThem) {
    HttpRules rules = RecordingHttp::quietRules();
    rules.maxBodyBytes = 4;
    RecordingHttp http(rules);
    Heard small, large;
    const RequestId a = http.send(request(small));
    // Answered before the second request is sent, so each answer meets one request; both then wait
    // for the single dispatch below.
    http.answerAll(200, "1234");
    const RequestId b = http.send(request(large));
    http.answerAll(200, "12345");
    EXPECT_NE(a, b);
    http.dispatchReplies();
    EXPECT_TRUE(small.succeeded);
    EXPECT_FALSE(large.succeeded);
    EXPECT_NE(large.error.find("larger than 4 bytes"), std::string::npos) << large.error;
}

} // namespace
} // namespace snug
