#pragma once

#include "engine/services/audio_player.hpp"

namespace snug {

// An audio player with no device: it keeps the rules every player keeps (ids, volumes) and plays
// nothing. For hosts that run without sound, such as the headless runner.
class SilentAudioPlayer final : public AudioPlayer {
public:
    SilentAudioPlayer() = default;

protected:
    void devicePlayMusic(const std::string& name, bool loop) override;
    void deviceStopMusic() override {}
    void devicePauseMusic() override {}
    void deviceResumeMusic() override {}
    void deviceSetMusicVolume(float) override {}
    void devicePlayEffect(EffectId id, const std::string& name, bool loop) override;
    void deviceStopEffect(EffectId) override {}
    void deviceStopAllEffects() override {}
    void devicePreloadEffect(const std::string&) override {}
    void deviceSetEffectsVolume(float) override {}
};

} // namespace snug
