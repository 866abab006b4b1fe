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
    : m_decoder(decoder), m_format{config.sampleRate, config.channels} {
    const bool open = start(config);
    m_cache.emplace(m_decoder, m_format);
    m_mixer.emplace(m_format);
    if (open) {
        log("audio: SDL driver %s, %d Hz, %d channels", m_driver.c_str(), m_format.sampleRate,
            m_format.channels);
        // The device opened paused, so the callback first runs here, with the mixer in place.
        SDL_PauseAudioDevice(m_device, 0);
    }
}

SdlAudioPlayer::~SdlAudioPlayer() {
    if (m_device != 0) {
        SDL_CloseAudioDevice(m_device); // waits for the audio thread to finish
    }
    m_mixer.reset();
    m_music.reset();
    stopSubsystem();
}

bool SdlAudioPlayer::start(const SdlAudioConfig& config) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        m_subsystem = true;
        if (openDevice(config)) {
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
        if (openDevice(config)) {
            logWarning("audio: no audio device (%s); using the %s driver", reason.c_str(), m_driver.c_str());
            return true;
        }
        stopSubsystem();
    }
    logWarning("audio: no audio device (%s), nor the %s driver (%s); running silent", reason.c_str(),
               outsideText(config.fallbackDriver).c_str(), outsideText(SDL_GetError()).c_str());
    return false;
}

bool SdlAudioPlayer::openDevice(const SdlAudioConfig& config) {
    SDL_AudioSpec wanted{};
    wanted.freq = config.sampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = static_cast<Uint8>(config.channels);
    wanted.samples = static_cast<Uint16>(config.bufferFrames);
    wanted.callback = &SdlAudioPlayer::fill;
    wanted.userdata = this;
    SDL_AudioSpec granted{};
    // Float samples are kept (SDL converts if the hardware wants integers); rate and channels follow the
    // device, and the decoder converts every sound to them once, rather than SDL on every callback.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &granted,
                                   SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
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
    {
        Lock lock(*this);
        m_mixer->stopMusic();
    }
    m_music.reset();
}

void SdlAudioPlayer::devicePauseMusic() {
    Lock lock(*this);
    m_mixer->pauseMusic();
}

void SdlAudioPlayer::deviceResumeMusic() {
    Lock lock(*this);
    m_mixer->resumeMusic();
}

void SdlAudioPlayer::deviceSetMusicVolume(float volume) {
    Lock lock(*this);
    m_mixer->setMusicVolume(volume);
}

void SdlAudioPlayer::devicePlayEffect(EffectId id, const std::string& name, bool loop) {
    auto sound = m_cache->get(name);
    Lock lock(*this);
    m_mixer->playEffect(id, std::move(sound), loop);
}

void SdlAudioPlayer::deviceStopEffect(EffectId id) {
    Lock lock(*this);
    m_mixer->stopEffect(id);
}

void SdlAudioPlayer::deviceStopAllEffects() {
    Lock lock(*this);
    m_mixer->stopAllEffects();
}

void SdlAudioPlayer::devicePreloadEffect(const std::string& name) {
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
