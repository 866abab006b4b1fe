#include "engine/asset_path.hpp"
#include "engine/backends/ffmpeg/ffmpeg_sound_decoder.hpp"
#include "engine/backends/sdl2/audio/sdl_audio_player.hpp"
#include "engine/backends/sdl2/audio/sound_cache.hpp"
#include "tests/backends/audio/audio_fixtures.hpp"

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <vector>

namespace snug {
namespace {

using test::encodeTone;
using test::LogCapture;
using test::TempDir;

class SoundCacheTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(encodeTone(m_dir.file("chime.mp3"), {0.3, 880, 44100, 1}, test::kMp3Codec), "");
        setAssetRoot(m_dir.path().string());
    }
    void TearDown() override { setAssetRoot("assets"); }

    TempDir m_dir;
    FfmpegSoundDecoder m_decoder;
    SoundCache m_cache{m_decoder, {48000, 2}};
};

TEST_F(SoundCacheTest, DecodesOnceByAssetName) {
    const auto first = m_cache.get("chime.mp3");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->format, (PcmFormat{48000, 2}));
    // Gone from disk, the sound still comes from the cache, unchanged.
    std::filesystem::remove(m_dir.file("chime.mp3"));
    EXPECT_EQ(m_cache.get("chime.mp3"), first);
    EXPECT_TRUE(m_cache.contains("chime.mp3"));
}

TEST_F(SoundCacheTest, MissingSoundLogsOnceAndIsNotRetried) {
    LogCapture log;
    EXPECT_EQ(m_cache.get("absent.m4a"), nullptr);
    EXPECT_EQ(m_cache.get("absent.m4a"), nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("absent.m4a"), std::string::npos) << log.lines()[0];
    EXPECT_TRUE(m_cache.contains("absent.m4a"));
    EXPECT_FALSE(m_cache.contains("chime.mp3"));
}

// Three chimes of 0.3 s at 48 kHz stereo are about 115 KB each; a budget of two and a half holds two.
TEST_F(SoundCacheTest, StaysWithinItsBudgetLettingTheLeastRecentlyUsedGo) {
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) {
        ASSERT_EQ(encodeTone(m_dir.file(name), {0.3, 880, 44100, 1}, test::kMp3Codec), "");
    }
    const auto probe = m_cache.get("a.mp3");
    ASSERT_NE(probe, nullptr);
    const std::size_t each = soundBytes(*probe);
    SoundCache cache(m_decoder, {48000, 2}, each * 5 / 2);

    const auto a = cache.get("a.mp3");
    (void)cache.get("b.mp3");
    EXPECT_EQ(cache.get("a.mp3"), a) << "a is the most recent now";
    (void)cache.get("c.mp3");
    EXPECT_TRUE(cache.contains("a.mp3"));
    EXPECT_FALSE(cache.contains("b.mp3")) << "the least recently used goes";
    EXPECT_TRUE(cache.contains("c.mp3"));
    EXPECT_EQ(cache.heldBytes(), 2 * each);
    EXPECT_LE(cache.heldBytes(), cache.budgetBytes());
    EXPECT_NE(cache.get("b.mp3"), nullptr) << "decoded again when asked for";
    EXPECT_FALSE(cache.contains("a.mp3"));
}

TEST_F(SoundCacheTest, ASoundOverTheWholeBudgetPlaysButIsNotKept) {
    SoundCache cache(m_decoder, {48000, 2}, 1000);
    LogCapture log;
    EXPECT_NE(cache.get("chime.mp3"), nullptr);
    EXPECT_FALSE(cache.contains("chime.mp3"));
    EXPECT_EQ(cache.heldBytes(), 0u);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("over the sound budget"), std::string::npos) << log.lines()[0];
}

// A decoder that holds every decode until the test lets it go, and says which names it was asked for.
class HeldDecoder final : public SoundDecoder {
public:
    std::shared_ptr<const PcmSound> decode(const std::string& name, PcmFormat format) override {
        std::unique_lock lock(m_mutex);
        m_asked.push_back(name);
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_released; });
        auto sound = std::make_shared<PcmSound>();
        sound->format = format;
        sound->samples.assign(64 * static_cast<std::size_t>(format.channels), 0.25f);
        return sound;
    }
    std::unique_ptr<SoundStream> openStream(const std::string&, PcmFormat) override { return nullptr; }

    void release() {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    // Waits until `count` decodes were asked for; returns the names.
    std::vector<std::string> waitForAsks(std::size_t count) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_asked.size() >= count; });
        return m_asked;
    }
    std::vector<std::string> asked() {
        std::lock_guard lock(m_mutex);
        return m_asked;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_asked;
    bool m_released = false;
};

// A scene that preloads its effects as it opens must not wait for them: with the decoder held, every
// preload returns (a preload that decoded on the caller would hang here), one decode runs on the worker
// at a time, and a play of a preloaded sound waits for that decode instead of starting another.
TEST(SoundCachePreload, NeverWaitsForADecodeAndDecodesEachSoundOnce) {
    HeldDecoder decoder;
    SoundCache cache(decoder, {48000, 2});
    const std::vector<std::string> effects = {"HairDryer.m4a", "Scissor.m4a", "DressUpBtn.mp3", "CSC.m4a",
                                              "sprey.m4a"};
    for (const auto& name : effects) {
        cache.preload(name);
        cache.preload(name); // asked twice, queued once
    }
    EXPECT_EQ(decoder.waitForAsks(1), std::vector<std::string>{"HairDryer.m4a"}) << "one at a time";
    EXPECT_FALSE(cache.contains("HairDryer.m4a"));
    decoder.release();
    const auto scissors = cache.get("Scissor.m4a");
    ASSERT_NE(scissors, nullptr);
    for (const auto& name : effects) {
        EXPECT_NE(cache.get(name), nullptr) << name;
    }
    EXPECT_EQ(cache.get("Scissor.m4a"), scissors);
    auto asked = decoder.asked();
    std::sort(asked.begin(), asked.end());
    auto expected = effects;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(asked, expected) << "each sound decoded once";
}

// The player's preload goes through the cache's worker: with the decoder held, it returns.
TEST(SoundCachePreload, ThePlayersPreloadReturnsWhileTheDecoderIsHeld) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    HeldDecoder decoder;
    SdlAudioPlayer player(decoder);
    for (const char* name : {"HairDryer.m4a", "Scissor.m4a", "DressUpBtn.mp3", "CSC.m4a", "sprey.m4a"}) {
        player.preloadEffect(name);
    }
    EXPECT_EQ(decoder.waitForAsks(1).size(), 1u);
    decoder.release();
    const EffectId id = player.playEffect("CSC.m4a", true);
    EXPECT_TRUE(player.effectPlaying(id));
    player.stopAllEffects();
}

} // namespace
} // namespace snug
