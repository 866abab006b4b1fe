/*
 * Switches music and effects together by volume and keeps the button's picture in step with
 * sound_On_Off. A scene build only reads that flag, so the choice carries over from scene to
 * scene; a press flips it.
 */
#include "game/common/sound_switch.hpp"

#include "engine/director.hpp"
#include "engine/menu.hpp"
#include "engine/services/audio_player.hpp"
#include "game/common/game_state.hpp"

namespace {

void setVolumes(float volume) {
    auto& audio = snug::Director::instance().audio();
    audio.setBackgroundMusicVolume(volume);
    audio.setEffectsVolume(volume);
}

void switchOn(snug::MenuItemImage& button, const SoundButtonStyle& style) {
    button.setNormalImage(style.onPicture);
    snug::Director::instance().audio().playBackgroundMusic(style.music, true);
    setVolumes(kFullVolume);
}

void switchOff(snug::MenuItemImage& button, const SoundButtonStyle& style) {
    button.setNormalImage(style.offPicture);
    // The music goes on silently: turning it up again later needs no restart of the track.
    setVolumes(0.0f);
}

} // namespace

void applySoundSwitchAtBuild(snug::MenuItemImage& button, const SoundButtonStyle& style) {
    if (sound_On_Off == 1) {
        switchOn(button, style);
    } else {
        // The scene's track is not started here: after a muted build, it first plays when a press
        // reaches switchOn.
        switchOff(button, style);
    }
}

snug::EffectId toggleSoundSwitch(snug::MenuItemImage& button, const SoundButtonStyle& style) {
    snug::EffectId cue{};
    auto& director = snug::Director::instance();
    if (style.pressCue) {
        // Played before the toggle, at the volume in force before it.
        director.audio().stopAllEffects();
        cue = director.audio().playEffect(style.pressCue, false);
        director.purgeCachedTextures();
    }
    // Only exactly 1 counts as on: at any other value, say 2, a press turns the sound on and
    // leaves the flag at 1.
    if (sound_On_Off == 1) {
        sound_On_Off = 0;
        switchOff(button, style);
    } else {
        switchOn(button, style);
        sound_On_Off = 1;
    }
    return cue;
}
