// Picking tools and colours, and the comb, hair oil, roller, straightener and dyes at work.

#include "game/salon/salon_pets.hpp"
#include "tests/game/salon/salon_fixture.hpp"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using Tools = SalonPets;
// Each TEST_P below runs twice, once for the dog and once for the cat, in one pattern: start the
// salon, pick a tool or colour, touch a strand through the scripted finger, then read the scene
// and the recorded audio and log. Where the two pets differ, a test branches on pet() or takes its
// expectation from rowOf(). An expectation without such a branch is a promise that both behave
// alike.
INSTANTIATE_TEST_SUITE_P(Salon, Tools, ::testing::Values(kDog, kCat), petCaseName);

// A point on an upright strand, a little above its root.
snug::Vec2 onStrand(snug::Vec2 root) {
    // The y axis grows upwards, so a root at (100, 200) gives the point (100, 210).
    return root + snug::Vec2(0, 10);
}

const SalonPet& rowOf(Pet pet) {
    return pet == Pet::Dog ? kDogSalon : kCatSalon;
}

TEST_P(Tools, PickingAToolPlaysTheButtonSoundAndMovesTheBounceToIt) {
    HairCutScene& s = startSalon();
    // Drops what building the salon recorded, so the list checked below holds only what this press
    // caused.
    play.audio().clearCalls();
    // A press without a release, because the button sound has to be still playing while it is
    // checked.
    play.press(s.toolIcon(HairCutScene::Scissors)->position());

    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"BtnpressSound.mp3"});
    EXPECT_TRUE(eachPlayFollowsStopAll());
    // The id is kept so that the check after the release can look for this very effect.
    const snug::EffectId button = play.audio().callsOf("playEffect").at(0).id;
    EXPECT_EQ(s.effectInSlot(HairCutScene::ButtonSound), button);
    EXPECT_TRUE(s.isToolSelected(HairCutScene::Scissors));
    EXPECT_FALSE(s.isToolSelected(HairCutScene::Comb));
    // The comb is the tool in hand when the salon starts, so its bounce is the one that has to
    // stop. The bounce is the icon's single running action.
    EXPECT_EQ(s.toolIcon(HairCutScene::Comb)->runningActionCount(), 0u);
    EXPECT_EQ(s.toolIcon(HairCutScene::Scissors)->runningActionCount(), 1u);

    // The button sound lasts only while the finger is down.
    play.release();
    EXPECT_EQ(play.audio().playingEffects().count(button), 0u);
}

TEST_P(Tools, ABounceStoppedMidJumpPutsTheIconBackHome) {
    HairCutScene& s = startSalon();
    play.wait(0.5); // the comb is in the air now
    // Without this guard the test would pass even if nothing moved the icon back, since a comb
    // that is between jumps already sits at home.
    ASSERT_NE(s.toolIcon(HairCutScene::Comb)->position(), snug::Vec2(86, 630));
    // Tools and colours share one selection, so picking a colour has to stop a tool's bounce, and
    // picking the oil further down has to stop the colour's.
    pickColour(7);
    EXPECT_EQ(s.toolIcon(HairCutScene::Comb)->position(), snug::Vec2(86, 630));
    EXPECT_EQ(s.colourButton(7)->runningActionCount(), 1u);
    pick(HairCutScene::HairOil);
    EXPECT_FALSE(s.isColourSelected(7));
    EXPECT_EQ(s.colourButton(7)->position(), colourButtonHome(7));
}

TEST_P(Tools, TouchingTheSelectedToolAgainChangesNothing) {
    HairCutScene& s = startSalon();
    pick(HairCutScene::Roller);
    play.audio().clearCalls();
    // The icon is bouncing, so its position is read at this moment rather than taken from the
    // layout.
    const snug::Vec2 icon = s.toolIcon(HairCutScene::Roller)->position();
    play.tap(icon);
    EXPECT_TRUE(play.audio().callsOf("playEffect").empty());
    EXPECT_TRUE(play.audio().callsOf("stopAllEffects").empty());
    EXPECT_TRUE(s.isToolSelected(HairCutScene::Roller));
    // One action means that the second touch neither started another bounce on top of the first
    // nor stopped it.
    EXPECT_EQ(s.toolIcon(HairCutScene::Roller)->runningActionCount(), 1u);
}

// The angle runs from the touch-down point to the finger, clockwise from straight up, and not
// along the latest step. Going from (40, 0) to (0, -30) is a step of (-40, -30), which would give
// about -127 degrees, yet the strand must read 180.
TEST_P(Tools, CombTurnsStrandsAlongTheDragAndBackUpAtTheTouchDownPoint) {
    // No tool is picked here, since the salon opens with the comb selected.
    HairCutScene& s = startSalon();
    const snug::Vec2 start = onStrand(root(0));
    play.audio().clearCalls();
    play.press(start);
    // Four steps of 10 units to the right, all in the same direction from the start, so the
    // current and the previous angle both end at 90.
    play.drag(start + snug::Vec2(40, 0), 4);
    EXPECT_FLOAT_EQ(lock(0).rotation(), 90.0f);
    EXPECT_FLOAT_EQ(s.currentCombAngle()[0], 90.0f);
    EXPECT_FLOAT_EQ(s.previousCombAngle()[0], 90.0f);

    play.moveTo(start + snug::Vec2(0, -30)); // straight down from where the finger came down
    EXPECT_FLOAT_EQ(lock(0).rotation(), 180.0f);
    // Back at the touch-down point the offset is zero and has no direction; the strand must then
    // stand upright at 0.
    play.moveTo(start);
    EXPECT_FLOAT_EQ(lock(0).rotation(), 0.0f);
    play.release();
    // A strand the finger never reached stays as it was.
    EXPECT_EQ(lock(50).rotation(), 0.0f);
    EXPECT_TRUE(play.audio().callsOf("playEffect").empty());
}

TEST_P(Tools, CombLeftwardsIsMinusNinety) {
    startSalon();
    const snug::Vec2 start = onStrand(root(14));
    play.press(start);
    // An offset of (-6, 0) must read as -90 and not as the equivalent 270, so angles to the left
    // are negative.
    play.moveTo(start - snug::Vec2(6, 0));
    play.release();
    EXPECT_FLOAT_EQ(lock(14).rotation(), -90.0f);
}

// One row of the oil table: the vertical scale a strand starts from, how many move events it gets,
// and the exact scale it must end at.
struct OilCase {
    const char* what;
    float start;
    int moves;
    float expected;
};

TEST_P(Tools, HairOilLengthensByATenthInDoubleUpToJustAboveOneAndAHalf) {
    // Each move adds 0.1 in double and stores the sum as a float, so rounding builds up. From 1.0
    // the fourth sum is about 1.40000007, which rounds to the float after 1.4f, and one more move
    // lands on the float after 1.5f. Starting from 1.4f itself gives exactly 1.5. A strand grows
    // only while it is below 1.5.
    const float justAbove1_4 = std::nextafter(1.4f, 2.0f);
    const float justAbove1_5 = std::nextafter(1.5f, 2.0f);
    const OilCase cases[] = {
        {"a fresh strand after four moves sits just above 1.4", 1.0f, 4, justAbove1_4},
        {"a strand at 1.4 grows to just above 1.5", justAbove1_4, 1, justAbove1_5},
        {"and then no further", justAbove1_4, 6, justAbove1_5},
        {"a fresh strand stops at the same length", 1.0f, 12, justAbove1_5},
        {"a strand cut to 1.4 lands on 1.5 exactly and stops", 1.4f, 3, 1.5f},
        {"a strand at 1.5 does not grow", 1.5f, 2, 1.5f},
        {"a short strand grows step by step", 0.1f, 1, 0.2f},
    };
    startSalon();
    pick(HairCutScene::HairOil);
    const snug::Vec2 at = onStrand(root(0));
    for (const OilCase& c : cases) {
        // All rows reuse strand 0 in one salon, so its length is set afresh before each touch.
        lock(0).setScaleY(c.start);
        play.press(at);
        for (int i = 0; i < c.moves; ++i) {
            // The finger stays on one point, because every move event adds a tenth whatever its
            // distance. The press adds nothing: four moves take 1.0 to about 1.4, not 1.5.
            play.moveTo(at);
        }
        play.release();
        // The comparison is exact on purpose. A float tolerance would accept 1.5 and its next
        // neighbour as the same value and hide the rounding this table pins down.
        EXPECT_EQ(lock(0).scaleY(), c.expected) << c.what;
    }
}

TEST_P(Tools, HairOilSparklesUnderTheFingerAndPleasesThePetOncePerTouch) {
    HairCutScene& s = startSalon();
    pick(HairCutScene::HairOil);
    const SalonPet& row = rowOf(pet());
    play.audio().clearCalls();
    const snug::Vec2 at = onStrand(root(5));
    play.press(at);
    play.moveTo(at);
    EXPECT_EQ(s.star()->position(), at);
    // Right after the move: the cat's face shows its plain picture, the dog's is left alone.
    if (pet() == Pet::Cat) {
        EXPECT_EQ(s.face()->textureName(), "cat_face_ipad.png");
    } else {
        EXPECT_EQ(s.face()->textureName(), row.normal.frame1);
    }
    play.moveTo(at + snug::Vec2(2, 0));
    play.release();
    EXPECT_NE(s.star()->position(), at + snug::Vec2(2, 0));
    // The design is 1024 units wide, so after the release the star waits beyond the right edge,
    // out of sight.
    EXPECT_GT(s.star()->position().x, 1024.0f);

    play.press(at);
    play.moveTo(at);
    play.release();
    // The first touch has two moves and the second has one. The happy sound comes once per touch
    // and the oil sound once per move, which makes 1 + 2 and then 1 + 1, five sounds in all.
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{row.happy.sound, "DressUpBtn.mp3", "DressUpBtn.mp3",
                                                         row.happy.sound, "DressUpBtn.mp3"}));
    EXPECT_TRUE(eachPlayFollowsStopAll());
    EXPECT_EQ(s.effectInSlot(HairCutScene::OilSound), play.audio().callsOf("playEffect").back().id);
}

TEST_P(Tools, AReactionKeepsRunningAfterTheTouchEnds) {
    HairCutScene& s = startSalon();
    pick(HairCutScene::Roller);
    strokeAt(onStrand(root(3)));
    // The finger is already up by now, so a happy picture and a running action show that the
    // release did not cut the reaction short.
    play.wait(0.1);
    EXPECT_EQ(s.face()->textureName(), rowOf(pet()).happy.frame1);
    EXPECT_EQ(s.face()->runningActionCount(), 1u);
}

TEST_P(Tools, RollerCurlsOnlyTheLongStrandsUnderTheFinger) {
    HairCutScene& s = startSalon();
    pick(HairCutScene::Roller);
    play.audio().clearCalls();
    strokeAt(onStrand(root(0)));
    // Both pets use the same strand pictures, which is why the cat_ names are expected for the dog
    // too.
    EXPECT_EQ(lock(0).textureName(), "cat_CurltHair_ipad.png");
    EXPECT_EQ(s.workingStyle()[0], 1);
    // Curling changes the long strand's picture only; the short one at the same root keeps its
    // own.
    EXPECT_EQ(stub(0).textureName(), "cat_shorthair_ipad.png");
    EXPECT_EQ(lock(40).textureName(), "cat_hair_ipad.png");
    EXPECT_EQ(s.workingStyle()[40], 0);
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{rowOf(pet()).happy.sound, "CSC.m4a"}));
    EXPECT_EQ(s.effectInSlot(HairCutScene::CurlSound), play.audio().callsOf("playEffect").back().id);
}

TEST_P(Tools, StraightenerUncurlsAndStaysUsableWhereverItsIconWent) {
    KeptHair& kept = petState(pet()).hair;
    resetKeptHair(pet(), {1, 1});
    // The kept hair is filled in before startSalon(), because the scene takes its strands from it
    // while it is built. Every strand starts curly, so strand 40 can show that the tool leaves the
    // others alone.
    kept.style.fill(kCurlyStyle);
    kept.colour[0] = 9;
    kept.flag = 1;
    HairCutScene& s = startSalon();
    // Confirms that the kept style and colour reached the strand; otherwise the straight picture
    // below would prove nothing.
    ASSERT_EQ(lock(0).textureName(), "Character_CurlyHair9_ipad.png");
    pick(HairCutScene::Straightener);
    strokeAt(onStrand(root(0)));
    // The picture follows from style and colour together: colour 9 curly is Character_CurlyHair9,
    // colour 9 straight is Character_Hair9. Uncurling must change the style and leave the colour
    // at 9.
    EXPECT_EQ(lock(0).textureName(), "Character_Hair9_ipad.png");
    EXPECT_EQ(stub(0).textureName(), "Short_Hair9_ipad.png");
    EXPECT_EQ(s.workingStyle()[0], 0);
    EXPECT_EQ(s.workingColour()[0], 9);
    EXPECT_EQ(lock(40).textureName(), "cat_CurltHair_ipad.png");
}

TEST_P(Tools, DyeingRecoloursLongAndShortStrandsAndKeepsTheCurl) {
    HairCutScene& s = startSalon();
    pick(HairCutScene::Roller);
    // Strand 0 is curled before it is dyed and strand 57 is not, so the two show the dye on both
    // styles.
    strokeAt(onStrand(root(0)));
    pickColour(11);
    // Cleared after both picks and the curling stroke, so that only the two dye strokes are
    // counted.
    play.audio().clearCalls();
    strokeAt(onStrand(root(0)));
    strokeAt(onStrand(root(57)));
    EXPECT_EQ(lock(0).textureName(), "Character_CurlyHair11_ipad.png");
    EXPECT_EQ(stub(0).textureName(), "Short_Hair11_ipad.png");
    EXPECT_EQ(lock(57).textureName(), "Character_Hair11_ipad.png");
    EXPECT_EQ(stub(57).textureName(), "Short_Hair11_ipad.png");
    EXPECT_EQ(s.workingColour()[0], 11);
    EXPECT_EQ(s.workingStyle()[0], 1);
    EXPECT_EQ(s.workingColour()[40], 0);
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{rowOf(pet()).happy.sound, "sprey.m4a",
                                                         rowOf(pet()).happy.sound, "sprey.m4a"}));
}

TEST_P(Tools, WithNothingSelectedAMoveDoesNothingButLog) {
    HairCutScene& s = startSalon();
    pick(HairCutScene::Scissors);
    // Selecting then clearing every flag the way a pick does, without picking anything new.
    s.Reset_Flag();
    play.audio().clearCalls();
    play.log().clear();
    strokeAt(onStrand(root(0)));
    EXPECT_TRUE(play.audio().callsOf("playEffect").empty());
    EXPECT_EQ(lock(0).scaleY(), 1.0f);
    // The stroke is one press and one move. The dog logs both and the cat logs only the move,
    // hence two lines against one.
    EXPECT_EQ(play.log().lines().size(), pet() == Pet::Dog ? 2u : 1u);
}

TEST_P(Tools, TouchLogLinesDifferPerPet) {
    startSalon();
    play.log().clear();
    play.press({374, 396});
    play.moveTo({380.5f, 396});
    play.release();
    // Picking the roller is itself a touch, so the dog logs a Began line at the icon, (86, 154).
    // The cat logs no presses and shows no trace of it.
    pick(HairCutScene::Roller);
    play.press({374, 396});
    play.moveTo({374, 400});
    play.release();
    const auto lines = play.log().lines();
    std::vector<std::string> touchLines;
    for (const std::string& line : lines) {
        // Keeps only the touch lines, so other messages logged on the way do not matter.
        if (line.starts_with("Began") || line.starts_with("Moved")) {
            touchLines.push_back(line);
        }
    }
    if (pet() == Pet::Dog) {
        EXPECT_EQ(touchLines, (std::vector<std::string>{
                                  "Began --->  X : 374.000000  Y : 396.000000",
                                  "Moved --->  X : 380.500000  Y : 396.000000",
                                  "Began --->  X : 86.000000  Y : 154.000000",
                                  "Began --->  X : 374.000000  Y : 396.000000",
                                  "Moved --->  X : 374.000000  Y : 400.000000",
                              }));
    } else {
        // The cat's lines end in an extra number, which is 0 in the first touch with the comb and
        // 1 once the roller is picked.
        EXPECT_EQ(touchLines, (std::vector<std::string>{
                                  "Moved --->  X : 380.500000  Y : 396.000000, 0",
                                  "Moved --->  X : 374.000000  Y : 400.000000, 1",
                              }));
    }
}

} // namespace
