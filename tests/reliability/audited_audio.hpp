#pragma once

#include "engine/backends/fake/recording_audio.hpp"
#include "engine/services/audio_player.hpp"
#include "tests/reliability/scene_census.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace snug::reliability {

// An audio player in front of a RecordingAudio that hands out effect ids from a range of their own,
// far above the small numbers scenes keep as placeholders before their first play. The recording fake
// numbers effects 1, 2, 3...: after a thousand plays a placeholder such as 1000 is a real id there, and
// stopping it would stop someone else's effect unnoticed. Here an id that was never handed out stays
// recognisable for the whole run, however many effects were played.
class AuditedAudio final : public AudioPlayer {
public:
    // The first id is kIdBase + 1.
    static constexpr unsigned kIdBase = 1u << 24;

    // `inner` records every call; it must outlive this player.
    explicit AuditedAudio(RecordingAudio& inner) : m_inner(inner) {}

    void playBackgroundMusic(const std::string& name, bool loop) override {
        m_inner.playBackgroundMusic(name, loop);
    }
    void stopBackgroundMusic() override { m_inner.stopBackgroundMusic(); }
    void pauseBackgroundMusic() override { m_inner.pauseBackgroundMusic(); }
    void resumeBackgroundMusic() override { m_inner.resumeBackgroundMusic(); }
    void setBackgroundMusicVolume(float volume) override { m_inner.setBackgroundMusicVolume(volume); }
    [[nodiscard]] float backgroundMusicVolume() const override { return m_inner.backgroundMusicVolume(); }
    unsigned playEffect(const std::string& name, bool loop) override;
    // Ids this player handed out reach the recording fake; any other id is kept as a stray stop.
    void stopEffect(unsigned id) override;
    void stopAllEffects() override { m_inner.stopAllEffects(); }
    void preloadEffect(const std::string& name) override { m_inner.preloadEffect(name); }
    void setEffectsVolume(float volume) override { m_inner.setEffectsVolume(volume); }
    [[nodiscard]] float effectsVolume() const override { return m_inner.effectsVolume(); }

    // A stopEffect of an id that playEffect never returned, and the scene that made it.
    struct StrayStop {
        unsigned id = 0;
        std::optional<SceneKind> scene;
    };
    // In the order they were made.
    [[nodiscard]] const std::vector<StrayStop>& strayStops() const { return m_strays; }
    void clearStrayStops() { m_strays.clear(); }
    [[nodiscard]] std::uint64_t effectsPlayed() const { return m_played; }
    [[nodiscard]] RecordingAudio& recording() { return m_inner; }

private:
    RecordingAudio& m_inner;
    std::vector<StrayStop> m_strays;
    std::uint64_t m_played = 0;
    unsigned m_firstInner = 0; // the recording fake's id of our first play
};

} // namespace snug::reliability
