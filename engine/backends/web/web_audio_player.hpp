#pragma once

#include "engine/services/audio_player.hpp"

#include <set>
#include <string>

namespace snug {

// The audio player on Web Audio (web_audio.js). Each sound file is read through the asset source and
// handed to the browser's decodeAudioData once; the decoded buffer is kept for the life of the page.
// A play asked for before its sound is decoded starts when the decoding ends (a once effect that was
// stopped by then never starts).
//
// Browsers keep audio silent until the person touches the page. The page unlocks it on the first tap,
// key or click: music asked for before then starts at that moment, from its beginning; once effects
// asked for before then are dropped, since they belong to a moment that has passed; looping effects
// start.
class WebAudioPlayer final : public AudioPlayer {
public:
    static constexpr std::size_t kMaxSoundBytes = 32u << 20;

    WebAudioPlayer();
    // Stops everything this player started.
    ~WebAudioPlayer() override;
    WebAudioPlayer(const WebAudioPlayer&) = delete;
    WebAudioPlayer& operator=(const WebAudioPlayer&) = delete;

    // Whether effect `id` is waiting for its sound or playing: not stopped, not ended by itself.
    [[nodiscard]] bool isEffectPlaying(EffectId id) const;

protected:
    void devicePlayMusic(const std::string& name, bool loop) override;
    void deviceStopMusic() override;
    void devicePauseMusic() override;
    void deviceResumeMusic() override;
    void deviceSetMusicVolume(float volume) override;
    void devicePlayEffect(EffectId id, const std::string& name, bool loop) override;
    void deviceStopEffect(EffectId id) override;
    void deviceStopAllEffects() override;
    void devicePreloadEffect(const std::string& name) override;
    void deviceSetEffectsVolume(float volume) override;

private:
    // Sends the sound's bytes to the browser the first time it is named; false when there is no file.
    bool load(const std::string& name);

    std::set<std::string> m_sent;
    std::set<std::string> m_missing;
};

} // namespace snug
