/*
 * Checks the shared sound switch through a minimal scene that holds one sound button. SoundBoard
 * makes the button, lets applySoundSwitchAtBuild set picture, music and volumes from sound_On_Off,
 * and hands later presses to toggleSoundSwitch. The fixture resets the game state before each
 * test, and the tests then read the picture shown, the volumes and the recorded audio calls. A
 * test that wants the switch off at build has to set sound_On_Off before it calls
 * SoundBoard::scene, because the scene reads it while it is being built.
 */
#include "engine/asset_path.hpp"
#include "engine/director.hpp"
#include "engine/menu.hpp"
#include "engine/sprite.hpp"
#include "engine/texture_cache.hpp"
#include "game/common/game_state.hpp"
#include "game/common/scene_layer.hpp"
#include "game/common/sound_switch.hpp"
#include "tests/support/scenario.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>

namespace {

using snug::Vec2;

// A scene with nothing but a sound button of the given style, built the way every scene builds it.
class SoundBoard : public SceneLayer {
public:
    // The style must be set before init(), which dereferences it. The layer keeps a pointer and no
    // copy, so the style has to outlive the scene, as the global button styles do.
    static std::shared_ptr<snug::Scene> scene(const SoundButtonStyle& style) {
        auto scene = snug::Scene::create();
        auto layer = std::make_shared<SoundBoard>();
        layer->style = &style;
        layer->init();
        scene->addChild(layer);
        return scene;
    }
    void init() {
        // Both states start with the "on" picture. The switch later changes the normal one alone,
        // so the selected one keeps it.
        auto item = snug::MenuItemImage::create(style->onPicture, style->onPicture,
                                                [this](snug::Node*) { SoundAction(); });
        // A plain pointer is enough: the menu added next keeps the item alive after the local
        // handle is gone.
        button = item.get();
        addChild(snug::Menu::create({item}));
        applySoundSwitchAtBuild(*button, *style);
    }
    // Keeps the id of the cue this press started, or a default EffectId when the style has no cue.
    void SoundAction() { pressCue = toggleSoundSwitch(*button, *style); }

    const SoundButtonStyle* style = nullptr;
    snug::MenuItemImage* button = nullptr;
    snug::EffectId pressCue{};
};

class SoundSwitch : public ::testing::Test {
protected:
    // Runs before the test body, so a test can still override the state. The reset leaves the
    // switch on, which the tests that never set it rely on.
    SoundSwitch() {
        snug::setAssetRoot(SNUG_TEST_ASSET_DIR);
        resetGameState();
    }
    // Looks the layer up on each call, so after a scene change it gives the new scene's board.
    SoundBoard& board() { return *play.layer<SoundBoard>(); }
    // Calls the handler directly and bypasses touch handling; the last test goes through the menu.
    void press() { board().SoundAction(); }
    std::string shown() { return board().button->normalImage()->textureName(); }
    float musicVolume() { return play.audio().backgroundMusicVolume(); }
    float effectsVolume() { return play.audio().effectsVolume(); }

    snug::testing::Scenario play;
};

struct StyleCase {
    const char* name;
    const SoundButtonStyle* style;
};
// Test names show the case name, not its bytes.
void PrintTo(const StyleCase& c, std::ostream* os) {
    *os << c.name;
}

class EveryStyle : public SoundSwitch, public ::testing::WithParamInterface<StyleCase> {
protected:
    const SoundButtonStyle& style() { return *GetParam().style; }
};

TEST_P(EveryStyle, OnAtBuildShowsOnAndStartsTheSceneMusicAtFullVolume) {
    play.start(SoundBoard::scene(style()));
    EXPECT_EQ(shown(), style().onPicture);
    const auto music = play.audio().callsOf("playMusic");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].name, style().music);
    EXPECT_TRUE(music[0].loop);
    EXPECT_EQ(musicVolume(), 1.0f);
    EXPECT_EQ(effectsVolume(), 1.0f);
}

TEST_P(EveryStyle, OffAtBuildShowsOffStartsNoMusicAndMutesBoth) {
    sound_On_Off = 0;
    play.start(SoundBoard::scene(style()));
    EXPECT_EQ(shown(), style().offPicture);
    EXPECT_TRUE(play.audio().callsOf("playMusic").empty());
    EXPECT_EQ(musicVolume(), 0.0f);
    EXPECT_EQ(effectsVolume(), 0.0f);
}

TEST_P(EveryStyle, OffAndOnAgainInTheSameSceneRestartsItsMusicAtFullVolume) {
    play.start(SoundBoard::scene(style()));
    press();
    EXPECT_EQ(sound_On_Off, 0);
    EXPECT_EQ(shown(), style().offPicture);
    EXPECT_EQ(musicVolume(), 0.0f);
    EXPECT_EQ(effectsVolume(), 0.0f);
    // Switching off only turns the volumes to 0; the music is neither stopped nor paused.
    EXPECT_TRUE(play.audio().callsOf("stopMusic").empty());
    EXPECT_TRUE(play.audio().callsOf("pauseMusic").empty());

    press();
    EXPECT_EQ(sound_On_Off, 1);
    EXPECT_EQ(shown(), style().onPicture);
    // One call from the build and one from the second press: switching on starts the music anew.
    EXPECT_EQ(play.audio().callsOf("playMusic").size(), 2u);
    EXPECT_EQ(play.audio().music(), style().music);
    EXPECT_EQ(musicVolume(), 1.0f);
    EXPECT_EQ(effectsVolume(), 1.0f);
    EXPECT_EQ(board().button->selectedImage()->textureName(), style().onPicture)
        << "only the normal picture follows the switch";
}

TEST_P(EveryStyle, OnlyTheBathButtonHasAPressCue) {
    play.start(SoundBoard::scene(style()));
    // Forgets the calls made by the build, so that what follows belongs to the press.
    play.audio().clearCalls();
    press();
    const auto cues = play.audio().callsOf("playEffect");
    if (style().pressCue == nullptr) {
        EXPECT_TRUE(cues.empty());
        EXPECT_TRUE(play.audio().callsOf("stopAllEffects").empty());
        EXPECT_EQ(board().pressCue, snug::EffectId{});
    } else {
        ASSERT_EQ(cues.size(), 1u);
        EXPECT_EQ(cues[0].name, style().pressCue);
        EXPECT_FALSE(cues[0].loop);
        EXPECT_EQ(board().pressCue, cues[0].id) << "the scene keeps the cue's id";
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, EveryStyle,
                         ::testing::Values(StyleCase{"Menu", &kMenuSoundButton},
                                           StyleCase{"Bath", &kBathSoundButton},
                                           StyleCase{"Salon", &kSalonSoundButton},
                                           StyleCase{"Dressup", &kDressupSoundButton}),
                         [](const auto& info) { return std::string(info.param.name); });

// The bath's cue sounds before the toggle, at the volume in force before it.
struct CueCase {
    const char* name;
    int switchAtBuild;
    float cueVolume;
};
// Test names show the case name, not its bytes.
void PrintTo(const CueCase& c, std::ostream* os) {
    *os << c.name;
}

class BathCue : public SoundSwitch, public ::testing::WithParamInterface<CueCase> {};

TEST_P(BathCue, PlaysAfterStoppingEffectsAtTheVolumeBeforeTheToggle) {
    sound_On_Off = GetParam().switchAtBuild;
    play.start(SoundBoard::scene(kBathSoundButton));
    // A looping effect does not end by itself, so if it is gone after the press, the press stopped
    // it.
    const snug::EffectId looping = play.director().audio().playEffect("Shower.m4a", true);
    play.audio().clearCalls();
    press();

    const auto& calls = play.audio().calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0].op, "stopAllEffects");
    EXPECT_EQ(calls[1].op, "playEffect");
    EXPECT_EQ(calls[1].name, "BtnpressSound.mp3");
    // The volume recorded with the cue tells the order: a switch turned first would give 0 where 1
    // is expected, and 1 where 0 is.
    EXPECT_EQ(calls[1].volume, GetParam().cueVolume);
    EXPECT_FALSE(play.audio().playingEffects().contains(looping));
    EXPECT_TRUE(play.audio().playingEffects().contains(board().pressCue));
    // The toggle inverts the volume: a cue at 1.0 leaves 1 - 1 = 0, a cue at 0.0 leaves 1 - 0 = 1.
    EXPECT_EQ(effectsVolume(), 1.0f - GetParam().cueVolume) << "and then the switch turns";
}

INSTANTIATE_TEST_SUITE_P(Switch, BathCue,
                         ::testing::Values(CueCase{"AudibleWhenSwitchingOff", 1, 1.0f},
                                           CueCase{"SilentWhenSwitchingOn", 0, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundSwitch, BathPressPurgesTexturesNobodyUses) {
    play.start(SoundBoard::scene(kBathSoundButton));
    snug::TextureCache& cache = play.director().textureCache();
    (void)cache.addImage("left_behind_ipad.png");
    // The handle from addImage was discarded, so nobody uses this texture. It must be present now,
    // or its absence after the press would prove nothing.
    ASSERT_TRUE(cache.contains("left_behind_ipad.png"));
    press();
    EXPECT_FALSE(cache.contains("left_behind_ipad.png"));
    EXPECT_TRUE(cache.contains(kBathSoundButton.offPicture)) << "the picture just shown stays";
}

TEST_F(SoundSwitch, OffInTheSalonCarriesOverToTheBathBuiltAfter) {
    play.start(SoundBoard::scene(kSalonSoundButton));
    press();
    // Cleared after the salon's own music call, so an empty playMusic list below speaks for the
    // bath's build alone.
    play.audio().clearCalls();
    play.director().replaceScene(SoundBoard::scene(kBathSoundButton));
    play.frames(1);

    EXPECT_EQ(shown(), "soundoff_bath_ipad.png");
    EXPECT_TRUE(play.audio().callsOf("playMusic").empty());
    EXPECT_EQ(musicVolume(), 0.0f);
    EXPECT_EQ(effectsVolume(), 0.0f);

    // The bath started no music at its build, so this press has to start it, with the bath's track
    // and not the salon's.
    press();
    EXPECT_EQ(shown(), "soundon_bath_ipad.png");
    EXPECT_EQ(play.audio().music(), "BathroomBgSound.mp3");
    EXPECT_EQ(musicVolume(), 1.0f);
    EXPECT_EQ(effectsVolume(), 1.0f);
}

TEST_F(SoundSwitch, PressedThroughTheMenuItTogglesTheSameWay) {
    play.start(SoundBoard::scene(kMenuSoundButton));
    snug::MenuItemImage& button = *board().button;
    const snug::Size size = button.contentSize();
    // The middle of the button in its own coordinates, turned into the world point where the tap
    // lands.
    play.tap(button.convertToWorldSpace({size.width / 2, size.height / 2}));
    EXPECT_EQ(sound_On_Off, 0);
    EXPECT_EQ(shown(), "soundoff_ipad.png");
    EXPECT_FALSE(button.selectedImage()->isVisible()) << "released: the normal picture shows";
    EXPECT_TRUE(button.normalImage()->isVisible());
}

} // namespace
