#include "engine/backends/sdl2/audio/sdl_audio_player.hpp"

#include "engine/log.hpp"
#include "engine/outside_text.hpp"

#include <SDL.h>

namespace snug {

// Serialises the game thread with the audio callback, which SDL runs under the same device lock.
// Silent, there is no audio thread and nothing to lock.
class SdlAudioPlayer::Lock {
public:
    explicit Lock(const SdlAudioPlayer& player) : m_device(player.m_device) {
        if (m_device != 0) {
            SDL_LockAudioDevice(m_device);
        }
    }
    ~Lock() {
        if (m_device != 0) {
            SDL_UnlockAudioDevice(m_device);
        }
    }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    SDL_AudioDeviceID m_device;
};

SdlAudioPlayer::SdlAudioPlayer(SoundDecoder& decoder, const SdlAudioConfig& config)
    : m_decoder(decoder), m_config(config), m_format{config.sampleRate, config.channels} {
    m_cache.emplace(m_decoder, m_format);
    m_mixer.emplace(m_format);
    if (config.openAtStart) {
        startDevice();
    }
}

void SdlAudioPlayer::startDevice() {
    if (m_deviceTried) {
        return;
    }
    m_deviceTried = true;
    const PcmFormat before = m_format;
    // Once a sound was asked for, the cache and the mixer hold the format they had: SDL converts.
    const bool followDevice = !m_asked;
    if (!start(followDevice)) {
        return;
    }
    if (m_format != before) {
        // Nothing was decoded or mixed yet, so both start afresh at the device's format; only the
        // volumes carry over.
        const float music = m_mixer->musicVolume();
        const float effects = m_mixer->effectsVolume();
        m_cache.emplace(m_decoder, m_format);
        m_mixer.emplace(m_format);
        m_mixer->setMusicVolume(music);
        m_mixer->setEffectsVolume(effects);
    }
    log("audio: SDL driver %s, %d Hz, %d channels", m_driver.c_str(), m_format.sampleRate, m_format.channels);
    // The device opened paused, so the callback first runs here, with the mixer in place.
    SDL_PauseAudioDevice(m_device, 0);
}

SdlAudioPlayer::~SdlAudioPlayer() {
    if (m_device != 0) {
        SDL_CloseAudioDevice(m_device); // waits for the audio thread to finish
    }
    m_mixer.reset();
    m_music.reset();
    stopSubsystem();
}

bool SdlAudioPlayer::start(bool followDevice) {
    const SdlAudioConfig& config = m_config;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        m_subsystem = true;
        if (openDevice(followDevice)) {
            return true;
        }
        stopSubsystem();
    }
    // SDL's error text can repeat what the environment named (SDL_AUDIODRIVER).
    const std::string reason = outsideText(SDL_GetError());
    if (config.fallbackDriver.empty()) {
        logWarning("audio: no audio device (%s); running silent", reason.c_str());
        return false;
    }
    // The override outranks an SDL_AUDIODRIVER variable that names a driver this machine cannot use.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, config.fallbackDriver.c_str(), SDL_HINT_OVERRIDE);
    const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (started) {
        m_subsystem = true;
        if (openDevice(followDevice)) {
            logWarning("audio: no audio device (%s); using the %s driver", reason.c_str(), m_driver.c_str());
            return true;
        }
        stopSubsystem();
    }
    logWarning("audio: no audio device (%s), nor the %s driver (%s); running silent", reason.c_str(),
               outsideText(config.fallbackDriver).c_str(), outsideText(SDL_GetError()).c_str());
    return false;
}

bool SdlAudioPlayer::openDevice(bool followDevice) {
    SDL_AudioSpec wanted{};
    wanted.freq = m_format.sampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = static_cast<Uint8>(m_format.channels);
    wanted.samples = static_cast<Uint16>(m_config.bufferFrames);
    wanted.callback = &SdlAudioPlayer::fill;
    wanted.userdata = this;
    SDL_AudioSpec granted{};
    // Float samples are kept (SDL converts if the hardware wants integers). Rate and channels follow the
    // device where they may, so the decoder converts every sound to them once rather than SDL on every
    // callback; a device opened after sounds were decoded keeps their format and SDL converts.
    const int changes = followDevice ? SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE : 0;
    m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &granted, changes);
    if (m_device == 0) {
        return false;
    }
    m_format = PcmFormat{granted.freq, granted.channels};
    const char* driver = SDL_GetCurrentAudioDriver();
    m_driver = driver != nullptr ? driver : "";
    return true;
}

void SdlAudioPlayer::stopSubsystem() {
    if (m_subsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_subsystem = false;
    }
}

void SdlAudioPlayer::fill(void* self, std::uint8_t* stream, int bytes) {
    auto* player = static_cast<SdlAudioPlayer*>(self);
    const auto frameBytes = sizeof(float) * static_cast<std::size_t>(player->m_format.channels);
    const std::size_t frames = static_cast<std::size_t>(bytes) / frameBytes;
    player->m_mixer->mix(reinterpret_cast<float*>(stream), frames);
    player->m_mixedFrames.fetch_add(frames, std::memory_order_relaxed);
}

// Decoding (the cache) happens before taking the lock, so the audio thread never waits on it.

void SdlAudioPlayer::devicePlayMusic(const std::string& name, bool loop) {
    m_asked = true;
    std::shared_ptr<MusicStream> music;
    if (m_badMusic.count(name) == 0) {
        music = MusicStream::open(m_decoder, name, m_format, loop);
        if (!music) {
            m_badMusic.insert(name);
        }
    }
    {
        Lock lock(*this);
        m_mixer->playMusic(music);
    }
    m_music = std::move(music); // the old stream ends here, unlocked
}

void SdlAudioPlayer::deviceStopMusic() {
    m_asked = true;
    {
        Lock lock(*this);
        m_mixer->stopMusic();
    }
    m_music.reset();
}

void SdlAudioPlayer::devicePauseMusic() {
    m_asked = true;
    Lock lock(*this);
    m_mixer->pauseMusic();
}

void SdlAudioPlayer::deviceResumeMusic() {
    m_asked = true;
    Lock lock(*this);
    m_mixer->resumeMusic();
}

void SdlAudioPlayer::deviceSetMusicVolume(float volume) {
    Lock lock(*this);
    m_mixer->setMusicVolume(volume);
}

void SdlAudioPlayer::devicePlayEffect(EffectId id, const std::string& name, bool loop) {
    m_asked = true;
    auto sound = m_cache->get(name);
    Lock lock(*this);
    m_mixer->playEffect(id, std::move(sound), loop);
}

void SdlAudioPlayer::deviceStopEffect(EffectId id) {
    m_asked = true;
    Lock lock(*this);
    m_mixer->stopEffect(id);
}

void SdlAudioPlayer::deviceStopAllEffects() {
    m_asked = true;
    Lock lock(*this);
    m_mixer->stopAllEffects();
}

void SdlAudioPlayer::devicePreloadEffect(const std::string& name) {
    m_asked = true;
    m_cache->preload(name);
}

void SdlAudioPlayer::deviceSetEffectsVolume(float volume) {
    Lock lock(*this);
    m_mixer->setEffectsVolume(volume);
}

bool SdlAudioPlayer::effectPlaying(EffectId id) const {
    Lock lock(*this);
    return m_mixer->effectPlaying(id);
}

bool SdlAudioPlayer::musicPlaying() const {
    Lock lock(*this);
    return m_mixer->musicPlaying();
}

bool SdlAudioPlayer::musicPaused() const {
    Lock lock(*this);
    return m_mixer->musicPaused();
}

} // namespace snug
