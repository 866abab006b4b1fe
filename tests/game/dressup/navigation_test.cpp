// Leaving the dress-up corner, its sound and its screen hit, for both pets.
#include "game/bath/bath_scene.hpp"
#include "game/salon/haircut_scene.hpp"
#include "game/screens/level_screen.hpp"
#include "tests/game/dressup/dressup_play.hpp"
#include "tests/game/screen_hits.hpp"

namespace dressup_test {
namespace {

// What differs between the pets when leaving the corner. The tests are written once and take scene
// types, screen hit and hair flag from here.
struct Trip {
    PetCase pet;
    const char* screenHit;
    // Function pointers, because the scene class is a template argument of running and could not
    // be stored as a value.
    bool (*inSalon)(const snug::testing::Scenario&);
    bool (*inBath)(const snug::testing::Scenario&);
    // Points at the pet's own global flag, so a test sees the change the game makes.
    int* keptHairFlag;
};

template <class T> bool running(const snug::testing::Scenario& play) {
    return play.layer<T>() != nullptr;
}

const Trip kDogTrip{kDog, "Level3_Dog_Dressup", &running<Level3_Dog_HairCut>, &running<Level3_Dog_Bath>,
                    &Dog_Level_Maintain};
const Trip kCatTrip{kCat, "Level4_Cat_Dressup", &running<Level4_Cat_HairCut>, &running<Level4_Cat_Bath>,
                    &Level_Maintain};

// GoogleTest uses this to print the parameter in its messages; without it the struct would appear
// as raw bytes.
std::ostream& operator<<(std::ostream& out, const Trip& trip) {
    return out << trip.pet.name;
}
std::string tripName(const ::testing::TestParamInfo<Trip>& info) {
    return info.param.pet.name;
}

class Navigation : public DressUpPlay, public ::testing::WithParamInterface<Trip> {
protected:
    // The flag is raised before the scene is built and after the constructor has reset the game
    // state. Starting from 1 lets the tests tell a button that keeps it from one that clears it.
    void SetUp() override {
        *GetParam().keptHairFlag = 1;
        start(GetParam().pet);
    }
};

TEST_P(Navigation, SendsItsScreenHitOnce) {
    // Exactly one request of any kind may have gone out; the assertion also guards the index 0
    // used in the message below.
    ASSERT_EQ(play.http().sent().size(), 1u);
    EXPECT_EQ(screenHits(play.http(), GetParam().screenHit), 1u) << play.http().sent()[0].url;
}

TEST_P(Navigation, PlaysItsMusicAndPreloadsTheButtonSound) {
    EXPECT_EQ(play.audio().music(), "DressupBgSound.mp3");
    // The whole list is compared, so preloading a further sound would fail as well.
    EXPECT_EQ(play.audio().preloaded(), std::vector<std::string>{"DressUpBtn.mp3"});
    tapButton(scene().buttons().soundItem);
    EXPECT_EQ(sound_On_Off, 0);
    EXPECT_EQ(scene().buttons().soundItem->normalImage()->textureName(), "dressup_soundoff_ipad.png");
}

TEST_P(Navigation, SalonButtonKeepsTheHairFlag) {
    tapButton(scene().buttons().salonItem);
    EXPECT_TRUE(GetParam().inSalon(play));
    // The next dress-up build restores outfit and hair while this flag is 1, so a visit to the
    // salon must not lose it.
    EXPECT_EQ(*GetParam().keptHairFlag, 1);
}

TEST_P(Navigation, BathButtonClearsTheHairFlag) {
    tapButton(scene().buttons().bathItem);
    EXPECT_TRUE(GetParam().inBath(play));
    // With the flag at 0 the next dress-up build shows its build pictures, whatever the wardrobe
    // still holds.
    EXPECT_EQ(*GetParam().keptHairFlag, 0);
}

TEST_P(Navigation, HomeButtonLeadsToThePetChoice) {
    tapButton(scene().buttons().homeItem);
    EXPECT_TRUE(running<LevelScreen>(play));
}

TEST_P(Navigation, BackKeyStopsTheEffectsAndLeadsToThePetChoice) {
    play.audio().clearCalls();
    play.back();
    // Checked before a further frame runs; the pet choice is looked for only after that frame.
    EXPECT_EQ(play.audio().callsOf("stopAllEffects").size(), 1u);
    EXPECT_TRUE(play.log().contains("Tested OK"));
    play.frames(1);
    EXPECT_TRUE(running<LevelScreen>(play));
}

TEST_P(Navigation, NoWayOutRingsTheButtonSound) {
    // Each lambda has a type of its own; the unary plus turns them all into the same plain
    // function pointer, which the list in braces needs.
    for (auto leave : {+[](DressUpPlay& t) { t.tapButton(t.scene().buttons().homeItem); },
                       +[](DressUpPlay& t) { t.tapButton(t.scene().buttons().salonItem); },
                       +[](DressUpPlay& t) { t.tapButton(t.scene().buttons().bathItem); },
                       +[](DressUpPlay& t) {
                           t.play.back();
                           t.play.frames(1);
                       }}) {
        // Every way out ends the scene, so each round builds a new one and gives it a frame before
        // the calls are cleared.
        play.director().replaceScene(dressUpScene(GetParam().pet.pet));
        play.frames(1);
        play.audio().clearCalls();
        leave(*this);
        // Without proof that the corner was left, a count of zero sounds could simply mean that
        // the touch missed.
        ASSERT_EQ(play.layer<DressUpScene>(), nullptr);
        EXPECT_EQ(buttonSounds(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(DressUp, Navigation, ::testing::Values(kDogTrip, kCatTrip), tripName);

} // namespace
} // namespace dressup_test
