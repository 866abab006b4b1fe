// The monkey's own checks: the game-state ranges and the audited audio ids.

#include "game/common/game_state.hpp"
#include "tests/reliability/audited_audio.hpp"
#include "tests/reliability/game_invariants.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace {

using namespace snug::reliability;

struct StateCase {
    const char* name;
    // Runs on a freshly reset state, so the case differs from it only in what is set here.
    std::function<void()> change;
    const char* fault; // part of the one fault expected, or nullptr for none
};

void PrintTo(const StateCase& c, std::ostream* os) {
    *os << c.name;
}

class GameStateRanges : public ::testing::TestWithParam<StateCase> {
protected:
    // The game state is global. Resetting on both sides keeps a case from seeing earlier leftovers
    // and from leaving its own bad values to later tests.
    void SetUp() override { resetGameState(); }
    void TearDown() override { resetGameState(); }
};

TEST_P(GameStateRanges, FlagOnlyWhatIsOutOfRange) {
    GetParam().change();
    const auto faults = gameStateFaults();
    if (!GetParam().fault) {
        // The message is evaluated only when the check fails, and then the list has a front
        // element.
        EXPECT_TRUE(faults.empty()) << faults.front();
        return;
    }
    // Exactly one fault: a bad value must not set off the checks of its neighbours. Stopping here
    // also protects front() below from an empty list.
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults.front().find(GetParam().fault), std::string::npos) << faults.front();
}

// Most rows sit on the edge of a range: colour 18 passes and 19 fails, style 1 passes and 2 fails,
// background 20 passes and 0 fails. Hair values count only while the matching Maintain flag is 1,
// so colour 40 goes unreported in the row that leaves the flag alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameStateRanges,
    ::testing::Values(
        StateCase{"InitialState", [] {}, nullptr},
        StateCase{"SoundSwitchTwo", [] { sound_On_Off = 2; }, "sound_On_Off = 2"},
        StateCase{"KeptFlagMinusOne", [] { Level_Maintain = -1; }, "Level_Maintain = -1"},
        StateCase{"StaleHairWhileNotKept", [] { Character_HairColor[4] = 40; }, nullptr},
        StateCase{"KeptHairTopColour",
                  [] {
                      Level_Maintain = 1;
                      Character_HairColor.fill(18);
                      Character_HairStyle.fill(1);
                  },
                  nullptr},
        StateCase{"KeptHairColourNineteen",
                  [] {
                      Level_Maintain = 1;
                      Character_HairColor[94] = 19;
                  },
                  "kept colour[94] = 19"},
        StateCase{"KeptHairStyleTwo",
                  [] {
                      Dog_Level_Maintain = 1;
                      Dog_Character_HairStyle[0] = 2;
                  },
                  "kept style[0] = 2"},
        StateCase{"KeptHairScaleNotANumber",
                  [] {
                      Dog_Level_Maintain = 1;
                      Dog_Character_HairScaleY[3] = std::numeric_limits<float>::quiet_NaN();
                  },
                  "not finite"},
        StateCase{"BackgroundZero", [] { dog_dressup_background = 0; }, "dog_dressup_background = 0"},
        StateCase{"BackgroundTwenty", [] { cat_dressup_background = 20; }, nullptr},
        StateCase{"DressTwentyOne", [] { dog_dressup_dress = 21; }, "dog_dressup_dress = 21"},
        StateCase{"SunglassTwenty", [] { cat_dressup_sunglass = 20; }, "cat_dressup_sunglass = 20"},
        StateCase{"ShoesOne", [] { dog_dressup_shoes = 1; }, "dog_dressup_shoes = 1"},
        StateCase{"SqueezeInfinite", [] { ScalePixels.store(std::numeric_limits<float>::infinity()); },
                  "ScalePixels"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AuditedAudio, IdsStayClearOfPlaceholdersHoweverManyArePlayed) {
    snug::RecordingAudio recording;
    AuditedAudio audio(recording);
    snug::EffectId last{};
    // The fake numbers these plays 1 to 2000, while the player hands out 16777217 to 16779216.
    for (int i = 0; i < 2000; ++i) {
        last = audio.playEffect("a.mp3", false);
        ASSERT_GT(snug::effectIdValue(last), AuditedAudio::kIdBase);
    }
    audio.stopEffect(
        snug::EffectId{1001}); // a placeholder: the recording fake has an effect 1001, but nobody got that id
    ASSERT_EQ(audio.strayStops().size(), 1u);
    EXPECT_EQ(audio.strayStops().front().id, snug::EffectId{1001});
    // The fake's own effect 1001 must still be playing, so the stray stop was not passed on.
    EXPECT_EQ(recording.playingEffects().size(), 2000u);

    // A real id is translated, here to 1 + 2000 - 1 = 2000, and ends one effect without being
    // noted as stray on either side.
    audio.stopEffect(last);
    EXPECT_EQ(audio.strayStops().size(), 1u);
    EXPECT_EQ(recording.playingEffects().size(), 1999u);
    EXPECT_TRUE(recording.strayStops().empty());
    // This id lies in the player's range but has not been issued, so being above kIdBase is not
    // enough to count as handed out.
    audio.stopEffect(snug::EffectId{snug::effectIdValue(last) + 1}); // not yet handed out
    EXPECT_EQ(audio.strayStops().size(), 2u);
}

} // namespace
