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
    explicit AuditedAudio(RecordingAudio& inner) : AudioPlayer(kIdBase + 1), m_inner(inner) {}

    // A stopEffect of an id that playEffect never returned, and the scene that made it.
    struct StrayStop {
        EffectId id{};
        std::optional<SceneKind> scene;
    };
    // In the order they were made.
    [[nodiscard]] const std::vector<StrayStop>& strayStops() const { return m_strays; }
    void clearStrayStops() { m_strays.clear(); }
    [[nodiscard]] std::uint64_t effectsPlayed() const { return m_played; }
    [[nodiscard]] RecordingAudio& recording() { return m_inner; }

protected:
    void devicePlayMusic(const std::string& name, bool loop) override {
        m_inner.playBackgroundMusic(name, loop);
    }
    void deviceStopMusic() override { m_inner.stopBackgroundMusic(); }
    void devicePauseMusic() override { m_inner.pauseBackgroundMusic(); }
    void deviceResumeMusic() override { m_inner.resumeBackgroundMusic(); }
    void deviceSetMusicVolume(float volume) override { m_inner.setBackgroundMusicVolume(volume); }
    void devicePlayEffect(EffectId id, const std::string& name, bool loop) override;
    void deviceStopEffect(EffectId id) override;
    void deviceStopAllEffects() override { m_inner.stopAllEffects(); }
    void devicePreloadEffect(const std::string& name) override { m_inner.preloadEffect(name); }
    void deviceSetEffectsVolume(float volume) override { m_inner.setEffectsVolume(volume); }
    // Ids this player never handed out are kept as stray stops.
    void ignoredStop(EffectId id, bool handedOut) override;

private:
    RecordingAudio& m_inner;
    std::vector<StrayStop> m_strays;
    std::uint64_t m_played = 0;
    std::uint32_t m_firstInner = 0; // the recording fake's id of our first play
};

} // namespace snug::reliability
