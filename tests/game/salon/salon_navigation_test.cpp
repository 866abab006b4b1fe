// The ways out of the salon and what each does with the haircut.

#include "engine/menu.hpp"
#include "game/bath/bath_scene.hpp"
#include "game/dressup/dressup_scene.hpp"
#include "game/screens/level_screen.hpp"
#include "tests/game/salon/salon_fixture.hpp"

#include <gtest/gtest.h>

namespace {

// Styles the hair through real touches, leaves the salon by one of its buttons or the back key,
// and checks what the pet's kept state holds. Most tests take a snapshot of the look before
// leaving and compare it with a rebuilt salon, so saving and restoring are tested together.
// Dressing up saves the hair, the bath clears it, and going home writes nothing. Each rebuild
// replaces the scene, so the helpers fetch the running salon anew at every call.
class Navigation : public SalonPets {
protected:
    // An item's position is relative to its parent, so the middle of its content is converted to
    // world space to get a point that can be tapped.
    static snug::Vec2 centreOf(const snug::Node& node) {
        const snug::Size size = node.contentSize();
        return node.convertToWorldSpace({size.width / 2, size.height / 2});
    }
    // The accessor is passed as a member pointer and called on the salon running now, so a test
    // can tap again after a rebuild without holding an old item.
    void tapItem(snug::MenuItemImage* (HairCutScene::*item)() const) {
        play.tap(centreOf(*(salon().*item)()));
    }
    [[nodiscard]] bool inDressUp() const {
        return pet() == Pet::Dog ? play.layer<Level3_Dog_DressUp>() != nullptr
                                 : play.layer<Level4_Cat_DressUp>() != nullptr;
    }
    [[nodiscard]] bool inBath() const {
        return pet() == Pet::Dog ? play.layer<Level3_Dog_Bath>() != nullptr
                                 : play.layer<Level4_Cat_Bath>() != nullptr;
    }

    // A cut, a curl, a dye and a comb on strands near the dog's and cat's left ear.
    void style() {
        pick(HairCutScene::Scissors);
        // The cut depends on the distance from the root: 130 lies between 120 and 150, which
        // leaves half the length.
        strokeAt(root(0) + snug::Vec2(0, 130)); // strand 0 left at 0.5
        pick(HairCutScene::Roller);
        strokeAt(root(57) + snug::Vec2(0, 10));
        pickColour(8);
        strokeAt(root(57) + snug::Vec2(0, 10));
        pick(HairCutScene::Comb);
        play.press(root(40) + snug::Vec2(0, 10));
        // The comb needs a sideways path to turn strand 40; a stroke that stays at one point would
        // not give a direction.
        play.drag(root(40) + snug::Vec2(30, 10), 3);
        play.release();
    }

    // Holds copies rather than sprite references, so a look taken in one salon can still be
    // compared after that scene has been replaced.
    struct Look {
        std::vector<std::string> longs, shorts;
        std::vector<float> rotations, scalesY;
        HairInts style, colour;
    };
    [[nodiscard]] Look look() {
        Look l;
        for (int i = 0; i < kHairStrandCount; ++i) {
            l.longs.push_back(lock(i).textureName());
            l.shorts.push_back(stub(i).textureName());
            l.rotations.push_back(lock(i).rotation());
            l.scalesY.push_back(lock(i).scaleY());
        }
        l.style = salon().workingStyle();
        l.colour = salon().workingColour();
        return l;
    }
    static void expectSame(const Look& a, const Look& b) {
        EXPECT_EQ(a.longs, b.longs);
        EXPECT_EQ(a.shorts, b.shorts);
        EXPECT_EQ(a.rotations, b.rotations);
        EXPECT_EQ(a.scalesY, b.scalesY);
        EXPECT_EQ(a.style, b.style);
        EXPECT_EQ(a.colour, b.colour);
    }
    // Looks only at the pictures, rotation and vertical scale; the working style and colour arrays
    // are not examined here.
    [[nodiscard]] bool looksFresh() {
        for (int i = 0; i < kHairStrandCount; ++i) {
            if (lock(i).textureName() != "cat_hair_ipad.png" || lock(i).rotation() != 0.0f ||
                lock(i).scaleY() != 1.0f || stub(i).textureName() != "cat_shorthair_ipad.png") {
                return false;
            }
        }
        return true;
    }
};
INSTANTIATE_TEST_SUITE_P(Salon, Navigation, ::testing::Values(kDog, kCat), petCaseName);

TEST_P(Navigation, DressUpSavesTheHairAndTheNextSalonShowsItAgain) {
    startSalon();
    style();
    const Look styled = look();
    // These three make sure the curl, cut and comb really took effect; with untouched hair the
    // comparison after the rebuild would prove little.
    ASSERT_EQ(styled.longs[57], "Character_CurlyHair8_ipad.png");
    ASSERT_EQ(styled.scalesY[0], 0.5f);
    ASSERT_NE(styled.rotations[40], 0.0f);

    tapItem(&HairCutScene::dressupItem);
    EXPECT_TRUE(inDressUp());
    const KeptHair& kept = petState(pet()).hair;
    EXPECT_EQ(kept.flag, 1);
    EXPECT_EQ(kept.style, styled.style);
    EXPECT_EQ(kept.colour, styled.colour);
    EXPECT_EQ(kept.rotate[40], styled.rotations[40]);
    EXPECT_EQ(kept.scaleY[0], 0.5f);
    EXPECT_EQ(kept.scaleX[0], 1.0f);
    // The other pet's hair is not touched.
    EXPECT_EQ(petState(pet() == Pet::Dog ? Pet::Cat : Pet::Dog).hair.flag, 0);

    HairCutScene& again = rebuildSalon();
    expectSame(look(), styled);
    // Both comb angles must come back with the rotation, or the scene would show one direction and
    // reckon with another.
    EXPECT_EQ(again.currentCombAngle()[40], styled.rotations[40]);
    EXPECT_EQ(again.previousCombAngle()[40], styled.rotations[40]);
}

TEST_P(Navigation, ASecondVisitStartsFromTheSavedHairAndSavesBothVisits) {
    startSalon();
    style();
    tapItem(&HairCutScene::dressupItem);
    rebuildSalon();
    pick(HairCutScene::HairOil);
    strokeAt(root(0) + snug::Vec2(0, 10));
    pickColour(2);
    strokeAt(root(28) + snug::Vec2(0, 10));
    const Look both = look();
    ASSERT_EQ(both.longs[57], "Character_CurlyHair8_ipad.png");
    // One stroke of oil lengthens strand 0 from the saved 0.5 to 0.6, which works only if the
    // second salon began with the saved length.
    ASSERT_EQ(both.scalesY[0], 0.6f);
    // Strand 28 was never curled, so dyeing it gives the straight picture of colour 2, next to the
    // curl kept on strand 57 from the first visit.
    ASSERT_EQ(both.longs[28], "Character_Hair2_ipad.png");

    tapItem(&HairCutScene::dressupItem);
    rebuildSalon();
    expectSame(look(), both);
}

TEST_P(Navigation, TheBathButtonForgetsTheHaircutBeforeTheBathIsBuilt) {
    startSalon();
    style();
    tapItem(&HairCutScene::dressupItem);
    rebuildSalon();
    // The haircut must have been restored at this point; otherwise the fresh look after the bath
    // could come from a save that never worked.
    ASSERT_FALSE(looksFresh());

    tapItem(&HairCutScene::bathItem);
    EXPECT_TRUE(inBath());
    EXPECT_EQ(petState(pet()).hair.flag, 0);
    rebuildSalon();
    EXPECT_TRUE(looksFresh());
    EXPECT_EQ(salon().workingColour(), HairInts{});
}

TEST_P(Navigation, HomeLeadsToThePetChoiceWithoutSavingTheVisit) {
    startSalon();
    // The reference is taken before styling and read after leaving, so it sees whatever the way
    // out wrote.
    const KeptHair& kept = petState(pet()).hair;
    style();
    tapItem(&HairCutScene::homeItem);
    EXPECT_NE(play.layer<LevelScreen>(), nullptr);
    EXPECT_EQ(kept.colour, HairInts{});
    // A save would have stored each strand's scale, 1.0 or 0.5 here, so default contents show that
    // none took place.
    EXPECT_EQ(kept.scaleY, HairFloats{});
}

TEST_P(Navigation, TheBackKeyStopsTheEffectsThenLeavesForThePetChoice) {
    startSalon();
    pick(HairCutScene::Scissors);
    // The finger stays down and has already cut, so the key arrives in the middle of a scissors
    // touch.
    play.press(root(40) + snug::Vec2(0, 50));
    play.moveTo(root(40) + snug::Vec2(0, 50));
    play.audio().clearCalls();
    play.back();
    ASSERT_FALSE(play.audio().calls().empty());
    // Because the record was cleared just before the key, the first entry shows that stopping
    // comes ahead of any other audio call.
    EXPECT_EQ(play.audio().calls().front().op, "stopAllEffects");
    EXPECT_TRUE(play.log().contains("Tested OK"));
    // The pet choice is looked for only after a frame has let the scene change happen.
    play.frames(1);
    EXPECT_NE(play.layer<LevelScreen>(), nullptr);
}

TEST_P(Navigation, TheSoundButtonSwitchesTheSalonMusic) {
    startSalon();
    tapItem(&HairCutScene::soundItem);
    EXPECT_EQ(sound_On_Off, 0);
    EXPECT_EQ(salon().soundItem()->normalImage()->textureName(), "play_soundoff_ipad.png");
    EXPECT_EQ(play.audio().effectsVolume(), 0.0f);
    // Clearing here limits the later checks to the second tap, the one that turns the sound back
    // on.
    play.audio().clearCalls();
    tapItem(&HairCutScene::soundItem);
    EXPECT_EQ(sound_On_Off, 1);
    EXPECT_EQ(salon().soundItem()->normalImage()->textureName(), "play_sound_ipad.png");
    EXPECT_EQ(play.audio().music(), "HairBgSound.mp3");
    EXPECT_EQ(play.audio().backgroundMusicVolume(), 1.0f); // 5, clamped to full
    // The salon's sound button has no sound of its own.
    EXPECT_TRUE(play.audio().callsOf("playEffect").empty());
}

} // namespace
