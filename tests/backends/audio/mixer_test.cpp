/*
 * Checks the mixer by calling it directly on the test's own thread, with no audio device, so every
 * result is exact and repeatable. Tests start constant or position-coded sounds, pull a block of
 * frames and compare the samples with what should be audible. Each pull moves the playing sounds
 * forward, so the order and size of the pulls are part of what a test states. The fixture issues
 * the effect ids, and the cases cover looping, stopping, volumes, pausing, saturation, unplayable
 * sounds and the limit on effects.
 */
#include "engine/backends/sdl2/audio/mixer.hpp"
#include "tests/backends/audio/audio_fixtures.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <set>

namespace snug {
namespace {

// The helpers below write and read two interleaved samples per frame with a literal 2, so changing
// the channel count here means changing them too.
constexpr PcmFormat kFormat{8000, 2};

// Every frame holds `value` on both channels, so the mix shows at once which sounds are playing.
std::shared_ptr<const PcmSound> level(float value, std::size_t frames = 64) {
    auto sound = std::make_shared<PcmSound>();
    sound->format = kFormat;
    // The default of 64 frames outlasts the short pulls in these tests, so a one-shot does not run
    // out unnoticed.
    sound->samples.assign(frames * 2, value);
    return sound;
}

// Frame i holds (i + 1) / 1000 on the left and its negative on the right, so the mix shows the position
// and that channels stay apart.
std::shared_ptr<const PcmSound> ramp(std::size_t frames) {
    auto sound = std::make_shared<PcmSound>();
    sound->format = kFormat;
    for (std::size_t i = 0; i < frames; ++i) {
        // Counting from 1 keeps position 0 (0.001) distinct from silence (0).
        const float value = static_cast<float>(i + 1) / 1000.0f;
        sound->samples.push_back(value);
        sound->samples.push_back(-value);
    }
    return sound;
}

// Pulls frames from the mixer, as the audio callback would.
class MixerTest : public testing::Test {
protected:
    std::vector<float> pull(std::size_t frames) {
        // One block of interleaved samples: frame i is at 2 * i on the left and 2 * i + 1 on the
        // right.
        std::vector<float> out(frames * 2, 123.0f); // the mix must overwrite whatever was there
        m_mixer.mix(out.data(), frames);
        return out;
    }
    // The left channel of the next `frames` frames.
    std::vector<float> pullLeft(std::size_t frames) {
        const auto out = pull(frames);
        std::vector<float> left;
        for (std::size_t i = 0; i < frames; ++i) {
            left.push_back(out[2 * i]);
            // Holds for ramps, sums of ramps and silence, whose channels mirror each other. A
            // level() sound has equal channels and would fail here, so those tests use pull() with
            // expectLevel().
            EXPECT_FLOAT_EQ(out[2 * i + 1], -out[2 * i]) << "frame " << i;
        }
        return left;
    }
    // The left samples expected for these ramp positions, a negative position meaning silence: {3,
    // -1} gives {0.004, 0}. The values come from the same float expression as in ramp(), which
    // lets a single ramp at full volume be compared exactly.
    static std::vector<float> rampFrames(std::initializer_list<int> positions) {
        std::vector<float> values;
        for (int position : positions) {
            values.push_back(position < 0 ? 0.0f : static_cast<float>(position + 1) / 1000.0f);
        }
        return values;
    }

    // Starts an effect under a new id, as the player gives one.
    EffectId play(std::shared_ptr<const PcmSound> sound, bool loop) {
        // Incremented before use, so the first id is 1 and no id repeats within a test.
        const EffectId id{++m_lastId};
        m_mixer.playEffect(id, std::move(sound), loop);
        return id;
    }

    // Built anew for each test, as the fixture is, so volumes and playing sounds never carry over.
    Mixer m_mixer{kFormat};
    std::uint32_t m_lastId = 0;
};

// The tolerance absorbs float rounding in sums such as 0.4 + 0.1 + 0.2. A failed ASSERT leaves
// only this helper, at the first wrong sample, and the calling test goes on.
void expectLevel(const std::vector<float>& out, float expected) {
    for (std::size_t i = 0; i < out.size(); ++i) {
        ASSERT_NEAR(out[i], expected, 1e-6) << "sample " << i;
    }
}

TEST_F(MixerTest, SilentWithNothingPlaying) {
    expectLevel(pull(16), 0.0f);
}

TEST_F(MixerTest, LoopedEffectKeepsPlayingAcrossItsEnd) {
    const EffectId id = play(ramp(4), true);
    // Ten frames of a four-frame loop wrap twice and stop after position 1, so the next pull must
    // begin at 2.
    EXPECT_EQ(pullLeft(10), rampFrames({0, 1, 2, 3, 0, 1, 2, 3, 0, 1}));
    EXPECT_EQ(pullLeft(3), rampFrames({2, 3, 0}));
    EXPECT_TRUE(m_mixer.effectPlaying(id));
}

TEST_F(MixerTest, OnceEffectEndsAfterItsLastFrame) {
    const EffectId id = play(ramp(4), false);
    EXPECT_EQ(pullLeft(3), rampFrames({0, 1, 2}));
    EXPECT_TRUE(m_mixer.effectPlaying(id));
    // The block that plays the last frame already ends it.
    EXPECT_EQ(pullLeft(1), rampFrames({3}));
    EXPECT_FALSE(m_mixer.effectPlaying(id));
    EXPECT_EQ(m_mixer.effectsPlaying(), 0u);
    EXPECT_EQ(pullLeft(3), rampFrames({-1, -1, -1}));
}

TEST_F(MixerTest, OnceEffectEndingMidBlockLeavesSilenceAfterIt) {
    play(ramp(3), false);
    EXPECT_EQ(pullLeft(5), rampFrames({0, 1, 2, -1, -1}));
}

TEST_F(MixerTest, StopEffectSilencesOnlyThatEffect) {
    m_mixer.playMusic(level(0.4f), true);
    const EffectId quiet = play(level(0.1f), true);
    const EffectId loud = play(level(0.2f), true);
    expectLevel(pull(8), 0.7f);

    m_mixer.stopEffect(quiet);
    expectLevel(pull(8), 0.6f);
    EXPECT_FALSE(m_mixer.effectPlaying(quiet));
    EXPECT_TRUE(m_mixer.effectPlaying(loud));

    // Ids that are not playing (stopped, never issued, the null id) change nothing.
    for (EffectId stale : {quiet, EffectId{effectIdValue(loud) + 1000u}, EffectId{}}) {
        m_mixer.stopEffect(stale);
        expectLevel(pull(8), 0.6f);
    }
}

TEST_F(MixerTest, StopAllEffectsKeepsTheMusic) {
    m_mixer.playMusic(level(0.4f), true);
    const EffectId a = play(level(0.1f), true);
    // A one-shot that has not been pulled at all, so only stopAllEffects() can have ended it.
    const EffectId b = play(level(0.2f), false);
    m_mixer.stopAllEffects();
    expectLevel(pull(8), 0.4f);
    EXPECT_FALSE(m_mixer.effectPlaying(a));
    EXPECT_FALSE(m_mixer.effectPlaying(b));
    EXPECT_TRUE(m_mixer.musicPlaying());
    // Effects start again afterwards.
    play(level(0.1f), true);
    expectLevel(pull(8), 0.5f);
}

TEST_F(MixerTest, SameSoundPlaysAsIndependentEffects) {
    const auto sound = ramp(4);
    play(sound, false);
    // Moves the first play to position 2 before the second starts at 0; a position shared through
    // the sound would show in the sums below.
    pull(2);
    play(sound, false);
    // Positions 2, 3 of the first plus 0, 1 of the second, then the second alone.
    const auto left = pullLeft(4);
    EXPECT_NEAR(left[0], 0.003f + 0.001f, 1e-6);
    EXPECT_NEAR(left[1], 0.004f + 0.002f, 1e-6);
    EXPECT_NEAR(left[2], 0.003f, 1e-6);
    EXPECT_NEAR(left[3], 0.004f, 1e-6);
}

struct VolumeCase {
    float set;
    float reported;
};

// GoogleTest finds this overload by argument type and uses it to print the parameter when a case
// fails.
void PrintTo(const VolumeCase& c, std::ostream* out) {
    *out << "volume " << c.set << " is " << c.reported;
}

class MixerVolume : public MixerTest, public testing::WithParamInterface<VolumeCase> {};

// The clamped volume is what the getters report and what scales the output.
TEST_P(MixerVolume, ClampsAndScalesMusicAndEffectsApart) {
    const auto [set, reported] = GetParam();
    m_mixer.playMusic(level(0.5f), true);
    pull(4); // the volume applies to what is already playing

    m_mixer.setMusicVolume(set);
    EXPECT_FLOAT_EQ(m_mixer.musicVolume(), reported);
    EXPECT_FLOAT_EQ(m_mixer.effectsVolume(), 1.0f);
    expectLevel(pull(4), 0.5f * reported);

    // With the music stopped and its volume back at 1, the output below comes from the effect and
    // its volume alone.
    m_mixer.setMusicVolume(1.0f);
    m_mixer.stopMusic();
    play(level(0.5f), true);
    m_mixer.setEffectsVolume(set);
    EXPECT_FLOAT_EQ(m_mixer.effectsVolume(), reported);
    EXPECT_FLOAT_EQ(m_mixer.musicVolume(), 1.0f);
    expectLevel(pull(4), 0.5f * reported);
}

// NaN needs its own case because its comparisons are all false, so an ordinary min/max clamp can
// let it through into the samples; here it must count as 0.
INSTANTIATE_TEST_SUITE_P(Table, MixerVolume,
                         testing::Values(VolumeCase{5.0f, 1.0f}, VolumeCase{-1.0f, 0.0f},
                                         VolumeCase{0.25f, 0.25f}, VolumeCase{1.0f, 1.0f},
                                         VolumeCase{0.0f, 0.0f},
                                         VolumeCase{std::numeric_limits<float>::quiet_NaN(), 0.0f},
                                         VolumeCase{std::numeric_limits<float>::infinity(), 1.0f}));

TEST_F(MixerTest, MutedEffectKeepsTime) {
    play(ramp(10), false);
    m_mixer.setEffectsVolume(0.0f);
    // Three muted frames still use up positions 0 to 2, so the sound returns at 3.
    EXPECT_EQ(pullLeft(3), rampFrames({-1, -1, -1}));
    m_mixer.setEffectsVolume(1.0f);
    EXPECT_EQ(pullLeft(2), rampFrames({3, 4}));
}

TEST_F(MixerTest, PausedMusicIsSilentAndResumesWhereItStopped) {
    m_mixer.playMusic(ramp(100), true);
    EXPECT_EQ(pullLeft(3), rampFrames({0, 1, 2}));

    m_mixer.pauseMusic();
    EXPECT_TRUE(m_mixer.musicPaused());
    EXPECT_TRUE(m_mixer.musicPlaying());
    const EffectId effect = play(level(0.25f), true);
    // Had the paused music kept advancing, it would resume at position 53 instead of 3.
    expectLevel(pull(50), 0.25f); // effects go on while the music rests
    m_mixer.stopEffect(effect);

    m_mixer.resumeMusic();
    EXPECT_FALSE(m_mixer.musicPaused());
    EXPECT_EQ(pullLeft(3), rampFrames({3, 4, 5}));
}

TEST_F(MixerTest, MusicLoopsWhenAskedAndEndsOtherwise) {
    m_mixer.playMusic(ramp(4), true);
    EXPECT_EQ(pullLeft(6), rampFrames({0, 1, 2, 3, 0, 1}));
    EXPECT_TRUE(m_mixer.musicPlaying());

    // Replaces a loop that stood at position 2, yet the new track is heard from 0.
    m_mixer.playMusic(ramp(4), false);
    EXPECT_EQ(pullLeft(6), rampFrames({0, 1, 2, 3, -1, -1}));
    EXPECT_FALSE(m_mixer.musicPlaying());
}

TEST_F(MixerTest, NewMusicReplacesTheOldFromItsStartAndUnpaused) {
    m_mixer.playMusic(level(0.3f), true);
    m_mixer.pauseMusic();
    m_mixer.playMusic(ramp(10), true);
    EXPECT_FALSE(m_mixer.musicPaused());
    EXPECT_EQ(pullLeft(2), rampFrames({0, 1}));
}

TEST_F(MixerTest, StoppedMusicIsSilentAndPauseWithoutMusicIsIgnored) {
    m_mixer.playMusic(level(0.3f), true);
    m_mixer.stopMusic();
    EXPECT_FALSE(m_mixer.musicPlaying());
    expectLevel(pull(4), 0.0f);
    m_mixer.pauseMusic();
    EXPECT_FALSE(m_mixer.musicPaused());
    m_mixer.resumeMusic();
    expectLevel(pull(4), 0.0f);
}

TEST_F(MixerTest, LoudMixSaturatesInsteadOfOverflowing) {
    m_mixer.playMusic(level(0.9f), true);
    play(level(0.9f), true);
    play(level(0.9f), true);
    // The plain sum would be 2.7; below, two effects at -0.8 would reach -1.6.
    expectLevel(pull(8), 1.0f);

    m_mixer.stopMusic();
    m_mixer.stopAllEffects();
    play(level(-0.8f), true);
    play(level(-0.8f), true);
    expectLevel(pull(8), -1.0f);
}

TEST_F(MixerTest, SoundsThatCannotPlayGetAnIdButStaySilent) {
    auto mono = std::make_shared<PcmSound>();
    mono->format = {8000, 1};
    mono->samples.assign(16, 0.5f);
    test::LogCapture log;

    // Three sounds that cannot play: none at all, one with the wrong channel count, and one in the
    // right format with no samples.
    for (const auto& sound : {std::shared_ptr<const PcmSound>{}, std::shared_ptr<const PcmSound>(mono),
                              std::make_shared<const PcmSound>(PcmSound{kFormat, {}})}) {
        const EffectId id = play(sound, true);
        EXPECT_NE(id, EffectId{});
        EXPECT_FALSE(m_mixer.effectPlaying(id));
    }
    m_mixer.playMusic(mono, true);
    EXPECT_FALSE(m_mixer.musicPlaying());
    expectLevel(pull(4), 0.0f);
    // One line is for the mono sound as an effect, the other for the same sound as music.
    EXPECT_EQ(log.lines().size(), 2u); // the mismatched format is worth a line; nothing to play is not
}

TEST_F(MixerTest, TooManyEffectsReplaceTheOldestOneShot) {
    const EffectId loop = play(level(0.01f), true);
    std::vector<EffectId> shots;
    // Starts at 1 because the loop already takes one place, so these one-shots fill the mixer
    // exactly. Nothing is pulled, so none of them ends by itself.
    for (std::size_t i = 1; i < Mixer::kMaxEffects; ++i) {
        shots.push_back(play(level(0.01f), false));
    }
    const EffectId newest = play(level(0.01f), false);

    EXPECT_EQ(m_mixer.effectsPlaying(), Mixer::kMaxEffects);
    // The loop is older than every one-shot but must survive; the first one-shot gives way
    // instead.
    EXPECT_TRUE(m_mixer.effectPlaying(loop));
    EXPECT_FALSE(m_mixer.effectPlaying(shots.front()));
    EXPECT_TRUE(m_mixer.effectPlaying(shots[1]));
    EXPECT_TRUE(m_mixer.effectPlaying(newest));
}

TEST_F(MixerTest, TooManyLoopsLeaveTheNewEffectSilent) {
    std::vector<EffectId> loops;
    for (std::size_t i = 0; i < Mixer::kMaxEffects; ++i) {
        loops.push_back(play(level(0.01f), true));
    }
    // Installed after the mixer is full, so the count covers only the play that is turned away.
    test::LogCapture log;
    const EffectId extra = play(level(0.01f), true);
    EXPECT_FALSE(m_mixer.effectPlaying(extra));
    EXPECT_EQ(log.lines().size(), 1u);
    for (EffectId id : loops) {
        EXPECT_TRUE(m_mixer.effectPlaying(id));
    }
}

} // namespace
} // namespace snug
