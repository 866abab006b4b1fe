// The bath's build, its ways out, the sound button, the mood loops and the return of the props to rest.

#include "engine/director.hpp"
#include "engine/texture_cache.hpp"
#include "game/dressup/dressup_scene.hpp"
#include "game/salon/haircut_scene.hpp"
#include "game/screens/level_screen.hpp"
#include "tests/game/bath/bath_play.hpp"
#include "tests/game/screen_hits.hpp"

#include <string>
#include <vector>

namespace {

using snug::Vec2;

// Runs each test once for the dog and once for the cat. BathPlay supplies the scenario and the
// bath pointer, and its constructor resets the globals for every test, as googletest builds a new
// fixture each time. The bath pointer stays null until start() is called.
class BathSceneTest : public ::testing::TestWithParam<PetCase>, public BathPlay {
protected:
    // Expected values that differ between the pets come from this row, so one test body serves
    // both.
    const BathPet& pet() const { return bathRow(GetParam().pet); }
};

INSTANTIATE_TEST_SUITE_P(Pets, BathSceneTest, ::testing::Values(kDog, kCat), petCaseName);

TEST_P(BathSceneTest, BuildPlacesThePetItsPropsAndTheWashLayer) {
    start(GetParam());
    ASSERT_NE(bath, nullptr);
    EXPECT_EQ(bath->context().winSize, (snug::Size{1024, 768}));
    EXPECT_EQ(bath->context().petSprite->position(), pet().petPoint);
    EXPECT_EQ(bath->context().shortHandSprite->position(), pet().shortHandPoint);
    EXPECT_EQ(bath->context().hairSprite->position(), (Vec2{592, 599}));
    EXPECT_FLOAT_EQ(bath->context().hairSprite->scaleX(), pet().hairScale);
    EXPECT_EQ(bath->context().hairSprite->textureName(), "Cat_Dry_Hair_bath_ipad.png");
    // The sprites count from one and the row's pictures from zero, so mask 3 is checked against
    // maskPictures[2].
    for (snug::Sprite* mask :
         {bath->context().maskSprite1, bath->context().maskSprite3, bath->context().maskSprite4}) {
        EXPECT_EQ(mask->position(), pet().maskPoint);
    }
    EXPECT_EQ(bath->context().maskSprite1->textureName(), pet().maskPictures[0]);
    EXPECT_EQ(bath->context().maskSprite3->textureName(), pet().maskPictures[2]);
    EXPECT_EQ(bath->context().maskSprite4->textureName(), pet().maskPictures[3]);
    EXPECT_EQ(bath->shower().showerSprite->position(), pet().showerPoint);
    // Props wait out of sight in different ways: the shower is invisible, the drops have zero
    // scale and the foam has zero opacity. A tool that brings one out has to undo the matching
    // one.
    EXPECT_FALSE(bath->shower().showerSprite->isVisible());
    EXPECT_EQ(bath->tissue().noseDropSprite->position(), pet().noseDropRest);
    EXPECT_EQ(bath->tissue().noseDropSprite->scaleX(), 0.0f);
    EXPECT_EQ(bath->shampoo().dropSprite->scaleX(), 0.0f);
    EXPECT_EQ(bath->shampoo().dropSprite->position(), (Vec2{50, 334}));
    // Far outside the 1024 by 768 window, so these are out of sight without being hidden.
    for (snug::Sprite* parked : {bath->shampoo().bottleSprite, bath->shampoo().handSprite,
                                 bath->towel().towelSprite, bath->tissue().tissueSprite}) {
        EXPECT_EQ(parked->position(), (Vec2{10000, 10000}));
    }
    for (snug::Sprite* foam : bath->context().foamSprites) {
        EXPECT_EQ(foam->opacity(), 0);
    }
    EXPECT_EQ(bath->context().foamSprites[3]->position(), (Vec2{594, 670}));
    // Foam pictures count from one too: index 6 shows picture 7.
    EXPECT_EQ(bath->context().foamSprites[6]->textureName(), "shampoo_anim7_bath_ipad.png");

    // Parked far outside the wash texture, so the brush touches nothing before a stroke moves it.
    EXPECT_EQ(bath->wash().brush()->position(), (Vec2{100000, 100000}));
    EXPECT_EQ(bath->wash().brush()->zOrder(), -1);
    // This blend makes the brush an eraser: it adds no colour of its own and keeps one minus its
    // alpha of what is there. Where the brush has alpha 0.25, three quarters of the layer stay;
    // where it has alpha 1, nothing does.
    EXPECT_EQ(bath->wash().brush()->blendFunc(),
              (snug::BlendFunc{snug::BlendFactor::Zero, snug::BlendFactor::OneMinusSrcAlpha}));
    // The wash layer covers the whole design size and sits at its centre, 1024 / 2 and 768 / 2, so
    // its points line up with the scene's.
    EXPECT_EQ(bath->wash().texture()->pixelWidth(), 1024);
    EXPECT_EQ(bath->wash().texture()->pixelHeight(), 768);
    EXPECT_EQ(bath->wash().texture()->position(), (Vec2{512, 384}));
    EXPECT_EQ(bath->wash().texture()->sprite()->blendFunc(),
              (snug::BlendFunc{snug::BlendFactor::SrcAlpha, snug::BlendFactor::OneMinusSrcAlpha}));

    // Every flag and counter starts where a fresh bath starts.
    EXPECT_EQ(bath->shampoo().squeezeCount, 1);
    // Added up so that one check covers all the values that start at zero. squeezeCount is checked
    // apart because it starts at 1.
    EXPECT_EQ(bath->shampoo().shampooState + bath->shower().showerOn + bath->towel().towelOn +
                  bath->towel().towelRubCount + bath->shampoo().handRubOn + bath->tissue().tissueOn +
                  bath->context().cream1Applied + bath->context().cream2Applied +
                  bath->context().cream1Rinsed + bath->context().cream2Rinsed + bath->context().creamIndex,
              0);
    EXPECT_FALSE(bath->creamPaintOn() || bath->towel().happyPending || bath->shampoo().blowPending);
}

TEST_P(BathSceneTest, ButtonsSitAtTheirOffsetsFromTheCentre) {
    start(GetParam());
    // Offsets are from the menu's own position at (512, 384), so home at (-455, 340) lies at (57,
    // 724) in the window.
    const std::vector<std::pair<snug::MenuItemImage*, Vec2>> buttons{
        {bath->buttons().homeItem, {-455, 340}},
        {bath->buttons().soundItem, {-340, 340}},
        {bath->buttons().salonItem, {340, 340}},
        {bath->buttons().dressupItem, {455, 340}},
        {bath->toolItem(BathScene::Tool::Shower), {-455, 150}},
        {bath->toolItem(BathScene::Tool::Shampoo), {-455, -50}},
        {bath->toolItem(BathScene::Tool::Towel), {-455, -270}},
        {bath->toolItem(BathScene::Tool::Cream1), {455, 150}},
        {bath->toolItem(BathScene::Tool::Cream2), {455, -50}},
        {bath->toolItem(BathScene::Tool::Tissue), {455, -270}},
    };
    for (const auto& [item, offset] : buttons) {
        EXPECT_EQ(item->position(), offset);
        // The offset only means what the table says while the item hangs directly under the tool
        // menu.
        EXPECT_EQ(item->parent(), bath->buttons().toolMenu);
    }
    EXPECT_EQ(bath->buttons().toolMenu->zOrder(), 5);
    EXPECT_EQ(bath->buttons().toolMenu->position(), (Vec2{512, 384}));
    EXPECT_EQ(bath->toolItem(BathScene::Tool::Towel)->normalImage()->textureName(), "towel_bath_ipad.png");
}

TEST_P(BathSceneTest, BuildStartsMusicPreloadsSoundsAndSendsTheScreenHit) {
    start(GetParam());
    EXPECT_EQ(play.audio().music(), "BathroomBgSound.mp3");
    EXPECT_FLOAT_EQ(play.audio().backgroundMusicVolume(), 1.0f) << "5, clamped by the player";
    // Compared as a list, so the order of the preloads counts as well as their names.
    const std::vector<std::string> preloaded{"BtnpressSound.mp3", "Shower.m4a",   pet().normalSound,
                                             pet().happySound,    pet().sadSound, pet().blowSound};
    EXPECT_EQ(play.audio().preloaded(), preloaded);
    EXPECT_EQ(bath->buttons().soundItem->normalImage()->textureName(), "soundon_bath_ipad.png");
    play.frames(1);
    // Exactly one request has gone out after the first frame. The assertion also guards the
    // sent()[0] in the message below.
    ASSERT_EQ(play.http().sent().size(), 1u);
    EXPECT_EQ(screenHits(play.http(), pet().screenName), 1u) << play.http().sent()[0].url;
}

TEST_P(BathSceneTest, WithTheSoundOffTheButtonShowsOffAndTheFirstMoodIsSilent) {
    // Both are set before start(), because the build itself picks the button's picture, decides on
    // the music and plays the first mood.
    sound_On_Off = 0;
    play.audio().setEffectsVolume(0);
    start(GetParam());
    EXPECT_EQ(bath->buttons().soundItem->normalImage()->textureName(), "soundoff_bath_ipad.png");
    EXPECT_TRUE(play.audio().callsOf("playMusic").empty());
    // Sound off does not skip the effect: it is still played once, with volume 0. Only the music
    // is never started.
    const auto plays = play.audio().callsOf("playEffect");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].name, pet().normalSound);
    EXPECT_EQ(plays[0].volume, 0.0f);
    EXPECT_EQ(play.audio().effectsVolume(), 0.0f);
}

TEST_P(BathSceneTest, SoundIdsHoldTheirPlaceholdersUntilASoundIsPlayed) {
    start(GetParam());
    // The build has already played the normal mood, so that id is real while the other four still
    // hold 1001 to 1004.
    const auto plays = play.audio().callsOf("playEffect");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(bath->context().normalSoundId, plays[0].id);
    EXPECT_EQ(bath->context().happySoundId, snug::EffectId{1001});
    EXPECT_EQ(bath->context().sadSoundId, snug::EffectId{1002});
    EXPECT_EQ(bath->context().blowSoundId, snug::EffectId{1003});
    EXPECT_EQ(bath->context().buttonSoundId, snug::EffectId{1004});

    // A lifted finger stops the sounds played so far; a placeholder may be some other effect's id.
    play.audio().clearCalls();
    // The tap lands clear of the buttons and the valve, so the stops recorded here come from the
    // lifted finger alone.
    play.tap(openFloor());
    std::vector<snug::EffectId> stopped;
    for (const auto& call : play.audio().callsOf("stopEffect")) {
        stopped.push_back(call.id);
    }
    // Just the normal sound's id may be stopped. Passing a placeholder on could cut an unrelated
    // effect that happens to have that number.
    EXPECT_EQ(stopped, (std::vector<snug::EffectId>{plays[0].id}));
    EXPECT_TRUE(play.audio().strayStops().empty());
}

TEST_P(BathSceneTest, SoundButtonKeepsThePressCueIdAndSwitchesTheSound) {
    start(GetParam());
    tapButton(bath->buttons().soundItem);
    EXPECT_EQ(sound_On_Off, 0);
    const auto plays = play.audio().callsOf("playEffect");
    ASSERT_FALSE(plays.empty());
    // The mood sound from the build is in this list as well, so the press cue is looked for at the
    // end.
    EXPECT_EQ(plays.back().name, "BtnpressSound.mp3");
    EXPECT_EQ(bath->context().buttonSoundId, plays.back().id);
    EXPECT_EQ(bath->buttons().soundItem->normalImage()->textureName(), "soundoff_bath_ipad.png");
}

// --- mood loops ----------------------------------------------------------------------------------

struct MoodCase {
    // One mood's row: how to start it, where its sound id is kept, and what it should show and
    // play. Pointers to members let the same test body run for every mood on whichever bath is
    // open.
    const char* name;
    void (BathContext::*start)();
    SoundHandle BathContext::*soundId;
    // Read from the pet's row when called, so one table serves both pets. The pictures stand in
    // the order the loop shows them.
    std::vector<std::string> (*frames)(const BathPet&);
    const char* (*sound)(const BathPet&);
};

// The order within a row matters: the normal loop opens with its second picture, and the happy
// loop alternates with a normal one.
const MoodCase kMoods[] = {
    {"Normal", &BathContext::NormalAnimation, &BathContext::normalSoundId,
     [](const BathPet& p) {
         return std::vector<std::string>{p.normal2, p.normal1};
     },
     [](const BathPet& p) { return p.normalSound; }},
    {"Happy", &BathContext::HappyAnimation, &BathContext::happySoundId,
     [](const BathPet& p) {
         return std::vector<std::string>{p.happy1, p.normal1};
     },
     [](const BathPet& p) { return p.happySound; }},
    {"Sad", &BathContext::SadAnimation, &BathContext::sadSoundId,
     [](const BathPet& p) {
         return std::vector<std::string>{p.sad1, p.sad2};
     },
     [](const BathPet& p) { return p.sadSound; }},
    {"Blow", &BathContext::BlowAnimation, &BathContext::blowSoundId,
     [](const BathPet& p) {
         // Only the first blowFrames entries of the array belong to this pet's loop.
         std::vector<std::string> frames(p.blow.begin(), p.blow.begin() + p.blowFrames);
         return frames;
     },
     [](const BathPet& p) { return p.blowSound; }},
};

TEST_P(BathSceneTest, EachMoodLoopsItsPicturesOncePerSecondAndPlaysItsSound) {
    start(GetParam());
    for (const MoodCase& mood : kMoods) {
        SCOPED_TRACE(mood.name);
        // Ends the loop of the mood before, which would otherwise go on changing the same sprite's
        // picture.
        bath->context().petSprite->stopAllActions();
        play.audio().clearCalls();
        (bath->context().*mood.start)();

        const auto calls = play.audio().calls();
        // The old effects must be stopped before the new one is played; the other way round the
        // mood would silence its own sound.
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].op, "stopAllEffects");
        EXPECT_EQ(calls[1].op, "playEffect");
        EXPECT_EQ(calls[1].name, mood.sound(pet()));
        EXPECT_FALSE(calls[1].loop);
        EXPECT_EQ(bath->context().*mood.soundId, calls[1].id);

        const std::vector<std::string> frames = mood.frames(pet());
        play.frames(1);
        // Samples fall at about 0.5, 1.5 and 2.5 s, halfway between changes, so a small drift in
        // frame time cannot pick the wrong picture.
        play.wait(0.5); // clear of the picture changes
        std::vector<std::string> shown;
        // One sample more than there are pictures shows the loop closing. The normal mood gives
        // normal2, normal1, normal2.
        for (std::size_t i = 0; i < frames.size() + 1; ++i) {
            shown.push_back(bath->context().petSprite->textureName());
            play.wait(1.0);
        }
        std::vector<std::string> expected = frames;
        expected.push_back(frames.front()); // and round again
        EXPECT_EQ(shown, expected);
    }
}

TEST(BathCatMood, TheCatIsBuiltShowingItsSadPictureUntilTheNormalLoopsFirstFrame) {
    // Comes before the scene, since its constructor sets the asset root and resets the game state
    // that the build uses.
    BathPlay game;
    // Built by hand rather than through start(), so the picture can be read before the scene runs.
    auto scene = Level4_Cat_Bath::scene();
    auto* cat = dynamic_cast<BathScene*>(scene->children().front().get());
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->context().petSprite->textureName(), "Cat_Sad_Bath_Animation2.png");
    game.play.start(scene);
    // Once the scene has started, the normal loop has already replaced the picture from the build.
    EXPECT_EQ(cat->context().petSprite->textureName(), "Cat_Normal_Bath_Animation2.png");
}

// --- ways out ------------------------------------------------------------------------------------

// Home, salon and dress-up: the press cue, cut at once, then the next scene.
void expectCutPressCue(const snug::RecordingAudio& audio) {
    // The caller must clear the recorded calls just before the tap, as the cue is expected at
    // index 0. Calls after the third are left alone, because the next scene makes its own.
    const auto& calls = audio.calls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0].op, "stopAllEffects");
    EXPECT_EQ(calls[1].op, "playEffect");
    EXPECT_EQ(calls[1].name, "BtnpressSound.mp3");
    // This second stop is what cuts the cue.
    EXPECT_EQ(calls[2].op, "stopAllEffects");
}

TEST_P(BathSceneTest, HomeLeadsToThePetChoiceAfterACutPressCue) {
    start(GetParam());
    play.audio().clearCalls();
    tapButton(bath->buttons().homeItem);
    EXPECT_NE(play.layer<LevelScreen>(), nullptr);
    expectCutPressCue(play.audio());
}

TEST_P(BathSceneTest, SalonLeadsToThePetsSalonAndClearsItsKeptHairFlag) {
    const bool dog = GetParam().pet == Pet::Dog;
    start(GetParam());
    // Both flags are set, so the test sees which one is cleared and also that the other pet's is
    // left at 1.
    Dog_Level_Maintain = 1;
    Level_Maintain = 1;
    play.audio().clearCalls();
    tapButton(bath->buttons().salonItem);
    // Comparing with dog checks both directions: the pet's own salon must be there and the other
    // pet's must not.
    EXPECT_EQ(dog, play.layer<Level3_Dog_HairCut>() != nullptr);
    EXPECT_EQ(!dog, play.layer<Level4_Cat_HairCut>() != nullptr);
    EXPECT_EQ(Dog_Level_Maintain, dog ? 0 : 1);
    EXPECT_EQ(Level_Maintain, dog ? 1 : 0);
    expectCutPressCue(play.audio());
}

TEST_P(BathSceneTest, DressUpLeadsToThePetsDressUpAndClearsItsKeptHairFlag) {
    const bool dog = GetParam().pet == Pet::Dog;
    start(GetParam());
    // As with the salon, both flags start at 1 and only the played pet's may drop to 0.
    Dog_Level_Maintain = 1;
    Level_Maintain = 1;
    play.audio().clearCalls();
    tapButton(bath->buttons().dressupItem);
    EXPECT_EQ(dog, play.layer<Level3_Dog_DressUp>() != nullptr);
    EXPECT_EQ(!dog, play.layer<Level4_Cat_DressUp>() != nullptr);
    EXPECT_EQ(Dog_Level_Maintain, dog ? 0 : 1);
    EXPECT_EQ(Level_Maintain, dog ? 1 : 0);
    expectCutPressCue(play.audio());
}

TEST_P(BathSceneTest, BackKeyLeadsToThePetChoiceWithoutAPressCue) {
    start(GetParam());
    play.audio().clearCalls();
    play.back();
    play.frames(1);
    EXPECT_NE(play.layer<LevelScreen>(), nullptr);
    EXPECT_TRUE(play.log().contains("Tested OK"));
    ASSERT_FALSE(play.audio().calls().empty());
    // Leaving by the key still silences the bath first.
    EXPECT_EQ(play.audio().calls().front().op, "stopAllEffects");
    // The next scene may play effects of its own, so only the press cue is ruled out.
    for (const auto& call : play.audio().callsOf("playEffect")) {
        EXPECT_NE(call.name, "BtnpressSound.mp3");
    }
}

// The next scene is built while the kept-hair flag still holds its old value: with the flag still 1,
// the salon and the dress-up both put the kept hair back on at their build.
template <class Next> const HairStrands* hairOfNextScene(const BathPlay& game) {
    // A missing layer is passed on as null, so the caller's assertion fails instead of the lookup
    // being dereferenced.
    const Next* next = game.play.layer<Next>();
    return next ? &next->hair() : nullptr;
}

TEST(BathKeptHair, TheFlagIsClearedOnlyAfterTheNextSceneIsBuilt) {
    // Any turn other than 0 would do, since 0 is what a reset strand has.
    constexpr float kKeptTurn = 12.5f;
    // Each row pairs a button with the way to reach the hair of the scene it opens. The base
    // classes are enough here, as only the hair is read.
    const struct {
        snug::MenuItemImage* BathScene::Buttons::*button;
        const HairStrands* (*nextHair)(const BathPlay&);
    } kWaysOut[] = {
        {&BathScene::Buttons::salonItem, &hairOfNextScene<HairCutScene>},
        {&BathScene::Buttons::dressupItem, &hairOfNextScene<DressUpScene>},
    };
    for (const auto& way : kWaysOut) {
        // A new game for each way out, so the first round's scene and flag do not carry over.
        BathPlay game;
        game.start(kDog);
        // The flag and the turn are set after start(), because building the bath resets this pet's
        // hair and would wipe a turn set earlier.
        Dog_Level_Maintain = 1;
        petState(Pet::Dog).hair.rotate.fill(kKeptTurn);
        game.tapButton(game.bath->buttons().*way.button);
        const HairStrands* hair = way.nextHair(game);
        ASSERT_NE(hair, nullptr);
        // The strand has the turn only if the next scene saw the flag at 1 while it was built.
        // Together with the check for 0 below, this fixes the order: build first, clear second.
        EXPECT_FLOAT_EQ(hair->longStrand(0)->rotation(), kKeptTurn);
        EXPECT_EQ(Dog_Level_Maintain, 0);
    }
}

// --- Reset_All_Data ------------------------------------------------------------------------------

TEST_P(BathSceneTest, EveryBuildResetsThisPetsHairAndWardrobeOnly) {
    const BathPet& other = GetParam().pet == Pet::Dog ? kCatBath : kDogBath;
    // Both pets get values that differ from the defaults, so a reset shows on one and its absence
    // on the other.
    for (const BathPet* row : {&pet(), &other}) {
        PetState& state = petState(row->hairPet);
        state.hair.style.fill(3);
        state.hair.colour.fill(7);
        state.hair.rotate.fill(12.5f);
        state.hair.scaleX.fill(0.4f);
        state.hair.scaleY.fill(0.6f);
        state.wardrobe = {4, 4, 4, 4, 4, 4};
    }
    start(GetParam());
    const PetState& mine = petState(pet().hairPet);
    // ASSERT stops at the first wrong strand and prints its index, rather than repeating the
    // failure for each strand after it.
    for (std::size_t i = 0; i < kHairStrandCount; ++i) {
        ASSERT_EQ(mine.hair.style[i], 0) << i;
        ASSERT_EQ(mine.hair.colour[i], 0) << i;
        ASSERT_EQ(mine.hair.rotate[i], 0.0f) << i;
        ASSERT_EQ(mine.hair.scaleX[i], 1.0f) << i;
        ASSERT_EQ(mine.hair.scaleY[i], 1.0f) << i;
    }
    const PetWardrobe& worn = mine.wardrobe;
    // The background rests at 1, while the other wardrobe choices rest at 0.
    EXPECT_EQ(worn.background, 1);
    for (const int choice : {worn.dress, worn.sunglass, worn.toy, worn.scaf, worn.shoes}) {
        EXPECT_EQ(choice, 0);
    }
    // The other pet's state is only sampled: 3, 0.6 and 4 are the values filled in above.
    const PetState& others = petState(other.hairPet);
    EXPECT_EQ(others.hair.style[94], 3);
    EXPECT_EQ(others.hair.scaleY[0], 0.6f);
    EXPECT_EQ(others.wardrobe.background, 4);
    EXPECT_EQ(others.wardrobe.shoes, 4);
}

// --- Menu_Position -------------------------------------------------------------------------------

TEST_P(BathSceneTest, MenuPositionPutsPropsAndButtonsBackToRest) {
    start(GetParam());
    tapButton(bath->toolItem(BathScene::Tool::Shampoo));
    // A picked button moves 25 outwards, from -455 to -480.
    EXPECT_EQ(bath->toolItem(BathScene::Tool::Shampoo)->position(), (Vec2{-480, -50}));
    // Long enough for the bottle to reach its working place; the button itself moved at once.
    play.wait(0.6);
    EXPECT_EQ(bath->shampoo().bottleSprite->position(), (Vec2{150, 334}));

    // Picking another tool puts the first one back without a wait: its button returns, and the
    // bottle leaves the window on the left at x = -100.
    tapButton(bath->toolItem(BathScene::Tool::Towel));
    EXPECT_EQ(bath->toolItem(BathScene::Tool::Shampoo)->position(), (Vec2{-455, -50}));
    EXPECT_EQ(bath->toolItem(BathScene::Tool::Towel)->position(), (Vec2{-480, -270}));
    EXPECT_EQ(bath->shampoo().bottleSprite->position(), (Vec2{-100, 334}));
    EXPECT_EQ(bath->shampoo().handSprite->position(), (Vec2{-604, -100}));
    // The tissue was never picked, yet it too has moved from its parking place at (10000, 10000)
    // to its rest.
    EXPECT_EQ(bath->tissue().tissueSprite->position(), pet().tissueRest);
    play.wait(0.6);
    EXPECT_EQ(bath->towel().towelSprite->position(), pet().towelWork);

    // Called directly, with no tool picked after it, so everything must end at rest, the towel
    // included. The checks follow at once because no slide is involved.
    bath->Menu_Position();
    EXPECT_EQ(bath->towel().towelSprite->position(), pet().towelRest);
    EXPECT_EQ(bath->toolItem(BathScene::Tool::Towel)->position(), (Vec2{-455, -270}));
}

// Where each button stands while picked: the left column goes from -455 to -480 and the right from
// 455 to 480, both away from the centre. The rows must keep the order of the tools array in the
// test below, which shares their index.
const std::vector<std::pair<const char*, Vec2>> kShiftedButtons{
    {"shower", {-480, 150}}, {"shampoo", {-480, -50}}, {"towel", {-480, -270}},
    {"cream1", {480, 150}},  {"cream2", {480, -50}},   {"tissue", {480, -270}},
};

TEST_P(BathSceneTest, APickedToolsButtonStandsOutUntilTheNextPick) {
    start(GetParam());
    using Tool = BathScene::Tool;
    const Tool tools[] = {Tool::Shower, Tool::Shampoo, Tool::Towel, Tool::Cream1, Tool::Cream2, Tool::Tissue};
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(kShiftedButtons[i].first);
        // No reset between rounds: each pick has to bring the previous button back by itself.
        tapButton(bath->toolItem(tools[i]));
        // All six are checked after every pick. In the second round shampoo must stand at -480 and
        // shower must be back at -455.
        for (std::size_t j = 0; j < 6; ++j) {
            EXPECT_EQ(bath->toolItem(tools[j])->position(),
                      i == j ? kShiftedButtons[j].second : BathScene::restOffset(tools[j]));
        }
    }
}

} // namespace
