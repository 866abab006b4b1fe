/*
 * Drives the home screen's analytics hit through a real libcurl client to a loopback server and
 * checks the log lines left by a 200, a 500 and a refused connection. Each test sets the endpoint
 * first, builds the home screen, which sends the hit, and then runs director frames until the
 * reply's first log line appears. Where a server is used it holds its reply until released, so a
 * test can act between the request and the answer. The log in the fakes is the shared record that
 * the tests read.
 */
#include "engine/asset_path.hpp"
#include "engine/backends/curl/curl_http_client.hpp"
#include "engine/director.hpp"
#include "engine/layer.hpp"
#include "game/common/analytics_settings.hpp"
#include "game/common/game_state.hpp"
#include "game/common/google_analytics.hpp"
#include "game/screens/hello_world.hpp"
#include "tests/game/analytics_http/hit_server.hpp"
#include "tests/support/fake_services.hpp"

#include <algorithm>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The home screen on a director whose HTTP client is the real libcurl one; every other service is a
// recording fake.
class AnalyticsOverCurl : public ::testing::Test {
protected:
    // Game state and analytics settings are globals, so they are put back before each test. The
    // curl client replaces the fake one before the director is built, because the director
    // receives the services in its constructor.
    AnalyticsOverCurl() {
        snug::setAssetRoot(SNUG_TEST_ASSET_DIR);
        resetGameState();
        analyticsSettings() = {};
        snug::Services services = fakes.services();
        services.http = &curl;
        director = std::make_unique<snug::Director>(services);
        director->setFrameSize(1024, 768);
        director->setDesignResolution(1024, 768);
    }
    // The director goes while the curl client and the fakes it was given are still alive.
    ~AnalyticsOverCurl() override { director.reset(); }

    // Builds the home screen and reports whether it was there the moment its factory returned.
    bool buildHome() {
        director->runWithScene(HelloWorld::scene());
        return homeIsRunning();
    }
    // Looks only at the scene's first child. No scene, an empty scene or a first child of another
    // type all count as not home.
    bool homeIsRunning() {
        snug::Scene* scene = director->runningScene();
        return scene && !scene->children().empty() && dynamic_cast<HelloWorld*>(scene->children()[0].get());
    }
    // Runs frames until the reply to the hit has been logged, for at most five seconds.
    bool framesUntilReplied() {
        // The deadline lies a second past the client's 4 s total timeout, so a request that times
        // out can still be logged as a failure before this gives up.
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < deadline) {
            director->mainLoop();
            if (fakes.log.contains("POST test1 completed")) {
                return true;
            }
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            director->mainLoop();
        }
    }
    // The log from the reply's first line on.
    std::vector<std::string> replyLines() {
        // A local copy keeps both iterators on one vector. If the line is missing, find returns
        // the end and the result is empty, so the caller's comparison fails cleanly.
        const auto lines = fakes.log.lines();
        const auto first = std::find(lines.begin(), lines.end(), "POST test1 completed");
        return {first, lines.end()};
    }

    snug::testing::FakeServices fakes;
    snug::CurlHttpClient curl{snug::CurlHttpSettings{.connectTimeout = 2000ms, .totalTimeout = 4000ms}};
    std::unique_ptr<snug::Director> director;
};

TEST_F(AnalyticsOverCurl, A200IsThankedAndItsBodyDumpedWhileTheBuildNeverWaited) {
    snug::test::HitServer server(200, "hit received");
    analyticsSettings().endpoint = server.endpoint();

    ASSERT_TRUE(buildHome()) << "built at once, with the reply still held by the server";
    const auto target = server.waitForRequest(5s);
    ASSERT_TRUE(target.has_value()) << "the hit never reached the server";
    // The endpoint has no trailing slash and the target starts with one, so joining them gives the
    // full URL to compare.
    EXPECT_EQ(server.endpoint() + *target, GoogleAnalytics::hitUrl("Helloworld"));
    frames(5);
    EXPECT_FALSE(fakes.log.contains("POST test1 completed")) << "frames run on while the reply is held";

    ::testing::internal::CaptureStdout();
    server.release();
    const bool replied = framesUntilReplied();
    // Fetched before the assertion on replied, since a failing ASSERT leaves the test at once and
    // would leave stdout captured.
    const std::string dumped = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(replied);
    EXPECT_EQ(dumped, "");
    // Comparing the whole list also fixes the order and rules out extra lines after the reply. The
    // body's dump belongs in the log, not on stdout.
    EXPECT_EQ(replyLines(),
              (std::vector<std::string>{"POST test1 completed", "response code: 200",
                                        "response code: HTTP Status Code: 200, tag = POST test1",
                                        "Success. Thank You", "Http Test, dump data: hit received"}));
}

TEST_F(AnalyticsOverCurl, A500ArrivingAfterTheSceneWasReplacedIsLoggedAsAFailure) {
    snug::test::HitServer server(500, "status 500");
    analyticsSettings().endpoint = server.endpoint();

    ASSERT_TRUE(buildHome());
    ASSERT_TRUE(server.waitForRequest(5s).has_value());
    // The empty scene takes the home layer away while the request is still open, so the reply
    // arrives with its sender off the stage.
    director->replaceScene(snug::Scene::create());
    frames(2);
    ASSERT_FALSE(homeIsRunning());

    ::testing::internal::CaptureStdout();
    server.release();
    const bool replied = framesUntilReplied();
    const std::string dumped = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(replied);
    EXPECT_EQ(dumped, "") << "a failed reply dumps nothing";
    // The server's own body, "status 500", appears nowhere; the error line carries the client's
    // text instead.
    EXPECT_EQ(replyLines(),
              (std::vector<std::string>{"POST test1 completed", "response code: 500",
                                        "response code: HTTP Status Code: 500, tag = POST test1",
                                        "response failed", "error buffer: HTTP status 500"}));
}

TEST_F(AnalyticsOverCurl, ARefusedConnectionIsLoggedWithCurlsErrorText) {
    // Nothing listens on this port, so there is no HTTP answer and the logged status is 0.
    analyticsSettings().endpoint = "http://127.0.0.1:" + std::to_string(snug::test::HitServer::closedPort());

    ASSERT_TRUE(buildHome());
    ::testing::internal::CaptureStdout();
    const bool replied = framesUntilReplied();
    const std::string dumped = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(replied);
    EXPECT_EQ(dumped, "");
    const auto lines = replyLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], "response code: 0");
    EXPECT_EQ(lines[2], "response code: HTTP Status Code: 0, tag = POST test1");
    EXPECT_EQ(lines[3], "response failed");
    // The wording after the prefix is curl's own, so only the prefix is matched. Searching
    // backwards from position 0 can match only at the start of the line.
    EXPECT_EQ(lines[4].rfind("error buffer: ", 0), 0u);
    EXPECT_GT(lines[4].size(), std::string("error buffer: ").size()) << "curl says why";
    EXPECT_TRUE(homeIsRunning()) << "the game goes on";
}

} // namespace
