#pragma once

#include "engine/services/audio_player.hpp"

#include <map>
#include <string>
#include <vector>

namespace snug {

// An audio player that plays nothing and remembers every call and the state it would be in.
class RecordingAudio final : public AudioPlayer {
public:
    struct Call {
        std::string op;   // "playMusic", "stopMusic", "pauseMusic", "resumeMusic", "musicVolume",
                          // "playEffect", "stopEffect", "stopAllEffects", "preload", "effectsVolume"
        std::string name; // asset name where the call has one
        bool loop = false;
        unsigned id = 0;  // the effect id returned or stopped
        float volume = 0; // the volume set, or the effects volume in force at playEffect
    };
    struct Effect {
        std::string name;
        bool loop;
        float volume;
    };

    void playBackgroundMusic(const std::string& name, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;
    [[nodiscard]] float backgroundMusicVolume() const override { return m_musicVolume; }
    unsigned playEffect(const std::string& name, bool loop) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void preloadEffect(const std::string& name) override;
    void setEffectsVolume(float volume) override;
    [[nodiscard]] float effectsVolume() const override { return m_effectsVolume; }

    [[nodiscard]] const std::vector<Call>& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }
    [[nodiscard]] std::vector<Call> callsOf(const std::string& op) const;
    [[nodiscard]] const std::string& music() const { return m_music; }
    [[nodiscard]] bool isMusicPlaying() const { return !m_music.empty() && !m_musicPaused; }
    [[nodiscard]] bool isMusicPaused() const { return m_musicPaused; }
    // Effects started and not stopped (once effects never end by themselves here).
    [[nodiscard]] const std::map<unsigned, Effect>& playingEffects() const { return m_effects; }
    [[nodiscard]] const std::vector<std::string>& preloaded() const { return m_preloaded; }
    // Ids passed to stopEffect that this player never returned.
    [[nodiscard]] const std::vector<unsigned>& strayStops() const { return m_strayStops; }

private:
    std::vector<Call> m_calls;
    std::string m_music;
    bool m_musicPaused = false;
    float m_musicVolume = 1;
    float m_effectsVolume = 1;
    unsigned m_nextId = 1;
    std::map<unsigned, Effect> m_effects;
    std::vector<std::string> m_preloaded;
    std::vector<unsigned> m_strayStops;
};

} // namespace snug
