// The tools played with a finger: shower and valve, shampoo and foam, towel, tissue, and the log lines.

#include "engine/director.hpp"
#include "tests/game/bath/bath_play.hpp"

#include <string>
#include <vector>

namespace {

using snug::Vec2;

// Each test runs once per pet in the INSTANTIATE line. BathPlay supplies the scene (`bath`), the
// finger (`play`) and the renderer records (`spy`). The foam, towel and tissue fixtures derive
// from this class, and each needs its own INSTANTIATE line, because gtest binds the parameter
// values to the suite name.
class BathToolsTest : public ::testing::TestWithParam<PetCase>, public BathPlay {
protected:
    // A derived SetUp calls this one first, because its own steps already tap on `bath`.
    void SetUp() override { start(GetParam()); }
    // The pet's row of expected pictures, sounds and places, which lets one test body serve both
    // pets.
    const BathPet& pet() const { return bathRow(GetParam().pet); }

    // Tells whether a sound is still running now, where cuesPlayed() counts starts. A sound that
    // was started and then stopped gives false here and still counts there.
    [[nodiscard]] bool effectPlaying(const std::string& name) {
        for (const auto& [id, effect] : play.audio().playingEffects()) {
            if (effect.name == name) {
                return true;
            }
        }
        return false;
    }
    // Counts the starts recorded since the last clearCalls(), so a test clears the calls just
    // before the step whose cues it wants to count.
    [[nodiscard]] std::size_t cuesPlayed(const std::string& name) {
        std::size_t count = 0;
        for (const auto& call : play.audio().callsOf("playEffect")) {
            count += call.name == name ? 1 : 0;
        }
        return count;
    }

    // The shampoo bottle picked, slid in, dragged onto the hair and left there (state 2).
    void bottleOnTheHair() {
        tapButton(bath->toolItem(BathScene::Tool::Shampoo));
        // The slide-in is over after this wait, and the bottle stands at its work point.
        play.wait(0.6);
        // The press need not hit the bottle: the first move brings it under the finger and takes
        // the state from 1 to 2.
        play.press(openFloor());
        play.moveTo(onTheHair());
        play.release();
        // A failed ASSERT in a helper leaves the helper only, so a calling test still runs its
        // next lines.
        ASSERT_EQ(bath->shampoo().shampooState, 2);
    }
    // A tap on the bottle lying on the hair: arms it at the press, squeezes it at the release.
    void squeeze() {
        // Needs state 2 on entry. From state 1 this press would not arm the bottle, and the ASSERT
        // below would fail.
        play.press(onTheHair());
        ASSERT_EQ(bath->shampoo().shampooState, 3);
        play.release();
        play.wait(0.7); // the tilt and the drop have played
    }
    // The next squeeze needs a drag first: the bottle jumps under the finger.
    void dragAndSqueeze() {
        // A squeeze leaves state 1, and the move here makes it 2 again. The whole walk is 1, 2
        // (move), 3 (press in squeeze()), then 1 after the release, or 0 when it was the third
        // squeeze.
        play.press(onTheHair());
        play.moveTo(onTheHair());
        play.release();
        squeeze();
    }
};

INSTANTIATE_TEST_SUITE_P(Pets, BathToolsTest, ::testing::Values(kDog, kCat), petCaseName);

// --- shower --------------------------------------------------------------------------------------

TEST_P(BathToolsTest, TheShowerRunsItsWaterLoopWithItsSoundAndWetsTheHair) {
    tapButton(bath->toolItem(BathScene::Tool::Shower));
    EXPECT_EQ(bath->shower().showerOn, 1);
    EXPECT_TRUE(bath->shower().showerSprite->isVisible());
    // Both pets use this one hair picture, so the name begins with "Cat_" in the dog's run too.
    EXPECT_EQ(bath->context().hairSprite->textureName(), "Cat_Wet_Hair_bath_ipad.png");
    // The loop must be the last sound started by the tap; a cue started after it would fail the
    // name check below.
    const auto plays = play.audio().callsOf("playEffect");
    ASSERT_FALSE(plays.empty());
    EXPECT_EQ(plays.back().name, "Shower.m4a");
    EXPECT_TRUE(plays.back().loop);
    EXPECT_TRUE(effectPlaying("Shower.m4a"));
    play.wait(0.6);
    // Half a turn means open. The turn is finished within the 0.6 s wait.
    EXPECT_FLOAT_EQ(bath->shower().valveSprite->rotation(), 180);

    // A lifted finger leaves the water running.
    play.tap(openFloor());
    EXPECT_TRUE(effectPlaying("Shower.m4a"));
}

TEST_P(BathToolsTest, TheWaterLoopShowsIts35PicturesInOrderFromTheBuildOn) {
    // Each picture lasts 0.1 s, so reads at 0.05, 0.15, 0.25 and so on fall in the middle of a
    // picture, and a small timing error cannot pick its neighbour. The shower is never turned on
    // here: the loop runs while the water is off.
    play.wait(0.05); // half way through the first picture, clear of the frame changes
    // One step more than there are pictures: step 36 expects picture 1 again, which proves that
    // the loop wraps.
    for (int i = 1; i <= 36; ++i) {
        const int picture = i <= 35 ? i : 1;
        ASSERT_EQ(bath->shower().showerSprite->textureName(),
                  "Shower_Animation" + std::to_string(picture) + "_ipad.png")
            << i;
        play.wait(0.1);
    }
}

TEST_P(BathToolsTest, TheValveTogglesTheShowerLikeItsButton) {
    play.tap(centreOf(*bath->shower().valveSprite));
    EXPECT_EQ(bath->shower().showerOn, 1);
    EXPECT_EQ(bath->toolItem(BathScene::Tool::Shower)->position(), (Vec2{-480, 150}));
    for (snug::Sprite* foam : bath->context().foamSprites) {
        // Set by hand so that the zero expected below is a real change, since unrubbed patches are
        // at 0 anyway.
        foam->setOpacity(90);
    }
    play.wait(0.6);
    // Drops the cues of turning the water on, so the sad cue counted below can only come from
    // turning it off.
    play.audio().clearCalls();
    play.tap(centreOf(*bath->shower().valveSprite));
    EXPECT_EQ(bath->shower().showerOn, 0);
    EXPECT_FALSE(bath->shower().showerSprite->isVisible());
    EXPECT_FALSE(effectPlaying("Shower.m4a"));
    for (snug::Sprite* foam : bath->context().foamSprites) {
        EXPECT_EQ(foam->opacity(), 0);
    }
    EXPECT_EQ(cuesPlayed(pet().sadSound), 1u) << "the water off makes the pet sad";
    play.wait(0.6);
    // A tolerance is used because the angle comes back to 0 through float steps, and a relative
    // comparison has almost no slack around zero.
    EXPECT_NEAR(bath->shower().valveSprite->rotation(), 0, 1e-3);
    play.frames(1);
    EXPECT_EQ(bath->context().petSprite->textureName(), pet().sad1);
}

TEST_P(BathToolsTest, WaterOnShowsTheSadPictureOnlyUntilTheRunningLoopsNextFrame) {
    // Water on sets the sad picture directly and leaves the normal loop running. At about 0.5 s
    // the pet shows sad2, and by about 1.1 s the loop's next frame has replaced it with normal1.
    play.wait(0.5); // the normal loop is half way through its first picture
    tapButton(bath->toolItem(BathScene::Tool::Shower));
    EXPECT_EQ(bath->context().petSprite->textureName(), pet().sad2);
    play.wait(0.6);
    EXPECT_EQ(bath->context().petSprite->textureName(), pet().normal1);
}

TEST_P(BathToolsTest, AnotherToolTurnsTheWaterOffWithoutMoodAndClearsTheFoam) {
    // The end state is the same as after closing the valve: no water, no loop sound, no foam,
    // valve turned back. The difference is the mood, as no sad cue is played on this path.
    tapButton(bath->toolItem(BathScene::Tool::Shower));
    play.wait(0.6);
    for (snug::Sprite* foam : bath->context().foamSprites) {
        foam->setOpacity(200);
    }
    // Cleared after the shower tap, so the zero below speaks for the towel pick alone.
    play.audio().clearCalls();
    tapButton(bath->toolItem(BathScene::Tool::Towel));
    EXPECT_EQ(bath->shower().showerOn, 0);
    EXPECT_FALSE(bath->shower().showerSprite->isVisible());
    EXPECT_FALSE(effectPlaying("Shower.m4a"));
    EXPECT_EQ(cuesPlayed(pet().sadSound), 0u);
    for (snug::Sprite* foam : bath->context().foamSprites) {
        EXPECT_EQ(foam->opacity(), 0);
    }
    play.wait(0.6);
    EXPECT_NEAR(bath->shower().valveSprite->rotation(), 0, 1e-3);
}

// --- shampoo -------------------------------------------------------------------------------------

TEST_P(BathToolsTest, ShampooStatesFollowDragArmAndSqueeze) {
    // The states walked here are 1 for picked, 2 for dragged, 3 for armed by a press on the
    // bottle, and 1 again once the release has squeezed. State 0 comes only with the third
    // squeeze, which has its own test.
    tapButton(bath->toolItem(BathScene::Tool::Shampoo));
    EXPECT_EQ(bath->shampoo().shampooState, 1);
    play.wait(0.6);
    EXPECT_EQ(bath->shampoo().bottleSprite->position(), (Vec2{150, 334}));

    play.press(openFloor());
    EXPECT_EQ(bath->shampoo().shampooState, 1) << "a press alone is no drag";
    const Vec2 somewhere{400, 200};
    play.moveTo(somewhere);
    EXPECT_EQ(bath->shampoo().shampooState, 2);
    EXPECT_EQ(bath->shampoo().bottleSprite->position(), somewhere) << "the bottle jumps under the finger";
    play.moveTo(onTheHair());
    play.release();
    // Lifting the finger keeps state 2, and the next press needs that state to arm the bottle.
    EXPECT_EQ(bath->shampoo().shampooState, 2);

    // Armed at the press; a move while armed leaves the bottle where it lies.
    play.press(onTheHair());
    EXPECT_EQ(bath->shampoo().shampooState, 3);
    play.moveTo({300, 150});
    EXPECT_EQ(bath->shampoo().shampooState, 3);
    EXPECT_EQ(bath->shampoo().bottleSprite->position(), onTheHair());
    play.audio().clearCalls();
    play.release();
    EXPECT_EQ(bath->shampoo().shampooState, 1);
    // The count starts at 1, not 0, so the first squeeze makes it 2 and the third is the one that
    // finds it at 3.
    EXPECT_EQ(bath->shampoo().squeezeCount, 2);
    EXPECT_EQ(bath->shampoo().handRubOn, 0);
    EXPECT_EQ(cuesPlayed("BtnpressSound.mp3"), 1u);
    // The id kept in the context must be that of the sound just started, here the last call
    // recorded.
    EXPECT_EQ(bath->context().buttonSoundId, play.audio().callsOf("playEffect").back().id);

    // The bottle tilts and the drop falls from beside its neck.
    const Vec2 at = bath->shampoo().bottleSprite->position();
    // Read in the middle of the tilt, when the angle is clearly away from zero. The longer wait
    // below covers the way back and the drop's fall.
    play.wait(0.15);
    EXPECT_GT(bath->shampoo().bottleSprite->rotation(), 5);
    play.wait(0.8);
    EXPECT_NEAR(bath->shampoo().bottleSprite->rotation(), 0, 1e-3);
    EXPECT_EQ(bath->shampoo().bottleSprite->position(), at) << "not the third squeeze: the bottle stays";
    // The drop's final place is relative to the bottle, 74 to the right and 20 up, so it follows
    // wherever the bottle was left.
    EXPECT_EQ(bath->shampoo().dropSprite->position(), (Vec2{at.x + 74, at.y + 20}));
    // The drop ends shrunk to almost nothing, which hides it without a visibility change.
    EXPECT_LT(bath->shampoo().dropSprite->scaleX(), 0.001f);
}

TEST_P(BathToolsTest, ATapRightAfterASqueezeDoesNotSqueezeAgain) {
    bottleOnTheHair();
    squeeze();
    ASSERT_EQ(bath->shampoo().squeezeCount, 2);
    play.audio().clearCalls();
    // The squeeze left state 1, and a tap has no move to bring it to 2. The press therefore arms
    // nothing, and the release finds no state 3 to squeeze from.
    play.tap(onTheHair());
    EXPECT_EQ(bath->shampoo().shampooState, 1);
    EXPECT_EQ(bath->shampoo().squeezeCount, 2);
    EXPECT_EQ(cuesPlayed("BtnpressSound.mp3"), 0u);
}

TEST_P(BathToolsTest, ArmedBottleLiftedOffTheHairStaysArmed) {
    bottleOnTheHair();
    play.press(onTheHair());
    ASSERT_EQ(bath->shampoo().shampooState, 3);
    // Only the bottle is moved, not the finger, so it is the bottle's place that holds the squeeze
    // back at the release.
    bath->shampoo().bottleSprite->setPosition(900, 100); // the bottle lies elsewhere when the finger lifts
    play.release();
    EXPECT_EQ(bath->shampoo().shampooState, 3);
    // Still the starting value, as no squeeze was counted.
    EXPECT_EQ(bath->shampoo().squeezeCount, 1);
}

TEST_P(BathToolsTest, TheThirdSqueezeSendsTheBottleAwayAndBringsTheHand) {
    // The count goes 1, 2, 3 over the first two squeezes. The third finds 3, puts it back to 1 and
    // hands over to the rubbing hand with handRubOn.
    bottleOnTheHair();
    squeeze();
    dragAndSqueeze();
    ASSERT_EQ(bath->shampoo().squeezeCount, 3);
    dragAndSqueeze();
    EXPECT_EQ(bath->shampoo().shampooState, 0);
    EXPECT_EQ(bath->shampoo().handRubOn, 1);
    EXPECT_EQ(bath->shampoo().squeezeCount, 1);
    // Set by the third squeeze and used up by the hand's first growing touch on the foam, which
    // plays the blow once.
    EXPECT_TRUE(bath->shampoo().blowPending);
    EXPECT_EQ(bath->shampoo().handSprite->position(), (Vec2{604, 675}));
    play.wait(3.1);
    // The far point where a tool is parked when it is done; the towel goes to the same place after
    // drying.
    EXPECT_EQ(bath->shampoo().bottleSprite->position(), (Vec2{10000, 10000}));
}

TEST_P(BathToolsTest, SqueezesCarryOverAPickOfAnotherTool) {
    bottleOnTheHair();
    squeeze();
    dragAndSqueeze();
    tapButton(bath->toolItem(BathScene::Tool::Towel));
    // Two squeezes have taken the count from 1 to 3, and the towel pick does not reset it.
    EXPECT_EQ(bath->shampoo().squeezeCount, 3);
    bottleOnTheHair();
    // No extra drag is needed: bottleOnTheHair() has just left state 2.
    squeeze();
    EXPECT_EQ(bath->shampoo().handRubOn, 1) << "the squeeze after the return is the third";
    EXPECT_EQ(bath->shampoo().squeezeCount, 1);
}

// The hand rubbing the foam: after the third squeeze, moves over a patch grow it, one step a move.
class BathFoamTest : public BathToolsTest {
protected:
    void SetUp() override {
        BathToolsTest::SetUp();
        bottleOnTheHair();
        // The first squeeze follows straight from state 2; the later two need the drag.
        squeeze();
        dragAndSqueeze();
        dragAndSqueeze();
        // If this fails, gtest skips the test body, so the foam tests never run without the hand.
        ASSERT_EQ(bath->shampoo().handRubOn, 1);
    }
    // The patches the hand, centred on `at`, meets.
    [[nodiscard]] std::vector<bool> patchesMet(Vec2 at) {
        // The hand itself is moved, and stays there. The tests then drag the finger to the same
        // `at`, so the list describes the patches their moves will rub.
        bath->shampoo().handSprite->setPosition(at);
        std::vector<bool> met;
        for (snug::Sprite* foam : bath->context().foamSprites) {
            // Contact is an overlap of bounding boxes, so one hand position can meet several
            // patches at once.
            met.push_back(bath->shampoo().handSprite->boundingBox().intersectsRect(foam->boundingBox()));
        }
        return met;
    }
};

INSTANTIATE_TEST_SUITE_P(Pets, BathFoamTest, ::testing::Values(kDog, kCat), petCaseName);

TEST_P(BathFoamTest, RubbingGrowsOnlyThePatchesUnderTheHandAndBlowsOnceAtTheFirstTouch) {
    const Vec2 at = centreOf(*bath->context().foamSprites[0]);
    const std::vector<bool> met = patchesMet(at);
    // These two checks guard the setup: without a patch and the pet under the hand, the moves
    // below could grow nothing and start no blow.
    ASSERT_TRUE(met[0]);
    ASSERT_TRUE(
        bath->shampoo().handSprite->boundingBox().intersectsRect(bath->context().petSprite->boundingBox()));

    play.audio().clearCalls();
    play.press(at);
    // More moves than the 255 a patch needs, so the surplus shows that opacity stops at 255. Moves
    // to an unchanged point still count as moves.
    for (int i = 0; i < 300; ++i) {
        play.moveTo(at);
    }
    // 300 moves give one cue, because the first touch clears blowPending.
    EXPECT_EQ(cuesPlayed(pet().blowSound), 1u);
    EXPECT_FALSE(bath->shampoo().blowPending);
    for (std::size_t i = 0; i < met.size(); ++i) {
        EXPECT_EQ(bath->context().foamSprites[i]->opacity(), met[i] ? 255 : 0) << i;
    }
    play.release();
    play.frames(1);
    EXPECT_EQ(bath->context().petSprite->textureName(), pet().blow[0]);
}

TEST_P(BathFoamTest, APatchTakes255MovesToBeOpaque) {
    const Vec2 at = centreOf(*bath->context().foamSprites[0]);
    play.press(at);
    // 254 moves give exactly 254, which also shows that the press adds no step of its own.
    // Otherwise the patch would already be full here.
    for (int i = 0; i < 254; ++i) {
        play.moveTo(at);
    }
    EXPECT_EQ(bath->context().foamSprites[0]->opacity(), 254);
    play.moveTo(at);
    EXPECT_EQ(bath->context().foamSprites[0]->opacity(), 255);
}

TEST_P(BathFoamTest, NoBlowWhenEveryPatchWasFullBeforeTheHandReachedThePet) {
    for (snug::Sprite* foam : bath->context().foamSprites) {
        // With every patch full there is nothing left to grow. The hand then lies on the pet
        // without a blow, and blowPending keeps waiting.
        foam->setOpacity(255);
    }
    play.audio().clearCalls();
    play.press(centreOf(*bath->context().petSprite));
    play.moveTo(centreOf(*bath->context().petSprite));
    EXPECT_EQ(cuesPlayed(pet().blowSound), 0u);
    EXPECT_TRUE(bath->shampoo().blowPending);
}

TEST_P(BathFoamTest, AMoodSoundStartedDuringADragStopsWhenTheFingerLifts) {
    const Vec2 at = centreOf(*bath->context().foamSprites[0]);
    play.press(at);
    play.moveTo(at);
    // Checked before the lift, since a sound that never started would also pass the last line. The
    // shower's loop behaves differently and goes on after a lift.
    ASSERT_TRUE(effectPlaying(pet().blowSound));
    play.release();
    EXPECT_FALSE(effectPlaying(pet().blowSound));
}

// --- towel ---------------------------------------------------------------------------------------

class BathTowelTest : public BathToolsTest {
protected:
    void SetUp() override {
        BathToolsTest::SetUp();
        pickTowel();
        // Below the hair, still on the pet: rubs count but never dry.
        const snug::Rect hair = bath->context().hairSprite->boundingBox();
        const float halfTowel = bath->towel().towelSprite->contentSize().height / 2;
        // Puts the towel's top edge 5 units below the hair. With the hair's lower edge at 300 and
        // a towel 100 high, y is 300 - 50 - 5 = 245 and the top edge lies at 295.
        onPetOnly = {bath->context().petSprite->position().x, hair.minY() - halfTowel - 5};
        bath->towel().towelSprite->setPosition(onPetOnly);
        // Both conditions are checked with the real boxes, because the pets differ in size and
        // place, and the count tests rest on them.
        ASSERT_FALSE(bath->towel().towelSprite->boundingBox().intersectsRect(hair));
        ASSERT_TRUE(bath->towel().towelSprite->boundingBox().intersectsRect(
            bath->context().petSprite->boundingBox()));
    }
    void pickTowel() {
        tapButton(bath->toolItem(BathScene::Tool::Towel));
        // Lets the slide to the work point finish, so that it no longer moves the towel during a
        // rub.
        play.wait(0.6);
    }
    // Adds exactly `moves` to the count: one for each move event, none for the press or the
    // release.
    void rub(int moves) {
        play.press(onPetOnly);
        for (int i = 0; i < moves; ++i) {
            play.moveTo(onPetOnly);
        }
        play.release();
    }
    Vec2 onPetOnly;
};

INSTANTIATE_TEST_SUITE_P(Pets, BathTowelTest, ::testing::Values(kDog, kCat), petCaseName);

TEST_P(BathTowelTest, TheTowelSlidesToItsWorkPointAndCountsRubsOnThePet) {
    EXPECT_EQ(bath->towel().towelOn, 1);
    EXPECT_TRUE(bath->towel().happyPending);
    // SetUp has laid the towel elsewhere by hand, so it is picked again to see the slide end at
    // the pet's own work point.
    bath->Towel_Action();
    play.wait(0.6);
    EXPECT_EQ(bath->towel().towelSprite->position(), pet().towelWork);
    rub(7);
    EXPECT_EQ(bath->towel().towelRubCount, 7);
    play.press({900, 80});
    play.moveTo({900, 80}); // off the pet
    play.release();
    EXPECT_EQ(bath->towel().towelRubCount, 7);
}

TEST_P(BathTowelTest, MoreThan200RubsThenTheHairDriesThePetAndMakesItHappy) {
    // Wets the hair first, so that the dry picture at the end is a real change. This pick also
    // replaces the towel, which is why it is picked again.
    tapButton(bath->toolItem(BathScene::Tool::Shower));
    ASSERT_EQ(bath->context().hairSprite->textureName(), "Cat_Wet_Hair_bath_ipad.png");
    pickTowel();
    rub(150);
    // The count lives on through a change of tool: 150 rubs before the tissue and 50 after it make
    // 200.
    tapButton(bath->toolItem(BathScene::Tool::Tissue));
    pickTowel();
    rub(50);
    ASSERT_EQ(bath->towel().towelRubCount, 200);
    play.press(onTheHair());
    // The count is compared before it is raised. This move finds 200, which is not above 200, and
    // leaves 201; the next one finds 201 and dries the pet.
    play.moveTo(onTheHair());
    EXPECT_EQ(bath->towel().towelOn, 1) << "200 is not enough";
    EXPECT_EQ(bath->towel().towelRubCount, 201) << "on the hair the towel lies on the pet too";
    play.audio().clearCalls();
    // Drying also retakes the wash layer's snapshot, seen below as exactly one more clear.
    const int snapshots = spy.clears(washHandle());
    play.moveTo(onTheHair());
    EXPECT_EQ(bath->towel().towelOn, 0);
    EXPECT_EQ(bath->towel().towelRubCount, 0);
    EXPECT_EQ(bath->towel().towelSprite->position(), (Vec2{10000, 10000}));
    EXPECT_EQ(bath->context().hairSprite->textureName(), "Cat_Dry_Hair_bath_ipad.png");
    EXPECT_EQ(spy.clears(washHandle()), snapshots + 1);
    // Set when the towel was picked and used up by the drying.
    EXPECT_FALSE(bath->towel().happyPending);
    EXPECT_EQ(cuesPlayed(pet().happySound), 1u);
    play.release();
    play.frames(1);
    EXPECT_EQ(bath->context().petSprite->textureName(), pet().happy1);
}

TEST_P(BathTowelTest, ACountFarAbove200DoesNothingOffTheHair) {
    // Written directly to save thousands of moves. However high it is, the count does nothing
    // until the towel meets the hair.
    bath->towel().towelRubCount = 5000;
    rub(3);
    EXPECT_EQ(bath->towel().towelOn, 1);
    EXPECT_EQ(bath->towel().towelRubCount, 5003);
}

// --- tissue --------------------------------------------------------------------------------------

class BathTissueTest : public BathToolsTest {
protected:
    // A point where the tissue, centred there, meets the nose drop.
    [[nodiscard]] Vec2 onTheDrop() const { return bath->tissue().noseDropSprite->position(); }
};

INSTANTIATE_TEST_SUITE_P(Pets, BathTissueTest, ::testing::Values(kDog, kCat), petCaseName);

TEST_P(BathTissueTest, TheNoseRunsAndTheWipeTakes84MovesThenEndsAtThe85th) {
    play.audio().clearCalls();
    tapButton(bath->toolItem(BathScene::Tool::Tissue));
    EXPECT_EQ(bath->tissue().tissueOn, 1);
    EXPECT_EQ(cuesPlayed(pet().sadSound), 1u);
    // Covers both the tissue's slide and the growth of the drop to its full scale of 0.25.
    play.wait(1.1);
    EXPECT_EQ(bath->tissue().tissueSprite->position(), (Vec2{875, 250}));
    EXPECT_FLOAT_EQ(bath->tissue().noseDropSprite->scaleX(), 0.25f);
    EXPECT_EQ(bath->tissue().noseDropSprite->position(), pet().noseDropSlide);

    play.press(onTheDrop());
    // The drop loses 0.003 a move. After 83 moves about 0.001 is left, the 84th takes it to about
    // -0.002, and the 85th finds it below zero, sets it to 0 and ends the wipe.
    float expected = 0.25f;
    for (int i = 0; i < 84; ++i) {
        play.moveTo(onTheDrop());
        // Subtracts in double and rounds to float at every step, as the exact comparison below
        // needs. A single 0.25 - n * 0.003 would round differently and miss the last bits.
        expected = static_cast<float>(static_cast<double>(expected) - 0.003);
        ASSERT_EQ(bath->tissue().noseDropSprite->scaleX(), expected) << i;
    }
    EXPECT_LT(bath->tissue().noseDropSprite->scaleX(), 0.0f);
    EXPECT_EQ(bath->tissue().tissueOn, 1);
    play.audio().clearCalls();
    play.moveTo(onTheDrop());
    EXPECT_EQ(bath->tissue().noseDropSprite->scaleX(), 0.0f);
    EXPECT_EQ(bath->tissue().tissueOn, 0);
    // The tissue is back at rest within the move itself, while the drop and the pet's picture are
    // read two frames later.
    EXPECT_EQ(bath->tissue().tissueSprite->position(), pet().tissueRest);
    EXPECT_EQ(cuesPlayed(pet().normalSound), 1u);
    play.release();
    play.frames(2);
    EXPECT_EQ(bath->tissue().noseDropSprite->position(), pet().noseDropRest);
    EXPECT_EQ(bath->context().petSprite->textureName(), pet().normal2);
}

TEST_P(BathTissueTest, ADropOfScaleExactlyZeroIsLeftAlone) {
    tapButton(bath->toolItem(BathScene::Tool::Tissue));
    // Ends the drop's growth, which would otherwise write over the scale set on the next line.
    bath->tissue().noseDropSprite->stopAllActions();
    // A wipe shrinks a drop above zero and ends on one below zero; exactly zero is neither, so the
    // tissue stays on. The normal wipe steps over zero, from about 0.001 to about -0.002.
    bath->tissue().noseDropSprite->setScale(0);
    play.press(onTheDrop());
    play.moveTo(onTheDrop());
    EXPECT_EQ(bath->tissue().tissueOn, 1);
    EXPECT_EQ(bath->tissue().noseDropSprite->scaleX(), 0.0f);
}

// --- two fingers on the buttons ------------------------------------------------------------------

// A finger that lands on the shower button while another holds shampoo is the menu's: it paints no
// cream, reaches none of the bath's handlers, and the held button still answers its own finger.
TEST_P(BathToolsTest, ASecondFingerOnAButtonNeverReachesTheBath) {
    tapButton(bath->toolItem(BathScene::Tool::Cream1));
    ASSERT_TRUE(bath->creamPaintOn());
    // Taken after the pick's snapshots, so any stamp made by the second finger would raise it.
    const std::size_t washDraws = washPictures().size();
    play.log().clear();
    play.press(buttonPoint(*bath->toolItem(BathScene::Tool::Shampoo)), 0);
    play.press(buttonPoint(*bath->toolItem(BathScene::Tool::Shower)), 1);
    // Crosses the hair in cream mode, where a finger of the bath's own would stamp. The finger
    // then returns to the button, so that even a release on it must do nothing.
    play.drag(onTheHair(), 10, 1);
    play.drag(buttonPoint(*bath->toolItem(BathScene::Tool::Shower)), 10, 1);
    play.release(buttonPoint(*bath->toolItem(BathScene::Tool::Shower)), 1);
    EXPECT_EQ(washPictures().size(), washDraws) << "no stamp on the wash layer";
    EXPECT_EQ(bath->shower().showerOn, 0) << "the held shampoo button keeps the menu's one tracked finger";
    for (const std::string& line : play.log().lines()) {
        // rfind with position 0 matches only at the start of the line. All three words are checked
        // for both pets, because one pet logs Began and Moved and the other logs Ended.
        EXPECT_NE(line.rfind("Began", 0), 0u) << line;
        EXPECT_NE(line.rfind("Moved", 0), 0u) << line;
        EXPECT_NE(line.rfind("Ended", 0), 0u) << line;
    }
    // The pick happens at this release, not at the press, so cream mode lasted through the whole
    // second-finger drag.
    play.release(buttonPoint(*bath->toolItem(BathScene::Tool::Shampoo)), 0);
    play.frames(1);
    EXPECT_FALSE(bath->creamPaintOn()) << "the shampoo was picked by its own finger";
}

// --- log lines -----------------------------------------------------------------------------------

TEST_P(BathToolsTest, TheDogLogsBeganAndMovedTheCatLogsEnded) {
    const bool dog = GetParam().pet == Pet::Dog;
    play.log().clear();
    // Halves and quarters are exact in a float, so the six printed decimals are exact too.
    play.press({400.5f, 200.25f});
    play.moveTo({410, 210});
    play.release({420, 220});
    // Comparing with `dog` checks both sides: the line must be there for one pet and absent for
    // the other.
    EXPECT_EQ(play.log().contains("Began --->  X : 400.500000  Y : 200.250000"), dog);
    EXPECT_EQ(play.log().contains("Moved --->  X : 410.000000  Y : 210.000000"), dog);
    EXPECT_EQ(play.log().contains("Ended --->  X : 420.000000  Y : 220.000000"), !dog);
}

} // namespace
