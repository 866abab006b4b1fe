/*
 * Mixes one music source and a list of effect voices into a float buffer. The owner's calls change
 * what plays; mix, on the audio thread, clears the buffer, adds the music, then each voice, and
 * clips the sum. The two sides meet in the ended flags: mixing sets them, and later owner calls
 * drop what they mark. Nothing here locks, so the owner must keep its calls and mix apart.
 */
#include "engine/backends/sdl2/audio/mixer.hpp"

#include "engine/log.hpp"

#include <algorithm>

namespace snug {

Mixer::Mixer(PcmFormat format) : m_format(format) {
    // Reserved up front so that a burst of effects does not reallocate while the audio thread waits.
    m_effects.reserve(kMaxEffects);
    // The clamp keeps a negative channel count from turning into a huge size. Two channels need
    // 1024 floats.
    m_musicBlock.resize(kMusicBlockFrames * static_cast<std::size_t>(std::max(format.channels, 0)));
}

// Refusing empty sounds matters beyond silence: a looping voice of zero frames would never leave
// the loop in add.
bool Mixer::playable(const PcmSound* sound) const {
    if (sound == nullptr || sound->frames() == 0) {
        return false;
    }
    if (sound->format != m_format) {
        logWarning("audio: a sound of %d Hz x %d channels cannot play in a mixer of %d Hz x %d channels",
                   sound->format.sampleRate, sound->format.channels, m_format.sampleRate, m_format.channels);
        return false;
    }
    return true;
}

// Dropping a reference may free a whole sound, so it happens here, in the owner's call, and not in
// mix.
void Mixer::releaseEnded() {
    if (m_musicEnded) {
        m_music.reset();
        m_musicEnded = false;
    }
    std::erase_if(m_effects, [](const Voice& voice) { return voice.ended; });
}

void Mixer::playMusic(std::shared_ptr<MusicSource> music) {
    releaseEnded();
    m_musicPaused = false;
    m_musicEnded = false;
    if (music && music->format() != m_format) {
        logWarning("audio: music of %d Hz x %d channels cannot play in a mixer of %d Hz x %d channels",
                   music->format().sampleRate, music->format().channels, m_format.sampleRate,
                   m_format.channels);
        // The null is still stored below, so a refused source also stops the music that was
        // playing.
        music.reset();
    }
    m_music = std::move(music);
}

void Mixer::playMusic(std::shared_ptr<const PcmSound> sound, bool loop) {
    playMusic(playable(sound.get()) ? std::make_shared<BufferMusic>(std::move(sound), loop) : nullptr);
}

void Mixer::stopMusic() {
    m_music.reset();
    m_musicEnded = false;
    m_musicPaused = false;
}

void Mixer::pauseMusic() {
    releaseEnded();
    // Ended music was released just above, so a pause holds only if a track is still there to
    // resume.
    m_musicPaused = m_music != nullptr;
}

void Mixer::resumeMusic() {
    m_musicPaused = false;
}

bool Mixer::musicPlaying() const {
    return m_music != nullptr && !m_musicEnded;
}

bool Mixer::musicPaused() const {
    return m_musicPaused && musicPlaying();
}

void Mixer::setMusicVolume(float volume) {
    m_musicVolume = clampVolume(volume);
}

void Mixer::playEffect(EffectId id, std::shared_ptr<const PcmSound> sound, bool loop) {
    releaseEnded();
    if (!playable(sound.get())) {
        return;
    }
    // Ended voices are already gone, so a full list means 32 that still sound. The list is in
    // starting order: if the first two loop and the third does not, the third gives way.
    if (m_effects.size() >= kMaxEffects) {
        // A child tapping fast should hear the newest tap; a loop is stopped only by its owner.
        const auto oldest =
            std::find_if(m_effects.begin(), m_effects.end(), [](const Voice& v) { return !v.loop; });
        if (oldest == m_effects.end()) {
            logWarning("audio: %zu looping effects already play; effect %u stays silent", m_effects.size(),
                       effectIdValue(id));
            return;
        }
        m_effects.erase(oldest);
    }
    // Adding at the end keeps the oldest first, and the space reserved in the constructor is
    // enough.
    m_effects.push_back(Voice{std::move(sound), 0, id, loop, false});
}

void Mixer::stopEffect(EffectId id) {
    releaseEnded();
    std::erase_if(m_effects, [id](const Voice& voice) { return voice.id == id; });
}

void Mixer::stopAllEffects() {
    m_effects.clear();
}

// An ended voice may still be in the list until the owner's next releasing call, so the flag is
// checked as well as the id.
bool Mixer::effectPlaying(EffectId id) const {
    return std::any_of(m_effects.begin(), m_effects.end(),
                       [id](const Voice& voice) { return voice.id == id && !voice.ended; });
}

std::size_t Mixer::effectsPlaying() const {
    return static_cast<std::size_t>(
        std::count_if(m_effects.begin(), m_effects.end(), [](const Voice& voice) { return !voice.ended; }));
}

void Mixer::setEffectsVolume(float volume) {
    m_effectsVolume = clampVolume(volume);
}

// Adds a voice in runs that stop at the end of its sound. A 100-frame loop at position 90, asked
// for 30 frames, gives a run of 10, wraps, gives 20 and stands at 20; without the loop it stops
// after the 10 and is flagged as ended.
void Mixer::add(Voice& voice, float* out, std::size_t frames, float gain) const noexcept {
    const std::size_t channels = static_cast<std::size_t>(m_format.channels);
    const std::size_t length = voice.sound->frames();
    const float* source = voice.sound->samples.data();
    std::size_t done = 0;
    while (done < frames) {
        if (voice.position >= length) {
            if (!voice.loop) {
                break;
            }
            voice.position = 0;
        }
        const std::size_t run = std::min(frames - done, length - voice.position);
        // A muted voice still moves on, so turning the volume up later resumes in time.
        if (gain > 0.0f) {
            const float* from = source + voice.position * channels;
            float* to = out + done * channels;
            for (std::size_t i = 0; i < run * channels; ++i) {
                to[i] += gain * from[i];
            }
        }
        done += run;
        voice.position += run;
    }
    // Flagged as soon as the last frame has sounded, so the game sees the effect end on time.
    voice.ended = !voice.loop && voice.position >= length;
}

// Pulls the music through the fixed block, so any request size works without allocating: 1300
// frames are pulled as 512, 512 and 276.
void Mixer::addMusic(float* out, std::size_t frames) noexcept {
    const std::size_t channels = static_cast<std::size_t>(m_format.channels);
    std::size_t done = 0;
    while (done < frames) {
        const std::size_t want = std::min(frames - done, kMusicBlockFrames);
        // Pulled even when muted, so turning the volume up later resumes in time.
        const std::size_t got = m_music->pull(m_musicBlock.data(), want);
        if (m_musicVolume > 0.0f) {
            float* to = out + done * channels;
            for (std::size_t i = 0; i < got * channels; ++i) {
                to[i] += m_musicVolume * m_musicBlock[i];
            }
        }
        done += got;
        if (got < want) {
            break; // ended, or the stream fell behind: silence until it catches up
        }
    }
    // Asked after pulling, so a short pull alone does not end the music; a stream that fell behind
    // stays loaded and is tried again in the next mix.
    m_musicEnded = m_music->finished();
}

void Mixer::mix(float* out, std::size_t frames) noexcept {
    const std::size_t samples = frames * static_cast<std::size_t>(m_format.channels);
    std::fill(out, out + samples, 0.0f);
    // Paused music is not pulled at all, which is how it keeps its place.
    if (m_music && !m_musicEnded && !m_musicPaused) {
        addMusic(out, frames);
    }
    for (Voice& voice : m_effects) {
        if (!voice.ended) {
            add(voice, out, frames, m_effectsVolume);
        }
    }
    // Several loud sounds at once must saturate, not wrap around when the device turns them into integers.
    for (std::size_t i = 0; i < samples; ++i) {
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
}

} // namespace snug
