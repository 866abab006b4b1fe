#include "engine/asset_path.hpp"
#include "engine/backends/ffmpeg/ffmpeg_sound_decoder.hpp"
#include "engine/backends/sdl2/audio/sdl_audio_player.hpp"
#include "tests/backends/audio/audio_fixtures.hpp"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <thread>

namespace snug {
namespace {

using test::eventually;

// Sounds made once per test in a temp folder that serves as the asset root. Tests never use a real
// sound card: the machine running them may have none, and results must not depend on it.
class SdlAudioPlayerTest : public testing::Test {
protected:
    void SetUp() override {
        // The last argument replaces a value already set on the machine. SDL reads the variable
        // when audio starts, so it must be set before a player is built.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // A failed ASSERT in SetUp skips the test body, so a missing encoder is reported here and
        // not as a confusing playback failure.
        ASSERT_EQ(test::encodeTone(m_dir.file("blip.mp3"), {0.15, 880, 44100, 1}, test::kMp3Codec), "");
        ASSERT_EQ(test::encodeTone(m_dir.file("theme.m4a"), {0.5, 330, 44100, 2}, test::kM4aCodec), "");
        setAssetRoot(m_dir.path().string());
    }
    // The asset root is global, so it must not go on pointing into a folder that is about to be
    // removed.
    void TearDown() override { setAssetRoot("assets"); }

    // A small buffer makes the callback run often, so races have many chances to show.
    static SdlAudioConfig config() {
        SdlAudioConfig config;
        // At 44100 Hz, 256 frames last about 6 ms.
        config.bufferFrames = 256;
        return config;
    }

    test::TempDir m_dir;
    FfmpegSoundDecoder m_decoder;
};

TEST_F(SdlAudioPlayerTest, OpensOnTheDummyDriverAndMixes) {
    SdlAudioPlayer player(m_decoder, config());
    EXPECT_EQ(player.driver(), "dummy");
    EXPECT_GT(player.format().sampleRate, 0);
    EXPECT_GT(player.format().channels, 0);
    EXPECT_TRUE(eventually([&] { return player.mixedFrames() > 4096; }));
}

TEST_F(SdlAudioPlayerTest, FallsBackToTheDummyDriverWhenTheUsualOneIsUnusable) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    test::LogCapture log;
    SdlAudioPlayer player(m_decoder, config());
    EXPECT_EQ(player.driver(), "dummy");
    EXPECT_TRUE(eventually([&] { return player.mixedFrames() > 0; }));
    ASSERT_FALSE(log.lines().empty());
    EXPECT_NE(log.lines()[0].find("no_such_driver"), std::string::npos) << log.lines()[0];
}

TEST_F(SdlAudioPlayerTest, ADriverNameFromTheEnvironmentIsLoggedEscaped) {
    setenv("SDL_AUDIODRIVER", "evil\x1b]0;title\x07", 1);
    test::LogCapture log;
    SdlAudioPlayer player(m_decoder, config());
    ASSERT_FALSE(log.lines().empty());
    EXPECT_NE(log.lines()[0].find("evil\\x1b]0;title\\x07"), std::string::npos) << log.lines()[0];
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
    }
}

TEST_F(SdlAudioPlayerTest, RunsSilentButKeepsTrackWhenNoDriverWorks) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    SdlAudioConfig silent = config();
    silent.fallbackDriver = "nor_this_one";
    test::LogCapture log;
    SdlAudioPlayer player(m_decoder, silent);

    EXPECT_EQ(player.driver(), "");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("silent"), std::string::npos) << log.lines()[0];
    const EffectId id = player.playEffect("blip.mp3", true);
    EXPECT_NE(id, EffectId{});
    EXPECT_TRUE(player.effectPlaying(id));
    player.stopEffect(id);
    EXPECT_FALSE(player.effectPlaying(id));
    player.playBackgroundMusic("theme.m4a", true);
    player.pauseBackgroundMusic();
    EXPECT_TRUE(player.musicPaused());
    player.setBackgroundMusicVolume(5.0f);
    player.setEffectsVolume(-1.0f);
    EXPECT_FLOAT_EQ(player.backgroundMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(player.effectsVolume(), 0.0f);
    EXPECT_EQ(player.mixedFrames(), 0u);
}

// A host may open the device after its first frame: until then the player is silent and keeps
// track, and what was started meanwhile plays once the device is open.
TEST_F(SdlAudioPlayerTest, ALateDeviceOpensAtStartDeviceAndPlaysWhatWasStartedBefore) {
    SdlAudioConfig late = config();
    late.openAtStart = false;
    test::LogCapture log;
    SdlAudioPlayer player(m_decoder, late);
    EXPECT_EQ(player.driver(), "") << "no device before startDevice()";
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0];

    player.setEffectsVolume(0.5f);
    player.playBackgroundMusic("theme.m4a", true);
    const EffectId loop = player.playEffect("blip.mp3", true);
    EXPECT_TRUE(player.musicPlaying());
    EXPECT_EQ(player.mixedFrames(), 0u);

    player.startDevice();
    EXPECT_EQ(player.driver(), "dummy");
    EXPECT_TRUE(eventually([&] { return player.mixedFrames() > 4096; }));
    EXPECT_TRUE(player.musicPlaying());
    EXPECT_TRUE(player.effectPlaying(loop));
    EXPECT_FLOAT_EQ(player.effectsVolume(), 0.5f);
    // Sounds were decoded before the device opened, so it keeps the format they were decoded to.
    EXPECT_EQ(player.format(), (PcmFormat{late.sampleRate, late.channels}));

    // A second call opens nothing more.
    const std::size_t lines = log.lines().size();
    player.startDevice();
    EXPECT_EQ(log.lines().size(), lines);
    EXPECT_EQ(player.driver(), "dummy");
}

TEST_F(SdlAudioPlayerTest, ALateDeviceWhereNoDriverWorksStaysSilent) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    SdlAudioConfig late = config();
    late.openAtStart = false;
    late.fallbackDriver = "nor_this_one";
    test::LogCapture log;
    SdlAudioPlayer player(m_decoder, late);
    const EffectId id = player.playEffect("blip.mp3", true);
    player.startDevice();
    EXPECT_EQ(player.driver(), "");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("silent"), std::string::npos) << log.lines()[0];
    EXPECT_TRUE(player.effectPlaying(id));
    EXPECT_EQ(player.mixedFrames(), 0u);
}

TEST_F(SdlAudioPlayerTest, OnceEffectEndsByItselfAndLoopsGoOn) {
    SdlAudioPlayer player(m_decoder, config());
    const EffectId once = player.playEffect("blip.mp3", false);
    const EffectId loop = player.playEffect("blip.mp3", true);
    player.playBackgroundMusic("theme.m4a", true);
    EXPECT_TRUE(player.musicPlaying());
    EXPECT_TRUE(eventually([&] { return !player.effectPlaying(once); }));
    // Past a whole play of the music, it loops.
    const auto start = player.mixedFrames();
    EXPECT_TRUE(eventually([&] { return player.mixedFrames() > start + 44100; }));
    EXPECT_TRUE(player.effectPlaying(loop));
    EXPECT_TRUE(player.musicPlaying());
}

TEST_F(SdlAudioPlayerTest, PreloadDecodesAheadOfThePlay) {
    SdlAudioPlayer player(m_decoder, config());
    player.preloadEffect("blip.mp3");
    ASSERT_TRUE(eventually([&] { return player.effectReady("blip.mp3"); })) << "decoded on the worker";
    std::filesystem::remove(m_dir.file("blip.mp3"));
    const EffectId id = player.playEffect("blip.mp3", true);
    EXPECT_TRUE(player.effectPlaying(id));
}

TEST_F(SdlAudioPlayerTest, MissingSoundsLogOnceAndPlayNothing) {
    SdlAudioPlayer player(m_decoder, config());
    test::LogCapture log;
    const EffectId first = player.playEffect("nothing.mp3", true);
    const EffectId second = player.playEffect("nothing.mp3", true);
    player.playBackgroundMusic("nothing.m4a", true);

    EXPECT_NE(first, EffectId{});
    EXPECT_NE(second, first);
    EXPECT_FALSE(player.effectPlaying(first));
    EXPECT_FALSE(player.effectPlaying(second));
    EXPECT_FALSE(player.musicPlaying());
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_NE(log.lines()[0].find("nothing.mp3"), std::string::npos);
    EXPECT_NE(log.lines()[1].find("nothing.m4a"), std::string::npos);
}

// The game thread changes everything it can while the audio thread mixes; a missing lock shows up as a
// ThreadSanitizer report or a crash, a lost stop as an effect still playing at the end.
TEST_F(SdlAudioPlayerTest, GameThreadPlaysAndStopsWhileTheCallbackMixes) {
    SdlAudioPlayer player(m_decoder, config());
    player.preloadEffect("blip.mp3");
    player.playBackgroundMusic("theme.m4a", true);
    ASSERT_TRUE(eventually([&] { return player.mixedFrames() > 0; }));

    std::set<EffectId> ids;
    const auto mixedBefore = player.mixedFrames();
    EffectId previous{};
    // At least 2000 rounds, and on until the callback has run many times meanwhile.
    for (int round = 0; round < 2000 || player.mixedFrames() < mixedBefore + 40 * 256; ++round) {
        ASSERT_LT(round, 10'000'000) << "the audio thread stopped mixing";
        const EffectId id = player.playEffect("blip.mp3", round % 3 == 0);
        ASSERT_NE(id, EffectId{});
        ASSERT_TRUE(ids.insert(id).second);
        if (round % 2 == 1) {
            player.stopEffect(previous);
        }
        if (round % 7 == 0) {
            player.pauseBackgroundMusic();
        } else if (round % 7 == 3) {
            player.resumeBackgroundMusic();
        }
        if (round % 100 == 99) {
            player.stopAllEffects();
        }
        player.setEffectsVolume(static_cast<float>(round % 11) / 10.0f);
        player.setBackgroundMusicVolume(static_cast<float>(round % 13) / 12.0f);
        previous = id;
        if (round % 50 == 0) {
            std::this_thread::yield();
        }
    }
    player.stopAllEffects();
    for (EffectId id : ids) {
        ASSERT_FALSE(player.effectPlaying(id)) << "effect " << effectIdValue(id);
    }
    EXPECT_TRUE(player.musicPlaying());
}

} // namespace
} // namespace snug
