#pragma once

#include "engine/services/audio_player.hpp"

namespace snug {
class MenuItemImage;
}

// What a scene's sound button shows and plays: one constant per kind of scene, shared by the dog and
// the cat version. The press cue, when there is one, sounds on every press.
struct SoundButtonStyle {
    const char* onPicture;
    const char* offPicture;
    const char* music;
    const char* pressCue; // nullptr: the button makes no sound of its own
};

inline constexpr SoundButtonStyle kMenuSoundButton{"sound_ipad.png", "soundoff_ipad.png", "LevelBgSound.mp3",
                                                   nullptr};
inline constexpr SoundButtonStyle kBathSoundButton{"soundon_bath_ipad.png", "soundoff_bath_ipad.png",
                                                   "BathroomBgSound.mp3", "BtnpressSound.mp3"};
inline constexpr SoundButtonStyle kSalonSoundButton{"play_sound_ipad.png", "play_soundoff_ipad.png",
                                                    "HairBgSound.mp3", nullptr};
inline constexpr SoundButtonStyle kDressupSoundButton{"dressup_sound_ipad.png", "dressup_soundoff_ipad.png",
                                                      "DressupBgSound.mp3", nullptr};

// Full volume: the player clamps it to 1.
inline constexpr float kFullVolume = 5.0f;

// A scene build, once its sound button exists: shows the switch and starts the music when it is on.
void applySoundSwitchAtBuild(snug::MenuItemImage& button, const SoundButtonStyle& style);

// The sound button's press. Returns the id of the press cue when the style has one (the scene keeps it),
// else none.
snug::EffectId toggleSoundSwitch(snug::MenuItemImage& button, const SoundButtonStyle& style);
