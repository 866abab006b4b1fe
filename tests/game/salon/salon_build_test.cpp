// What the salon shows and sounds like right after it is built, for each pet.

#include "engine/layer.hpp"
#include "engine/menu.hpp"
#include "game/salon/salon_pets.hpp"
#include "tests/game/salon/salon_fixture.hpp"
#include "tests/game/screen_hits.hpp"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using Build = SalonPets;
// Each test below runs twice, once per pet. The fixture takes the pet from the parameter,
// startSalon() uses it to choose the dog's or the cat's scene, and pet() then chooses the expected
// values wherever the two salons differ. What a test wants to influence, such as the sound switch
// or the kept hair, it must set before startSalon(), because the checks look at what the build
// made of it.
INSTANTIATE_TEST_SUITE_P(Salon, Build, ::testing::Values(kDog, kCat), petCaseName);

// Looks at the node's position alone, not its picture, so a sprite that is partly visible past an
// edge counts as off screen. The edges belong to the screen: x = 1024 is on, x = 1025 is off.
bool onScreen(const snug::Node& node) {
    const snug::Vec2 p = node.position();
    return p.x >= 0 && p.x <= 1024 && p.y >= 0 && p.y <= 768;
}

TEST_P(Build, OpensWithTheCombBouncingNothingElseSelectedAndTheNormalFace) {
    HairCutScene& s = startSalon();
    EXPECT_TRUE(s.isToolSelected(HairCutScene::Comb));
    EXPECT_GT(s.toolIcon(HairCutScene::Comb)->runningActionCount(), 0u);
    // Starts after the comb by counting up from BlowDryer, so a tool numbered before BlowDryer
    // would not be covered.
    for (int tool = HairCutScene::BlowDryer; tool < HairCutScene::kToolCount; ++tool) {
        EXPECT_FALSE(s.isToolSelected(static_cast<HairCutScene::Tool>(tool))) << tool;
        EXPECT_EQ(s.toolIcon(static_cast<HairCutScene::Tool>(tool))->runningActionCount(), 0u) << tool;
    }
    for (int colour = 1; colour <= HairCutScene::kColourButtonCount; ++colour) {
        EXPECT_FALSE(s.isColourSelected(colour)) << colour;
    }
    const SalonPet& row = pet() == Pet::Dog ? kDogSalon : kCatSalon;
    EXPECT_EQ(s.face()->textureName(), row.normal.frame1);
    EXPECT_EQ(s.face()->runningActionCount(), 1u);
    // 1.2 seconds must fall within the time the second frame is showing; a change to the face
    // animation's timing needs a new wait here.
    play.wait(1.2);
    EXPECT_EQ(s.face()->textureName(), row.normal.frame2);
}

// A slot that has played nothing holds 1000 plus its own number, so slot 3 holds 1003. Building
// plays one effect, the normal reaction, and its id replaces the start number in NormalSound only.
TEST_P(Build, EffectSlotsHoldTheirStartNumbersButTheNormalReactionsId) {
    HairCutScene& s = startSalon();
    const auto plays = play.audio().callsOf("playEffect");
    // Fatal on purpose: plays[0] is read next and needs an entry.
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].name, pet() == Pet::Dog ? "Normal_dog.mp3" : "Normal_cat.mp3");
    EXPECT_EQ(s.effectInSlot(HairCutScene::NormalSound), plays[0].id);
    for (int slot = HairCutScene::HappySound; slot < HairCutScene::kEffectSlotCount; ++slot) {
        EXPECT_EQ(s.effectInSlot(static_cast<HairCutScene::EffectSlot>(slot)),
                  snug::EffectId{1000u + static_cast<unsigned>(slot)});
    }
    EXPECT_TRUE(eachPlayFollowsStopAll());
}

TEST_P(Build, PreloadsReactionsThenToolCuesStartsTheMusicAndSendsTheScreenHit) {
    startSalon();
    const char* p = pet() == Pet::Dog ? "dog" : "cat";
    // Compared as a whole vector, so a missing, extra, repeated or reordered preload fails. The
    // names must match letter for letter, including their spelling.
    const std::vector<std::string> expected = {std::string("Normal_") + p + ".mp3",
                                               std::string("Happy_") + p + ".mp3",
                                               std::string("Sad_") + p + ".mp3",
                                               std::string("Blow_") + p + ".mp3",
                                               std::string("Wierd_") + p + ".mp3",
                                               "HairDryer.m4a",
                                               "Scissor.m4a",
                                               "DressUpBtn.mp3",
                                               "CSC.m4a",
                                               "sprey.m4a"};
    EXPECT_EQ(play.audio().preloaded(), expected);
    EXPECT_EQ(play.audio().music(), "HairBgSound.mp3");
    EXPECT_EQ(play.audio().backgroundMusicVolume(), 1.0f); // 5, clamped to full
    EXPECT_EQ(play.audio().effectsVolume(), 1.0f);
    EXPECT_EQ(salon().soundItem()->normalImage()->textureName(), "play_sound_ipad.png");

    const auto& sent = play.http().sent();
    // Pins the total number of requests, so a second request of another kind fails even though the
    // count by screen name below would still be 1.
    ASSERT_EQ(sent.size(), 1u);
    const std::string screen = pet() == Pet::Dog ? "Level3_Dog_Haircut" : "Level4_Cat_Haircut";
    EXPECT_EQ(screenHits(play.http(), screen), 1u) << sent[0].url;
}

TEST_P(Build, WithTheSoundSwitchOffShowsItOffAndStartsNoMusic) {
    // Silence is checked in two ways below: both volumes are zero, and the music is never started,
    // so turning down music that plays would not pass.
    sound_On_Off = 0;
    startSalon();
    EXPECT_EQ(salon().soundItem()->normalImage()->textureName(), "play_soundoff_ipad.png");
    EXPECT_TRUE(play.audio().callsOf("playMusic").empty());
    EXPECT_EQ(play.audio().backgroundMusicVolume(), 0.0f);
    EXPECT_EQ(play.audio().effectsVolume(), 0.0f);
}

TEST_P(Build, DrawsBackgroundIconsPetHairThenHitAreasWithStarAndMenuOnTop) {
    HairCutScene& s = startSalon();
    const auto order = s.childrenInDrawOrder();
    // Turns a node into its place in the draw order, where a smaller number is drawn earlier and
    // so lies underneath. A node that is not among the children gets order.size(), which is larger
    // than any real place.
    auto at = [&](const snug::Node* node) {
        return std::find(order.begin(), order.end(), node) - order.begin();
    };
    const auto background = at(order.front());
    EXPECT_EQ(static_cast<const snug::Sprite*>(order.front())->textureName(), "play_bg_ipad.png");
    const auto lastIcon = at(s.colourButton(18));
    EXPECT_LT(background, at(s.toolIcon(HairCutScene::Comb)));
    EXPECT_LT(at(s.toolIcon(HairCutScene::Straightener)), at(s.colourButton(1)));
    EXPECT_LT(lastIcon, at(s.face()));
    for (int i = 0; i < kHairStrandCount; ++i) {
        EXPECT_LT(at(s.face()), at(s.hair().shortStrand(i)));
        // Strand 86 stands for all the locks here: this puts the stubs under every lock only as
        // long as 86 is the first lock drawn.
        EXPECT_LT(at(s.hair().shortStrand(i)), at(s.hair().longStrand(86)));
        EXPECT_LT(at(s.hair().longStrand(i)), at(s.touchDot()));
    }
    // Locks are not drawn in the order of their numbers: 94 lies under 0.
    EXPECT_LT(at(s.hair().longStrand(94)), at(s.hair().longStrand(0)));
    EXPECT_LT(at(s.touchDot()), at(s.largeTouchDot()));
    EXPECT_LT(at(s.largeTouchDot()), at(s.headRegion()));
    EXPECT_LT(at(s.headRegion()), at(s.star()));
    EXPECT_EQ(s.star()->zOrder(), 1);
    const auto* menu = order.back();
    EXPECT_NE(dynamic_cast<const snug::Menu*>(menu), nullptr);
    // The falling locks of the scissors are at z 4, so 5 keeps the menu above them as well.
    EXPECT_EQ(menu->zOrder(), 5);
}

TEST_P(Build, HitAreasAndStarWaitOffScreenAndInvisible) {
    HairCutScene& s = startSalon();
    for (snug::Sprite* hidden : {s.touchDot(), s.largeTouchDot()}) {
        EXPECT_FALSE(hidden->isVisible());
        EXPECT_FALSE(onScreen(*hidden));
    }
    EXPECT_FALSE(onScreen(*s.star()));
    // Unlike the touch dots, the head region already sits in its place over the pet and is hidden
    // by its visibility alone.
    EXPECT_FALSE(s.headRegion()->isVisible());
    EXPECT_EQ(s.headRegion()->position(), snug::Vec2(512, 459));
    EXPECT_EQ(s.headRegion()->textureName(), pet() == Pet::Dog ? "girl hair.png" : "Cat_Head_Crop.png");
}

TEST_P(Build, OnlyTwelveDyeColoursAreOnTheGridAndStayOffAfterPicks) {
    HairCutScene& s = startSalon();
    // The grid has three columns and runs downwards: 1 and 3 are the ends of the first row, 4
    // begins the second at x = 900 again, and 12 ends the fourth.
    EXPECT_EQ(s.colourButton(1)->position(), snug::Vec2(900, 655));
    EXPECT_EQ(s.colourButton(3)->position(), snug::Vec2(1000, 655));
    EXPECT_EQ(s.colourButton(4)->position(), snug::Vec2(900, 540));
    EXPECT_EQ(s.colourButton(12)->position(), snug::Vec2(1000, 308));
    // A colour and then a tool are picked before the check, so neither kind of pick may bring the
    // spare buttons in.
    pickColour(5);
    pick(HairCutScene::Scissors);
    for (int colour = 13; colour <= 18; ++colour) {
        EXPECT_FALSE(onScreen(*s.colourButton(colour))) << colour;
        EXPECT_EQ(s.colourButton(colour)->textureName(), "Color" + std::to_string(colour) + "_ipad.png");
    }
}

TEST_P(Build, TheDogsStraightenerLeavesTheScreenAtTheFirstPickTheCatsStays) {
    HairCutScene& s = startSalon();
    snug::Sprite* straightener = s.toolIcon(HairCutScene::Straightener);
    EXPECT_EQ(straightener->position(), snug::Vec2(930, 188));
    // Picking a colour is enough; no tool has to be chosen for the dog's icon to go.
    pickColour(2);
    if (pet() == Pet::Dog) {
        EXPECT_FALSE(onScreen(*straightener));
    } else {
        EXPECT_EQ(straightener->position(), snug::Vec2(930, 188));
        // Still there to be picked on the cat.
        pick(HairCutScene::Straightener);
    }
}

TEST_P(Build, WithTheFlagClearedShowsFreshHairWhateverTheArraysHold) {
    // Every array gets values that fresh hair never has, such as a turn of 77 against 0 and a
    // length of 0.2 against 1, so reading any of them during the build would show.
    KeptHair& kept = petState(pet()).hair;
    kept.style.fill(1);
    kept.colour.fill(6);
    kept.rotate.fill(77.0f);
    kept.scaleY.fill(0.2f);
    HairCutScene& s = startSalon();
    for (int i = 0; i < kHairStrandCount; ++i) {
        // The dog's salon uses the same cat_ pictures for its hair, so no case by pet is needed.
        EXPECT_EQ(lock(i).textureName(), "cat_hair_ipad.png");
        EXPECT_EQ(stub(i).textureName(), "cat_shorthair_ipad.png");
        EXPECT_EQ(lock(i).rotation(), 0.0f);
        EXPECT_EQ(lock(i).scaleY(), 1.0f);
        EXPECT_EQ(s.workingColour()[static_cast<std::size_t>(i)], 0);
    }
}

} // namespace
