/*
 * Turns the base player's device calls into entries in one ordered log and, beside it, keeps the
 * state a real device would be in: the current music, its pause flag and the running effects.
 * Volume changes leave only a log entry. A test can therefore check the order of calls or just the
 * end result.
 */
#include "engine/backends/fake/recording_audio.hpp"

#include <algorithm>

namespace snug {

void RecordingAudio::devicePlayMusic(const std::string& name, bool loop) {
    m_calls.push_back({"playMusic", name, loop, {}, backgroundMusicVolume()});
    m_music = name;
    m_musicPaused = false;
}

void RecordingAudio::deviceStopMusic() {
    // Logged before the name is cleared, so the entry still says which music was stopped.
    m_calls.push_back({"stopMusic", m_music});
    m_music.clear();
    m_musicPaused = false;
}

void RecordingAudio::devicePauseMusic() {
    m_calls.push_back({"pauseMusic", m_music});
    // With no music set, a pause is logged but nothing counts as paused.
    m_musicPaused = !m_music.empty();
}

void RecordingAudio::deviceResumeMusic() {
    m_calls.push_back({"resumeMusic", m_music});
    m_musicPaused = false;
}

void RecordingAudio::deviceSetMusicVolume(float volume) {
    m_calls.push_back({"musicVolume", {}, false, {}, volume});
}

void RecordingAudio::devicePlayEffect(EffectId id, const std::string& name, bool loop) {
    // Playing under an id still in the map replaces its entry.
    m_effects[id] = {name, loop, effectsVolume()};
    m_calls.push_back({"playEffect", name, loop, id, effectsVolume()});
}

void RecordingAudio::deviceStopEffect(EffectId id) {
    m_calls.push_back({"stopEffect", {}, false, id});
    m_effects.erase(id);
}

void RecordingAudio::ignoredStop(EffectId id, bool handedOut) {
    m_calls.push_back({"stopEffect", {}, false, id});
    // An id that was handed out is logged but is not a stray.
    if (!handedOut) {
        m_strayStops.push_back(id);
    }
}

void RecordingAudio::deviceStopAllEffects() {
    m_calls.push_back({"stopAllEffects", {}});
    m_effects.clear();
}

void RecordingAudio::devicePreloadEffect(const std::string& name) {
    m_calls.push_back({"preload", name});
    m_preloaded.push_back(name);
}

void RecordingAudio::deviceSetEffectsVolume(float volume) {
    m_calls.push_back({"effectsVolume", {}, false, {}, volume});
}

std::vector<RecordingAudio::Call> RecordingAudio::callsOf(const std::string& op) const {
    std::vector<Call> out;
    std::copy_if(m_calls.begin(), m_calls.end(), std::back_inserter(out),
                 [&](const Call& c) { return c.op == op; });
    return out;
}

} // namespace snug
