#pragma once

// The engine's audio contract, as one parameterised test suite that every audio backend runs:
//
//     #include "tests/backends/audio/audio_contract.hpp"
//     snug::test::AudioContractBackend mine() {
//         snug::test::AudioContractBackend b;   // fields set one by one: the hooks left out stay empty
//         b.name = "mine";
//         b.make = [] { return std::make_unique<MyPlayer>(); };
//         b.effect = "blip.mp3";
//         return b;
//     }
//     using snug::test::AudioContract;
//     INSTANTIATE_TEST_SUITE_P(Backends, AudioContract, testing::Values(mine()),
//                              [](const auto& info) { return info.param.name; });
//
// What every backend promises the game: effect ids are never 0 and never reused within the player's
// life (also across stops, a stop of everything and sounds that cannot be played); stopping an id that
// has finished, was stopped before, was never handed out, or is 0 is harmless and stops nothing else;
// music and effects volumes are clamped to 0..1.
//
// Include it in exactly one source file of a test executable (the suite's tests are defined here).
// It needs gtest and the engine's AudioPlayer interface only.

#include "engine/services/audio_player.hpp"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace snug::test {

// One backend under the contract. The hooks it cannot offer stay empty; the cases that need them then
// use the weaker form written beside each hook.
struct AudioContractBackend {
    std::string name;
    // A fresh player; called once per case, and the player is destroyed at the end of the case.
    std::function<std::unique_ptr<AudioPlayer>()> make;
    // An effect the backend can play, short (a fraction of a second) where effects end by themselves.
    std::string effect;
    // A sound name the backend has no file for.
    std::string missing = "no_such_sound.mp3";
    // Whether the effect `id` is still playing. Without it, stops are only checked not to crash.
    std::function<bool(AudioPlayer&, EffectId id)> playing;
    // Waits until the once effect `id` has ended by itself; false when it did not. Without it, the
    // case ends the effect with stopAllEffects (an effect that ended all the same).
    std::function<bool(AudioPlayer&, EffectId id)> waitUntilFinished;
    // Runs before each case (an environment, an asset folder) and after it.
    std::function<void()> setUp;
    std::function<void()> tearDown;
};

inline void PrintTo(const AudioContractBackend& backend, std::ostream* out) {
    *out << backend.name;
}

class AudioContract : public testing::TestWithParam<AudioContractBackend> {
protected:
    void SetUp() override {
        if (GetParam().setUp) {
            GetParam().setUp();
        }
        m_player = GetParam().make();
        ASSERT_NE(m_player, nullptr) << GetParam().name << ": make() gave no player";
    }
    void TearDown() override {
        m_player.reset();
        if (GetParam().tearDown) {
            GetParam().tearDown();
        }
    }

    AudioPlayer& player() { return *m_player; }
    const std::string& effect() const { return GetParam().effect; }
    // Whether `id` plays, where the backend can tell; `expected` where it cannot, so the check holds.
    bool playingOr(EffectId id, bool expected) {
        return GetParam().playing ? GetParam().playing(*m_player, id) : expected;
    }

private:
    std::unique_ptr<AudioPlayer> m_player;
};

TEST_P(AudioContract, EffectIdsAreNeverZeroAndNeverReused) {
    std::set<EffectId> seen;
    auto play = [&](const std::string& name, bool loop) {
        const EffectId id = player().playEffect(name, loop);
        EXPECT_NE(id, EffectId{}) << name;
        EXPECT_TRUE(seen.insert(id).second) << "id " << effectIdValue(id) << " handed out twice";
        return id;
    };
    for (int round = 0; round < 20; ++round) {
        const EffectId once = play(effect(), false);
        const EffectId loop = play(effect(), true);
        play(GetParam().missing, round % 2 == 0); // a sound that cannot play still gets its own id
        if (round % 3 == 0) {
            player().stopEffect(loop);
        }
        if (round % 5 == 4) {
            player().stopAllEffects();
        }
        if (round % 7 == 6) {
            player().stopEffect(once);
        }
    }
    player().stopAllEffects();
    EXPECT_EQ(seen.size(), 60u);
}

TEST_P(AudioContract, StoppingAnIdThatIsNotPlayingStopsNothingElse) {
    const EffectId loop = player().playEffect(effect(), true);
    const EffectId stopped = player().playEffect(effect(), true);
    player().stopEffect(stopped);
    ASSERT_FALSE(playingOr(stopped, false));

    // Twice the same stop, the null id, ids never handed out (the next one included), the largest id.
    const std::uint32_t last = effectIdValue(stopped);
    const std::vector<EffectId> strays = {
        stopped, stopped, EffectId{}, EffectId{last + 1000}, EffectId{last + 1}, EffectId{~0u}};
    for (EffectId id : strays) {
        player().stopEffect(id);
        EXPECT_TRUE(playingOr(loop, true))
            << "stopEffect(" << effectIdValue(id) << ") stopped effect " << effectIdValue(loop);
    }
    const EffectId next = player().playEffect(effect(), true);
    EXPECT_NE(next, EffectId{});
    EXPECT_NE(next, loop);
    EXPECT_NE(next, stopped);
    EXPECT_TRUE(playingOr(next, true));
    player().stopEffect(loop);
    EXPECT_FALSE(playingOr(loop, false));
    EXPECT_TRUE(playingOr(next, true)) << "stopping one effect stopped another";
    player().stopAllEffects();
    EXPECT_FALSE(playingOr(next, false));
}

TEST_P(AudioContract, StoppingAFinishedEffectIsHarmless) {
    const EffectId loop = player().playEffect(effect(), true);
    const EffectId once = player().playEffect(effect(), false);
    if (GetParam().waitUntilFinished) {
        ASSERT_TRUE(GetParam().waitUntilFinished(player(), once)) << "the once effect never ended";
        EXPECT_TRUE(playingOr(loop, true)) << "a once effect's end took a looping one with it";
    } else {
        player().stopAllEffects();
    }
    player().stopEffect(once);
    player().stopEffect(once);
    const EffectId after = player().playEffect(effect(), true);
    EXPECT_NE(after, once);
    EXPECT_NE(after, loop);
    EXPECT_TRUE(playingOr(after, true)) << "a stop of the ended effect reached the next one";
    player().stopAllEffects();
}

TEST_P(AudioContract, VolumesAreClampedToZeroToOne) {
    struct Case {
        float asked;
        float kept;
    };
    // The game asks for 5.0 when the sound is on and 0 when it is off.
    const Case cases[] = {{5.0f, 1.0f},    {0.0f, 0.0f},     {0.25f, 0.25f}, {1.0f, 1.0f},  {-1.0f, 0.0f},
                          {1.0001f, 1.0f}, {-0.0001f, 0.0f}, {1e30f, 1.0f},  {-1e30f, 0.0f}};
    for (const Case& c : cases) {
        player().setBackgroundMusicVolume(c.asked);
        player().setEffectsVolume(c.asked);
        EXPECT_FLOAT_EQ(player().backgroundMusicVolume(), c.kept) << "music volume " << c.asked;
        EXPECT_FLOAT_EQ(player().effectsVolume(), c.kept) << "effects volume " << c.asked;
    }
    // NaN is silence, never a NaN handed back or passed on to a device.
    player().setBackgroundMusicVolume(std::numeric_limits<float>::quiet_NaN());
    player().setEffectsVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(player().backgroundMusicVolume(), 0.0f);
    EXPECT_EQ(player().effectsVolume(), 0.0f);
    // The two volumes are independent.
    player().setBackgroundMusicVolume(0.5f);
    player().setEffectsVolume(0.0f);
    EXPECT_FLOAT_EQ(player().backgroundMusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(player().effectsVolume(), 0.0f);
}

TEST_P(AudioContract, MusicCallsInAnyOrderAreHarmless) {
    // Pause, resume and stop without music, twice over, then a missing track, then a real effect.
    player().pauseBackgroundMusic();
    player().resumeBackgroundMusic();
    player().stopBackgroundMusic();
    player().stopBackgroundMusic();
    player().playBackgroundMusic(GetParam().missing, true);
    player().resumeBackgroundMusic();
    player().pauseBackgroundMusic();
    player().stopBackgroundMusic();
    player().preloadEffect(GetParam().missing);
    player().preloadEffect(effect());
    const EffectId id = player().playEffect(effect(), true);
    EXPECT_NE(id, EffectId{});
    EXPECT_TRUE(playingOr(id, true));
    player().stopAllEffects();
    player().stopAllEffects();
    EXPECT_FALSE(playingOr(id, false));
}

} // namespace snug::test
