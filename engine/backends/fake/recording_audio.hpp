#pragma once

#include "engine/services/audio_player.hpp"

#include <map>
#include <string>
#include <vector>

namespace snug {

// An audio player that plays nothing and remembers every call and the state it would be in. It keeps
// the same rules as every player (the base's): volumes as clamped, ids as handed out.
class RecordingAudio final : public AudioPlayer {
public:
    struct Call {
        std::string op;   // "playMusic", "stopMusic", "pauseMusic", "resumeMusic", "musicVolume",
                          // "playEffect", "stopEffect", "stopAllEffects", "preload", "effectsVolume"
        std::string name; // asset name where the call has one
        bool loop = false;
        EffectId id{};    // the effect id returned or stopped
        float volume = 0; // the volume set, or the effects volume in force at playEffect
    };
    struct Effect {
        std::string name;
        bool loop;
        float volume;
    };

    [[nodiscard]] const std::vector<Call>& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }
    [[nodiscard]] std::vector<Call> callsOf(const std::string& op) const;
    [[nodiscard]] const std::string& music() const { return m_music; }
    [[nodiscard]] bool isMusicPlaying() const { return !m_music.empty() && !m_musicPaused; }
    [[nodiscard]] bool isMusicPaused() const { return m_musicPaused; }
    // Effects started and not stopped (once effects never end by themselves here).
    [[nodiscard]] const std::map<EffectId, Effect>& playingEffects() const { return m_effects; }
    [[nodiscard]] const std::vector<std::string>& preloaded() const { return m_preloaded; }
    // Ids passed to stopEffect that this player never returned. Every stopEffect is among calls(),
    // also the ones the rules kept from the device.
    [[nodiscard]] const std::vector<EffectId>& strayStops() const { return m_strayStops; }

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
    void ignoredStop(EffectId id, bool handedOut) override;

private:
    std::vector<Call> m_calls;
    std::string m_music;
    bool m_musicPaused = false;
    std::map<EffectId, Effect> m_effects;
    std::vector<std::string> m_preloaded;
    std::vector<EffectId> m_strayStops;
};

} // namespace snug
