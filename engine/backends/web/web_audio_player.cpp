/*
 * Forwards playback calls to the page's audio script and keeps on this side the volumes, the
 * effect ids and which sounds were sent or found missing. Both play calls and preloading go
 * through load(), which must hand over a sound's bytes before the script is asked to play it by
 * name.
 */
#include "engine/backends/web/web_audio_player.hpp"

#include "engine/folder_asset_source.hpp"
#include "engine/log.hpp"

#include <algorithm>
#include <cmath>

extern "C" {
// web_audio.js; names are asset file names, ids the player's effect ids.
void snug_audio_decode(const char* name, const std::uint8_t* bytes, int size);
void snug_audio_music_play(const char* name, int loop);
void snug_audio_music_stop();
void snug_audio_music_pause();
void snug_audio_music_resume();
void snug_audio_music_volume(float volume);
void snug_audio_effect_play(unsigned id, const char* name, int loop);
void snug_audio_effect_stop(unsigned id);
void snug_audio_effect_stop_all();
int snug_audio_effect_playing(unsigned id);
void snug_audio_effects_volume(float volume);
}

namespace snug {
namespace {

float clampVolume(float volume) {
    // NaN needs its own test because std::clamp would return it unchanged.
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

} // namespace

WebAudioPlayer::WebAudioPlayer() {
    // The script is told the starting volumes so that both sides agree before the first setter
    // call.
    snug_audio_music_volume(m_musicVolume);
    snug_audio_effects_volume(m_effectsVolume);
}

WebAudioPlayer::~WebAudioPlayer() {
    snug_audio_music_stop();
    snug_audio_effect_stop_all();
}

bool WebAudioPlayer::load(const std::string& name) {
    if (m_sent.count(name) != 0) {
        return true;
    }
    if (m_missing.count(name) != 0) {
        return false;
    }
    const auto bytes = assetSource().read(name, kMaxSoundBytes);
    if (!bytes) {
        log("audio: no sound %s", name.c_str());
        // Misses are remembered as well, so a sound asked for repeatedly costs one read and one
        // log line; a file that appears later is not noticed.
        m_missing.insert(name);
        return false;
    }
    snug_audio_decode(name.c_str(), bytes->data(), static_cast<int>(bytes->size()));
    m_sent.insert(name);
    return true;
}

void WebAudioPlayer::playBackgroundMusic(const std::string& name, bool loop) {
    if (!load(name)) {
        // A missing track still ends the one before it, so the old music does not run on.
        snug_audio_music_stop();
        return;
    }
    snug_audio_music_play(name.c_str(), loop ? 1 : 0);
}

void WebAudioPlayer::stopBackgroundMusic() {
    snug_audio_music_stop();
}

void WebAudioPlayer::pauseBackgroundMusic() {
    snug_audio_music_pause();
}

void WebAudioPlayer::resumeBackgroundMusic() {
    snug_audio_music_resume();
}

void WebAudioPlayer::setBackgroundMusicVolume(float volume) {
    m_musicVolume = clampVolume(volume);
    snug_audio_music_volume(m_musicVolume);
}

unsigned WebAudioPlayer::playEffect(const std::string& name, bool loop) {
    // The id is used up even when the sound is missing: the caller gets a nonzero id that was
    // never started. Counting from 1 leaves 0 free to mean no effect.
    const unsigned id = m_nextId++;
    if (load(name)) {
        snug_audio_effect_play(id, name.c_str(), loop ? 1 : 0);
    }
    return id;
}

void WebAudioPlayer::stopEffect(unsigned id) {
    if (id != 0) {
        snug_audio_effect_stop(id);
    }
}

void WebAudioPlayer::stopAllEffects() {
    snug_audio_effect_stop_all();
}

void WebAudioPlayer::preloadEffect(const std::string& name) {
    load(name);
}

void WebAudioPlayer::setEffectsVolume(float volume) {
    m_effectsVolume = clampVolume(volume);
    snug_audio_effects_volume(m_effectsVolume);
}

bool WebAudioPlayer::isEffectPlaying(unsigned id) const {
    return id != 0 && snug_audio_effect_playing(id) == 1;
}

} // namespace snug
