#pragma once

#include "engine/backends/sdl2/audio/music_source.hpp"
#include "engine/pcm_sound.hpp"
#include "engine/services/audio_player.hpp"

#include <cstddef>
#include <memory>
#include <vector>

namespace snug {

// The mixing core of the audio player: one music track and a set of effects, pulled as interleaved float
// frames. It knows nothing of SDL, so tests can pull samples deterministically. Not thread-safe: the owner
// serialises every call (the SDL player holds the audio device lock). mix() neither allocates nor frees:
// a voice that ends there is only flagged, and its sound is let go by the owner's next call.
class Mixer {
public:
    // How many effects sound at once; a new one past that replaces the oldest one-shot effect.
    static constexpr std::size_t kMaxEffects = 32;
    // Music is pulled through a buffer of this many frames, made once.
    static constexpr std::size_t kMusicBlockFrames = 512;

    // Every sound played must have `format`: the one the decoder was asked for.
    explicit Mixer(PcmFormat format);

    [[nodiscard]] const PcmFormat& format() const { return m_format; }

    // Plays `music` from where it stands as the music, replacing any, unpaused. The mixer shares it
    // until the music stops or is replaced; the owner should keep a reference too, so that the source
    // is never destroyed under the audio lock. A null source, or one of another format, just stops it.
    void playMusic(std::shared_ptr<MusicSource> music);
    // A decoded sound as the music, from its start.
    void playMusic(std::shared_ptr<const PcmSound> sound, bool loop);
    void stopMusic();
    // Holds the music where it is; resumeMusic carries on from there. Both ignore a missing track.
    void pauseMusic();
    void resumeMusic();
    // A track is loaded and has not ended (a paused track counts).
    [[nodiscard]] bool musicPlaying() const;
    [[nodiscard]] bool musicPaused() const;
    // Applies to the music from the next mixed frame on.
    void setMusicVolume(float volume);
    [[nodiscard]] float musicVolume() const { return m_musicVolume; }

    // Starts `sound` as the effect `id` (the player's, new). A sound that cannot play (null, empty or of
    // another format) is dropped: its id is simply never playing.
    void playEffect(EffectId id, std::shared_ptr<const PcmSound> sound, bool loop);
    // Ignores an id that is not playing.
    void stopEffect(EffectId id);
    void stopAllEffects();
    [[nodiscard]] bool effectPlaying(EffectId id) const;
    [[nodiscard]] std::size_t effectsPlaying() const;
    // Applies to every effect, playing or future, from the next mixed frame on.
    void setEffectsVolume(float volume);
    [[nodiscard]] float effectsVolume() const { return m_effectsVolume; }

    // Overwrites `out` (frames x channels floats) with the next `frames` frames of the mix, clipped to
    // -1..1. Called from the audio thread.
    void mix(float* out, std::size_t frames) noexcept;

private:
    struct Voice {
        std::shared_ptr<const PcmSound> sound;
        std::size_t position = 0; // the next frame to play
        EffectId id{};
        bool loop = false;
        bool ended = false;
    };

    [[nodiscard]] bool playable(const PcmSound* sound) const;
    void releaseEnded();
    void add(Voice& voice, float* out, std::size_t frames, float gain) const noexcept;

    void addMusic(float* out, std::size_t frames) noexcept;

    PcmFormat m_format;
    std::shared_ptr<MusicSource> m_music;
    bool m_musicEnded = false;
    std::vector<float> m_musicBlock;
    bool m_musicPaused = false;
    float m_musicVolume = 1.0f;
    std::vector<Voice> m_effects; // oldest first
    float m_effectsVolume = 1.0f;
};

} // namespace snug
