#pragma once

#include "engine/backends/sdl2/audio/mixer.hpp"
#include "engine/backends/sdl2/audio/music_stream.hpp"
#include "engine/backends/sdl2/audio/sound_cache.hpp"
#include "engine/services/audio_player.hpp"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

namespace snug {

// What the host may ask of the audio device; SDL may grant another rate or channel count.
struct SdlAudioConfig {
    int sampleRate = 44100;
    int channels = 2;
    int bufferFrames = 1024; // per callback: about 23 ms at 44.1 kHz
    // Tried when the usual driver has no device (a machine without a sound card); empty for none.
    std::string fallbackDriver = "dummy";
    // False: the player keeps track silently until startDevice(), so SDL's audio start-up (a sound
    // server's connection) can wait until a window shows its first frame.
    bool openAtStart = true;
};

// The audio player on an SDL2 audio device: our Mixer runs in SDL's audio callback, every public call
// comes from the game thread. Start-up never fails: without a device it uses the fallback driver, and
// without that it runs silent while still tracking music, effects and volumes. It starts SDL's audio
// subsystem for itself (SDL counts the users), so create it before SDL_Quit and destroy it first.
// The device opens at construction, or at startDevice() when the config says so: until then the
// player is silent and tracks everything, and sounds started meanwhile play from that moment on.
// Sounds come from the sound decoder the host hands in. Effects are decoded on a worker at preload (or
// on the game thread at a first play that was not preloaded) and cached within the sound cache's byte
// budget; music is streamed, never decoded whole.
class SdlAudioPlayer final : public AudioPlayer {
public:
    // `decoder` must outlive the player.
    explicit SdlAudioPlayer(SoundDecoder& decoder, const SdlAudioConfig& config = {});
    ~SdlAudioPlayer() override;
    SdlAudioPlayer(const SdlAudioPlayer&) = delete;
    SdlAudioPlayer& operator=(const SdlAudioPlayer&) = delete;

    // Opens the audio device of a player made with openAtStart false; once, later calls do nothing. The
    // device's own rate and channel count are taken while no sound has been asked for yet; after
    // that SDL converts to the device from the format the player already decodes to.
    void startDevice();

    // The SDL audio driver in use ("pulseaudio", "dummy", ...), empty when running silent.
    [[nodiscard]] const std::string& driver() const { return m_driver; }
    // The rate and channels everything is decoded to: the device's.
    [[nodiscard]] const PcmFormat& format() const { return m_format; }
    // Frames the audio thread has mixed since start-up; stays 0 when silent.
    [[nodiscard]] std::uint64_t mixedFrames() const { return m_mixedFrames.load(std::memory_order_relaxed); }
    [[nodiscard]] bool effectPlaying(EffectId id) const;
    // Whether the sound `name` is decoded and held (or known not to decode): a preload has finished.
    [[nodiscard]] bool effectReady(const std::string& name) const { return m_cache->contains(name); }
    [[nodiscard]] bool musicPlaying() const;
    [[nodiscard]] bool musicPaused() const;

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
    class Lock;

    bool start(bool followDevice);
    bool openDevice(bool followDevice);
    void stopSubsystem();
    static void fill(void* self, std::uint8_t* stream, int bytes);

    SoundDecoder& m_decoder;
    const SdlAudioConfig m_config;
    std::uint32_t m_device = 0; // 0 when silent
    bool m_deviceTried = false;
    bool m_asked = false; // a sound was asked for: the cache or the mixer may hold the present format
    bool m_subsystem = false;
    std::string m_driver;
    PcmFormat m_format;
    std::optional<SoundCache> m_cache;
    std::optional<Mixer> m_mixer;
    // The player's own reference to the mixer's music, so a stream is destroyed (its thread joined)
    // outside the audio lock.
    std::shared_ptr<MusicStream> m_music;
    std::unordered_set<std::string> m_badMusic; // logged once, not retried
    std::atomic<std::uint64_t> m_mixedFrames{0};
};

} // namespace snug
