#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <set>
#include <string>

namespace snug {

// The id of one effect started by one player. It mixes neither with numbers nor with other ids;
// EffectId{} (zero) is no effect.
enum class EffectId : std::uint32_t {};

// The number inside an id, for logs and for the hosts that pass ids on as numbers.
[[nodiscard]] constexpr std::uint32_t effectIdValue(EffectId id) {
    return static_cast<std::uint32_t>(id);
}

// A volume limited to 0..1; NaN counts as silence.
[[nodiscard]] inline float clampVolume(float volume) {
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

// The simple audio player: one background music track, any number of effects with ids. Names are sound
// asset names ("Shower.m4a"), read through the process's asset source (or the host's own assets).
//
// The rules every player keeps are written here, once: volumes are clamped to 0..1; effect ids are never
// 0 and never reused within the life of the player; a stop of an id that this player never handed out,
// or has stopped already, never reaches the device. A backend implements only the device hooks below,
// which are called with clamped volumes and with ids of this player.
class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    void playBackgroundMusic(const std::string& name, bool loop) { devicePlayMusic(name, loop); }
    void stopBackgroundMusic() { deviceStopMusic(); }
    void pauseBackgroundMusic() { devicePauseMusic(); }
    void resumeBackgroundMusic() { deviceResumeMusic(); }
    void setBackgroundMusicVolume(float volume) {
        m_musicVolume = clampVolume(volume);
        deviceSetMusicVolume(m_musicVolume);
    }
    [[nodiscard]] float backgroundMusicVolume() const { return m_musicVolume; }

    // Starts an effect and returns its id; a sound that cannot play still gets an id of its own.
    EffectId playEffect(const std::string& name, bool loop) {
        const EffectId id{m_nextId};
        m_nextId = m_nextId == UINT32_MAX ? m_firstId : m_nextId + 1; // after four billion, start over
        if (loop) {
            m_loops.insert(id);
        } else {
            if (m_onces.size() == kKeptOnceIds) {
                m_onces.pop_front();
            }
            m_onces.push_back(id);
        }
        devicePlayEffect(id, name, loop);
        return id;
    }
    // Stops one effect; an id that is not playing (never handed out, stopped or ended) is ignored.
    void stopEffect(EffectId id) {
        if (m_loops.erase(id) == 0) {
            const auto once = std::find(m_onces.begin(), m_onces.end(), id);
            if (once == m_onces.end()) {
                ignoredStop(id, handedOut(id));
                return;
            }
            m_onces.erase(once);
        }
        deviceStopEffect(id);
    }
    void stopAllEffects() {
        m_loops.clear();
        m_onces.clear();
        deviceStopAllEffects();
    }
    // Gets the effect ready ahead of its first play; never blocks for long.
    void preloadEffect(const std::string& name) { devicePreloadEffect(name); }
    void setEffectsVolume(float volume) {
        m_effectsVolume = clampVolume(volume);
        deviceSetEffectsVolume(m_effectsVolume);
    }
    [[nodiscard]] float effectsVolume() const { return m_effectsVolume; }

    // Once effects whose ids stay stoppable: an effect is a few seconds long, and no device sounds more
    // than this many at once, so an older once id has surely ended.
    static constexpr std::size_t kKeptOnceIds = 256;

protected:
    // `firstEffectId` is the first id handed out (a double may keep its ids clear of small numbers).
    explicit AudioPlayer(std::uint32_t firstEffectId = 1)
        : m_firstId(firstEffectId == 0 ? 1 : firstEffectId), m_nextId(m_firstId) {}

    virtual void devicePlayMusic(const std::string& name, bool loop) = 0;
    virtual void deviceStopMusic() = 0;
    virtual void devicePauseMusic() = 0;
    virtual void deviceResumeMusic() = 0;
    // `volume` is already within 0..1.
    virtual void deviceSetMusicVolume(float volume) = 0;
    // `id` is new, never 0.
    virtual void devicePlayEffect(EffectId id, const std::string& name, bool loop) = 0;
    // `id` was handed out by this player and not stopped since; it may have ended by itself.
    virtual void deviceStopEffect(EffectId id) = 0;
    virtual void deviceStopAllEffects() = 0;
    virtual void devicePreloadEffect(const std::string& name) = 0;
    // `volume` is already within 0..1.
    virtual void deviceSetEffectsVolume(float volume) = 0;
    // A stop the rules kept from the device; `handedOut` when this player once gave out the id. For
    // doubles that record it; real players ignore it.
    virtual void ignoredStop(EffectId id, bool handedOut) {
        (void)id;
        (void)handedOut;
    }

    // Whether `id` was handed out by this player (stopped or not).
    [[nodiscard]] bool handedOut(EffectId id) const {
        const std::uint32_t value = effectIdValue(id);
        return value >= m_firstId && value < m_nextId;
    }

private:
    float m_musicVolume = 1.0f;
    float m_effectsVolume = 1.0f;
    std::uint32_t m_firstId;
    std::uint32_t m_nextId;
    std::set<EffectId> m_loops;   // looping effects not stopped
    std::deque<EffectId> m_onces; // the newest once effects not stopped, oldest first
};

} // namespace snug
