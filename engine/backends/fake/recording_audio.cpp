/*
 * Each call that changes something is written to one log in call order and also applied to a small
 * model of the player: the current music, its pause flag, both volumes and the effects still
 * running. Nothing is played, so queries answer from that model alone.
 */
#include "engine/backends/fake/recording_audio.hpp"

#include <algorithm>

namespace snug {
namespace {
float clampVolume(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
} // namespace

void RecordingAudio::playBackgroundMusic(const std::string& name, bool loop) {
    m_calls.push_back({"playMusic", name, loop, 0, m_musicVolume});
    m_music = name;
    m_musicPaused = false;
}

void RecordingAudio::stopBackgroundMusic() {
    // Logged before the name is cleared, so the entry still tells which music was stopped; it is
    // empty if none was set.
    m_calls.push_back({"stopMusic", m_music});
    m_music.clear();
    m_musicPaused = false;
}

void RecordingAudio::pauseBackgroundMusic() {
    m_calls.push_back({"pauseMusic", m_music});
    // Pausing with no music set leaves the flag false, so paused implies a music name.
    m_musicPaused = !m_music.empty();
}

void RecordingAudio::resumeBackgroundMusic() {
    m_calls.push_back({"resumeMusic", m_music});
    m_musicPaused = false;
}

void RecordingAudio::setBackgroundMusicVolume(float volume) {
    m_musicVolume = clampVolume(volume);
    m_calls.push_back({"musicVolume", {}, false, 0, m_musicVolume});
}

unsigned RecordingAudio::playEffect(const std::string& name, bool loop) {
    const unsigned id = m_nextId++;
    m_effects[id] = {name, loop, m_effectsVolume};
    m_calls.push_back({"playEffect", name, loop, id, m_effectsVolume});
    return id;
}

void RecordingAudio::stopEffect(unsigned id) {
    m_calls.push_back({"stopEffect", {}, false, id});
    // Ids run from 1 to m_nextId - 1. After two effects m_nextId is 3, so stopping 0 or 3 is
    // stray, while stopping 2 twice is not.
    if (id == 0 || id >= m_nextId) {
        m_strayStops.push_back(id);
    }
    m_effects.erase(id);
}

void RecordingAudio::stopAllEffects() {
    m_calls.push_back({"stopAllEffects", {}});
    m_effects.clear();
}

void RecordingAudio::preloadEffect(const std::string& name) {
    m_calls.push_back({"preload", name});
    m_preloaded.push_back(name);
}

void RecordingAudio::setEffectsVolume(float volume) {
    m_effectsVolume = clampVolume(volume);
    m_calls.push_back({"effectsVolume", {}, false, 0, m_effectsVolume});
}

std::vector<RecordingAudio::Call> RecordingAudio::callsOf(const std::string& op) const {
    std::vector<Call> out;
    std::copy_if(m_calls.begin(), m_calls.end(), std::back_inserter(out),
                 [&](const Call& c) { return c.op == op; });
    return out;
}

} // namespace snug
