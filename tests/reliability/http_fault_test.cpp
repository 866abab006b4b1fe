// The every-scene tour with analytics pointed at a server on 127.0.0.1 that refuses, hangs, answers
// garbage, answers 5 MB or an error, through the real libcurl client. Scenes must build at once whatever
// the endpoint does, every reply that comes must be handled, and none may crash the game.

#include "engine/backends/curl/curl_http_client.hpp"
#include "engine/backends/fake/recording_log.hpp"
#include "engine/node.hpp"
#include "game/common/analytics_settings.hpp"
#include "tests/backends/http/loopback_server.hpp"
#include "tests/reliability/tour_fixture.hpp"

#include <algorithm>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <thread>

namespace {

using namespace snug::reliability;
using snug::test::LoopbackServer;

enum class Outcome {
    Succeeds,
    Fails,         // no reply, or a status other than 200
    FailsAfter200, // a 200 status line, then a body the client refuses (too large)
    NeverAnswers,
};

struct HttpCase {
    const char* name;
    // The analytics endpoint. The hit's own path follows the endpoint; after a '#' it stays on this side
    // (a fragment is never sent), so the request line carries exactly the server's route.
    std::function<std::string(const LoopbackServer&)> endpoint;
    Outcome outcome;
};

void PrintTo(const HttpCase& c, std::ostream* os) {
    *os << c.name;
}

std::size_t countLines(const snug::RecordingLog& log, const std::string& line) {
    return log.count(line);
}

std::size_t hitsSent(const TourResult& result) {
    std::size_t hits = 0;
    for (const SceneKind kind : kAllSceneKinds) {
        // Every scene but the splash sends one screen hit per build.
        hits += kind == SceneKind::Splash ? 0 : result.visits[indexOf(kind)];
    }
    return hits;
}

class AnalyticsEndpointFaults : public ::testing::TestWithParam<HttpCase> {
protected:
    void TearDown() override { analyticsSettings().endpoint.clear(); }
};

TEST_P(AnalyticsEndpointFaults, ScenesBuildAtOnceAndRepliesNeverHurt) {
    const HttpCase& c = GetParam();
    snug::RecordingLog log;
    const std::size_t nodesBefore = snug::Node::liveCount();

    // The scenes a tour reaches when nothing is sent: the same must be reached whatever the endpoint does.
    SceneCounts expected{};
    {
        GameHost quiet(SNUG_TEST_ASSET_DIR);
        expected = playTour(quiet, everySceneTour()).visits;
    }

    LoopbackServer server;
    snug::CurlHttpSettings settings;
    // Long enough that curl never gives up on the hanging route while the tour plays.
    settings.totalTimeout = std::chrono::minutes(10);
    snug::CurlHttpClient http(settings);
    {
        HostParts parts;
        parts.http = &http;
        parts.analyticsEndpoint = c.endpoint(server);
        GameHost host(SNUG_TEST_ASSET_DIR, parts);
        const TourResult result = playTour(host, everySceneTour());
        EXPECT_TRUE(result.faults.empty()) << result.faults.front();
        EXPECT_EQ(result.visits, expected) << "a scene came late or not at all";
        EXPECT_EQ(result.unvisited(), "");
        const std::size_t hits = hitsSent(result);
        ASSERT_GT(hits, 8u);

        if (c.outcome == Outcome::NeverAnswers) {
            // The requests the client runs at once all reached the server, which holds them: the whole
            // tour was played while they hung.
            EXPECT_TRUE(server.waitForRequests(static_cast<int>(std::min(hits, settings.maxParallel)), 10));
            host.frames(5);
            EXPECT_EQ(countLines(log, "POST test1 completed"), 0u);
        } else {
            // Every reply is delivered on a frame; give the worker a few seconds at most.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (countLines(log, "POST test1 completed") < hits &&
                   std::chrono::steady_clock::now() < deadline) {
                host.frame();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            EXPECT_EQ(countLines(log, "POST test1 completed"), hits);
            // The game calls any 200 status a success, even when the body was then refused.
            const bool status200 = c.outcome == Outcome::Succeeds || c.outcome == Outcome::FailsAfter200;
            EXPECT_EQ(countLines(log, "Success. Thank You"), status200 ? hits : 0u);
            EXPECT_EQ(countLines(log, "response failed"), c.outcome == Outcome::Succeeds ? 0u : hits);
        }
    }
    // The director is gone; the client still holds the senders of hanging requests until it goes.
    if (c.outcome == Outcome::NeverAnswers) {
        EXPECT_GT(snug::Node::liveCount(), nodesBefore);
    } else {
        EXPECT_EQ(snug::Node::liveCount(), nodesBefore);
    }
}

TEST_P(AnalyticsEndpointFaults, NothingOutlivesTheClient) {
    const HttpCase& c = GetParam();
    const std::size_t nodesBefore = snug::Node::liveCount();
    LoopbackServer server;
    {
        snug::CurlHttpClient http;
        HostParts parts;
        parts.http = &http;
        parts.analyticsEndpoint = c.endpoint(server);
        GameHost host(SNUG_TEST_ASSET_DIR, parts);
        const TourResult result = playTour(host, everySceneTour());
        EXPECT_TRUE(result.faults.empty());
        // The host goes first, as in the desktop host: director, then the client with whatever it holds.
    }
    EXPECT_EQ(snug::Node::liveCount(), nodesBefore) << "a request's sender outlived the HTTP client";
}

INSTANTIATE_TEST_SUITE_P(
    Endpoints, AnalyticsEndpointFaults,
    ::testing::Values(
        HttpCase{"Answers", [](const LoopbackServer& s) { return s.url("/ok#"); }, Outcome::Succeeds},
        HttpCase{"Refuses",
                 [](const LoopbackServer&) {
                     return "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort());
                 },
                 Outcome::Fails},
        HttpCase{"Hangs", [](const LoopbackServer& s) { return s.url("/slow#"); }, Outcome::NeverAnswers},
        HttpCase{"AnswersGarbage", [](const LoopbackServer& s) { return s.url("/garbage#"); },
                 Outcome::Fails},
        HttpCase{"AnswersFiveMegabytes", [](const LoopbackServer& s) { return s.url("/big#"); },
                 Outcome::FailsAfter200},
        HttpCase{"StreamsFiveMegabytes", [](const LoopbackServer& s) { return s.url("/big-stream#"); },
                 Outcome::FailsAfter200},
        HttpCase{"AnswersAnError", [](const LoopbackServer& s) { return s.url("/status/503#"); },
                 Outcome::Fails}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
