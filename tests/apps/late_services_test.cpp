// The desktop's sound decoder and HTTP client, whose libraries come in a module loaded after the first
// frame: the build's own module decodes sounds read through this program's asset source and fetches
// from a server on 127.0.0.1; without a usable module, sounds and requests fail with one line, once.

#include "apps/desktop/late_services.hpp"
#include "engine/asset_path.hpp"
#include "engine/backends/sdl2/audio/sdl_audio_player.hpp"
#include "tests/backends/audio/audio_fixtures.hpp"
#include "tests/backends/http/loopback_server.hpp"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace snug {
namespace {

using test::eventually;

std::size_t linesWith(const test::LogCapture& log, const std::string& text) {
    return static_cast<std::size_t>(
        std::count_if(log.lines().begin(), log.lines().end(),
                      [&](const auto& line) { return line.find(text) != std::string::npos; }));
}

// One GET through `http`, its response's status and body once the reply was dispatched.
struct Fetched {
    bool answered = false;
    long status = 0;
    std::string body;
    std::string error;
};

Fetched fetch(HttpClient& http, const std::string& url) {
    auto result = std::make_shared<Fetched>();
    auto request = std::make_shared<HttpRequest>();
    request->url = url;
    request->callback = [result](Node*, HttpResponse* response) {
        result->answered = true;
        result->status = response->responseCode;
        result->body.assign(response->data.begin(), response->data.end());
        result->error = response->errorBuffer;
    };
    http.send(request);
    eventually([&] {
        http.dispatchReplies();
        return result->answered;
    });
    return *result;
}

class LateServicesTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(test::encodeTone(m_dir.file("blip.mp3"), {0.15, 880, 44100, 1}, test::kMp3Codec), "");
        ASSERT_EQ(test::encodeTone(m_dir.file("theme.m4a"), {0.5, 330, 44100, 2}, test::kM4aCodec), "");
        setAssetRoot(m_dir.path().string());
    }
    void TearDown() override { setAssetRoot("assets"); }

    test::TempDir m_dir;
};

TEST_F(LateServicesTest, TheModuleDecodesThisProgramsSoundsAndFetches) {
    SoundHttpLoader loader(SNUG_SOUND_HTTP_MODULE);
    test::LogCapture log;
    ASSERT_TRUE(loader.load()) << loader.problem();
    EXPECT_EQ(loader.problem(), "");

    // The module reads through the asset source this program set: its engine is the program's.
    LateSoundDecoder decoder(loader);
    const auto blip = decoder.decode("blip.mp3", PcmFormat{44100, 2});
    ASSERT_NE(blip, nullptr);
    EXPECT_GT(blip->frames(), 4000u);
    auto stream = decoder.openStream("theme.m4a", PcmFormat{44100, 2});
    ASSERT_NE(stream, nullptr);
    std::vector<float> samples;
    EXPECT_GE(stream->read(samples, 1024), 1024u);

    test::LoopbackServer server;
    LateHttpClient http(loader);
    const Fetched hello = fetch(http, server.url("/echo/hello"));
    EXPECT_TRUE(hello.answered);
    EXPECT_EQ(hello.status, 200);
    EXPECT_EQ(hello.body, "hello");
    EXPECT_EQ(linesWith(log, "cannot load"), 0u);
}

// The desktop's order: the player holds the stand-in from the start, the device and the module come
// after the first frame, and the music asked for before plays then.
TEST_F(LateServicesTest, APlayerOverTheStandInPlaysOnceTheDeviceAndModuleAreIn) {
    SoundHttpLoader loader(SNUG_SOUND_HTTP_MODULE);
    LateSoundDecoder decoder(loader);
    SdlAudioConfig config;
    config.openAtStart = false;
    config.bufferFrames = 256;
    SdlAudioPlayer player(decoder, config);
    player.playBackgroundMusic("theme.m4a", true);
    ASSERT_TRUE(loader.load()) << loader.problem();
    player.startDevice();
    const EffectId blip = player.playEffect("blip.mp3", true);
    EXPECT_EQ(player.driver(), "dummy");
    EXPECT_TRUE(eventually([&] { return player.mixedFrames() > 4096; }));
    EXPECT_TRUE(player.musicPlaying());
    EXPECT_TRUE(player.effectPlaying(blip));
}

struct BadModule {
    const char* what;
    std::string (*make)(const test::TempDir& dir); // the path handed to the loader
};

void PrintTo(const BadModule& bad, std::ostream* os) {
    *os << bad.what;
}

class LateServicesWithoutModule : public LateServicesTest, public testing::WithParamInterface<BadModule> {};

TEST_P(LateServicesWithoutModule, SoundsAndRequestsFailWithOneLineForTheModule) {
    SoundHttpLoader loader(GetParam().make(m_dir));
    test::LogCapture log;
    LateSoundDecoder decoder(loader);
    EXPECT_EQ(decoder.decode("blip.mp3", PcmFormat{44100, 2}), nullptr);
    EXPECT_EQ(decoder.openStream("theme.m4a", PcmFormat{44100, 2}), nullptr);
    EXPECT_FALSE(loader.load());
    EXPECT_NE(loader.problem(), "");

    LateHttpClient http(loader);
    const Fetched failed =
        fetch(http, "http://127.0.0.1:" + std::to_string(test::LoopbackServer::closedPort()) + "/");
    EXPECT_TRUE(failed.answered) << "a failure is a reply too";
    EXPECT_EQ(failed.status, 0);
    EXPECT_NE(failed.error.find("no HTTP client"), std::string::npos) << failed.error;

    EXPECT_EQ(linesWith(log, "cannot load"), 1u) << "the module is tried once";
    EXPECT_EQ(linesWith(log, "blip.mp3"), 1u) << "and each sound says it has no decoder";
}

INSTANTIATE_TEST_SUITE_P(
    Bad, LateServicesWithoutModule,
    testing::Values(BadModule{"missing", [](const test::TempDir& dir) { return dir.file("absent.so"); }},
                    BadModule{"not a library",
                              [](const test::TempDir& dir) {
                                  test::writeFile(dir.file("junk.so"), "not an ELF file");
                                  return dir.file("junk.so");
                              }},
                    BadModule{"a library without the entry",
                              [](const test::TempDir&) { return std::string(SNUG_NOT_A_SOUND_HTTP_MODULE); }},
                    BadModule{"no path", [](const test::TempDir&) { return std::string(); }}),
    [](const auto& info) {
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

} // namespace
} // namespace snug
