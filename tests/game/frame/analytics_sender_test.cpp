/*
 * Checks the analytics hits a scene sends: the URL built from the shared settings, the log lines
 * written for a reply, and how long the sender stays alive. The fixture puts one sender in a
 * running scene, its call leaves a request with the scenario's HTTP service, and the test answers
 * that request and reads the log. Some tests instead pass a hand-made response straight to the
 * completion handler. Settings are read when a URL is built, so a test has to change them before
 * the hit is made.
 */
#include "engine/asset_path.hpp"
#include "engine/director.hpp"
#include "engine/layer.hpp"
#include "engine/services/http_client.hpp"
#include "game/common/analytics_settings.hpp"
#include "game/common/game_state.hpp"
#include "game/common/google_analytics.hpp"
#include "game/screens/hello_world.hpp"
#include "tests/support/scenario.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

class AnalyticsSender : public ::testing::Test {
protected:
    // Settings and game state outlive a single test, so both are put back here. The endpoint must
    // then be filled in, because an empty one makes the sender log a line and send nothing.
    AnalyticsSender() {
        snug::setAssetRoot(SNUG_TEST_ASSET_DIR);
        resetGameState();
        analyticsSettings() = {};
        analyticsSettings().endpoint = "http://127.0.0.1:9";
    }

    // A running scene whose layer holds one sender, as every scene build adds it.
    GoogleAnalytics& startWithSender() {
        // The returned reference stays good while the layer holds the sender. The sender must come
        // from create(), since one that is not shared refuses to send.
        auto scene = snug::Scene::create();
        auto layer = snug::Layer::create();
        auto sender = GoogleAnalytics::create();
        layer->addChild(sender);
        scene->addChild(layer);
        play.start(scene);
        return *sender;
    }
    // Sends one hit, answers it and returns the lines logged for the reply.
    std::vector<std::string> replyLines(long code, const std::string& body, const std::string& error) {
        // The log is cleared between sending and answering, so the returned lines belong to the
        // reply alone.
        startWithSender().call_google_analytics("Level_Screen");
        play.log().clear();
        play.http().answerAll(code, body, error);
        play.frames(1);
        return play.log().lines();
    }

    snug::testing::Scenario play;
};

TEST_F(AnalyticsSender, SendsTheWholeHitUrlWithTheSettingsUnescaped) {
    AnalyticsSettings& s = analyticsSettings();
    s.endpoint = "http://collect.example.test";
    s.appName = "Snug%20Tail";
    s.trackingId = "UA-123456-7";
    s.applicationId = "com.example.snug";
    startWithSender().call_google_analytics("Level4_Cat_Both");

    ASSERT_EQ(play.http().sent().size(), 1u);
    // The cid value is the app name followed directly by the tracking id. The %20 in the name must
    // arrive as it stands; escaping it again would give %2520. The av value was not set here and
    // comes from the default settings.
    EXPECT_EQ(play.http().sent()[0].url,
              "http://collect.example.test/collect?v=1&ul=en-us&t=appview&sr=1024x768&an=Snug%20Tail"
              "&a=448166238&tid=UA-123456-7&aid=com.example.snug&cid=Snug%20TailUA-123456-7&_u=.sB&av=30.4"
              "&_v=ma1b3&cd=Level4_Cat_Both&qt=2500&z=185");
    EXPECT_EQ(play.http().sent()[0].tag, "POST test1");
}

TEST_F(AnalyticsSender, AnEndpointWithATrailingSlashGivesTheSameUrl) {
    const std::string plain = GoogleAnalytics::hitUrl("Helloworld");
    analyticsSettings().endpoint += "/";
    EXPECT_EQ(GoogleAnalytics::hitUrl("Helloworld"), plain);
    // rfind with start position 0 can match only at the very beginning, which makes this a prefix
    // check.
    EXPECT_EQ(plain.rfind("http://127.0.0.1:9/collect?v=1&", 0), 0u);
}

TEST_F(AnalyticsSender, DefaultsAreTheGamesOwnAndSendNothing) {
    // A new object is needed here, as the fixture has already overwritten the endpoint in the
    // shared settings.
    const AnalyticsSettings defaults;
    EXPECT_EQ(defaults.appVersion, "30.4");
    EXPECT_TRUE(defaults.endpoint.empty());
}

TEST_F(AnalyticsSender, WithNoEndpointTheSceneStillBuildsAndNothingIsSent) {
    // This has to come before the scene is built, because HelloWorld sends its screen hit as part
    // of starting up.
    analyticsSettings().endpoint.clear();
    play.start(HelloWorld::scene());
    ASSERT_NE(play.layer<HelloWorld>(), nullptr);
    EXPECT_TRUE(play.http().sent().empty());
    EXPECT_TRUE(play.log().contains("analytics: no endpoint set, screen hit \"Helloworld\" not sent"));
}

// What the reply logs, by status; nothing goes straight to standard output.
struct ReplyCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // characters that googletest accepts in a name.
    const char* name;
    long code;
    std::string body;
    std::string error;
    // The complete log for the reply, in order; an extra or missing line fails the case.
    std::vector<std::string> lines;
};
// Test names show the case name, not its bytes.
void PrintTo(const ReplyCase& c, std::ostream* os) {
    *os << c.name;
}

class AnalyticsReply : public AnalyticsSender, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(AnalyticsReply, IsLoggedWithItsBodyBoundedAndEscaped) {
    const ReplyCase& c = GetParam();
    ::testing::internal::CaptureStdout();
    const auto lines = replyLines(c.code, c.body, c.error);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(lines, c.lines);
}

// kOk copies this string during start-up, so it has to be defined first; objects in one source
// file are initialised in order of definition.
const std::string kCompleted = "POST test1 completed";
const std::vector<std::string> kOk = {kCompleted, "response code: 200",
                                      "response code: HTTP Status Code: 200, tag = POST test1",
                                      "Success. Thank You"};

std::vector<std::string> okThen(const std::string& dump) {
    std::vector<std::string> lines = kOk;
    lines.push_back(dump);
    return lines;
}

// A dump or error text is cut after 256 source bytes and then escaped, so escapes lengthen the
// output without using up the limit. In HostileErrorText the two control bytes grow from one
// character to four, giving 256 + 3 * 2 = 262 characters; the size in brackets is that of the
// source, 24 + 1 + 8 + 1 + 1000 = 1034. An escaped newline keeps a body from producing a log line
// of its own. Status 204 logs neither success nor failure, and a failed reply logs its error text
// in place of the body.
INSTANTIATE_TEST_SUITE_P(
    Statuses, AnalyticsReply,
    ::testing::Values(
        ReplyCase{"Ok", 200, "GIF89a", "", okThen("Http Test, dump data: GIF89a")},
        ReplyCase{"NoContent",
                  204,
                  "",
                  "",
                  {kCompleted, "response code: 204", "response code: HTTP Status Code: 204, tag = POST test1",
                   "Http Test, dump data: "}},
        ReplyCase{"TerminalEscapesAndForgedLines", 200, "\x1b]0;owned\x07\x1b[2J\nSuccess. Thank You\r", "",
                  okThen("Http Test, dump data: \\x1b]0;owned\\x07\\x1b[2J\\x0aSuccess. Thank You\\x0d")},
        ReplyCase{"AMebibyteBody", 200, std::string(1 << 20, 'z'), "",
                  okThen("Http Test, dump data: " + std::string(256, 'z') + "... (1048576 bytes)")},
        ReplyCase{"ServerError",
                  500,
                  "status 500",
                  "HTTP/1.1 500 Internal Server Error",
                  {kCompleted, "response code: 500", "response code: HTTP Status Code: 500, tag = POST test1",
                   "response failed", "error buffer: HTTP/1.1 500 Internal Server Error"}},
        ReplyCase{"HostileErrorText",
                  0,
                  "",
                  "Could not resolve host: \x1b[31mevil\n" + std::string(1000, 'h'),
                  {kCompleted, "response code: 0", "response code: HTTP Status Code: 0, tag = POST test1",
                   "response failed",
                   "error buffer: " +
                       std::string("Could not resolve host: \\x1b[31mevil\\x0a" + std::string(1000, 'h'))
                           .substr(0, 256 + 3 * 2) +
                       "... (1034 bytes)"}},
        ReplyCase{"NoNetwork",
                  0,
                  "",
                  "Couldn't connect to server",
                  {kCompleted, "response code: 0", "response code: HTTP Status Code: 0, tag = POST test1",
                   "response failed", "error buffer: Couldn't connect to server"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnalyticsSender, AReplyAfterTheSceneWasReplacedIsStillHandled) {
    play.start(HelloWorld::scene());
    // A weak pointer lets the test watch the sender without keeping it alive, which would spoil
    // the last check.
    std::weak_ptr<snug::Node> sender;
    for (const auto& child : play.layer<HelloWorld>()->children()) {
        if (dynamic_cast<GoogleAnalytics*>(child.get())) {
            sender = child;
        }
    }
    ASSERT_FALSE(sender.expired());
    play.director().replaceScene(snug::Scene::create());
    play.frames(2);
    ASSERT_EQ(play.layer<HelloWorld>(), nullptr);
    EXPECT_FALSE(sender.expired()) << "the waiting request holds the sender";
    // The sender outlives its layer here, so its parent link must have been cleared rather than
    // left pointing at a destroyed node.
    EXPECT_EQ(sender.lock()->parent(), nullptr);

    play.log().clear();
    ::testing::internal::CaptureStdout();
    play.http().answerAll(200, "late");
    play.frames(1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(play.log().contains("Http Test, dump data: late"));
    EXPECT_TRUE(play.log().contains(kCompleted));
    EXPECT_TRUE(play.log().contains("Success. Thank You"));
    EXPECT_TRUE(sender.expired()) << "freed once its request is done";
}

TEST_F(AnalyticsSender, ANullResponseIsIgnored) {
    GoogleAnalytics& sender = startWithSender();
    play.log().clear();
    // The handler is called directly with no response at all; it must return before reading
    // anything from it.
    sender.onHttpRequestCompleted(&sender, nullptr);
    EXPECT_TRUE(play.log().lines().empty());
}

TEST_F(AnalyticsSender, AResponseWithoutItsRequestLogsTheStatusWithAnEmptyTag) {
    GoogleAnalytics& sender = startWithSender();
    play.log().clear();
    // No request is attached, so the "completed" line is missing and the tag is empty. The
    // succeeded flag keeps its default, which leads to the failure lines.
    snug::HttpResponse response;
    response.responseCode = 404;
    response.errorBuffer = "HTTP/1.1 404 Not Found";
    sender.onHttpRequestCompleted(&sender, &response);
    EXPECT_EQ(play.log().lines(),
              (std::vector<std::string>{"response code: 404", "response code: HTTP Status Code: 404, tag = ",
                                        "response failed", "error buffer: HTTP/1.1 404 Not Found"}));
}

TEST_F(AnalyticsSender, ATagTooLongForTheStatusTextIsCutAtSixtyThreeCharacters) {
    GoogleAnalytics& sender = startWithSender();
    play.log().clear();
    const std::string tag(300, 't');
    snug::HttpResponse response;
    response.request = std::make_shared<snug::HttpRequest>();
    response.request->tag = tag;
    response.responseCode = 200;
    // The response is built by hand, so the flag has to be set along with the code to reach the
    // success lines.
    response.succeeded = true;
    ::testing::internal::CaptureStdout();
    sender.onHttpRequestCompleted(&sender, &response);
    (void)::testing::internal::GetCapturedStdout();
    // The limit covers the status text without the "response code: " prefix. "HTTP Status Code:
    // 200, tag = " takes 29 characters, which leaves room for 34 of the 300 in the tag.
    const std::string status = ("HTTP Status Code: 200, tag = " + tag).substr(0, 63);
    const auto lines = play.log().lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], tag + " completed") << "the completion line is not bounded";
    EXPECT_EQ(lines[2], "response code: " + status);
}

TEST_F(AnalyticsSender, ASenderNobodySharesSendsNothing) {
    play.start(snug::Scene::create());
    // An object on the stack has no shared owner, so a waiting request could not keep it alive
    // until the reply. The call must therefore log and give up.
    GoogleAnalytics onStack;
    onStack.call_google_analytics("Helloworld");
    EXPECT_TRUE(play.http().sent().empty());
    EXPECT_TRUE(play.log().contains("analytics: sender not shared, screen hit \"Helloworld\" not sent"));
}

TEST_F(AnalyticsSender, EveryCallSendsItsOwnHit) {
    GoogleAnalytics& sender = startWithSender();
    sender.call_google_analytics("Level3_Dog_Bath");
    // A null screen name is sent as an empty cd value. Searching up to "&qt=2500" proves that
    // nothing stands between the two.
    sender.call_google_analytics(nullptr);
    ASSERT_EQ(play.http().sent().size(), 2u);
    EXPECT_NE(play.http().sent()[0].url.find("&cd=Level3_Dog_Bath&qt=2500"), std::string::npos);
    EXPECT_NE(play.http().sent()[1].url.find("&cd=&qt=2500"), std::string::npos);
}

} // namespace
