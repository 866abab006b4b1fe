/*
 * Passes the base player's device calls on to the page's script, which does the decoding and
 * playing. Each request to play or preload goes through load() first, so the script has been sent
 * a sound's bytes before it is asked to play it. Two sets of names, shared by music and effects,
 * remember how the first read went.
 */
#include "engine/backends/web/web_audio_player.hpp"

#include "engine/folder_asset_source.hpp"
#include "engine/log.hpp"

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

WebAudioPlayer::WebAudioPlayer() {
    snug_audio_music_volume(backgroundMusicVolume());
    snug_audio_effects_volume(effectsVolume());
}

WebAudioPlayer::~WebAudioPlayer() {
    snug_audio_music_stop();
    snug_audio_effect_stop_all();
}

bool WebAudioPlayer::load(const std::string& name) {
    if (m_sent.count(name) != 0) {
        return true;
    }
    // A missing file is logged once and not looked for again, even if it turns up later in this
    // player's life.
    if (m_missing.count(name) != 0) {
        return false;
    }
    const auto bytes = assetSource().read(name, kMaxSoundBytes);
    if (!bytes) {
        log("audio: no sound %s", name.c_str());
        m_missing.insert(name);
        return false;
    }
    // The bytes are freed when load() returns, so the script must not keep the pointer.
    snug_audio_decode(name.c_str(), bytes->data(), static_cast<int>(bytes->size()));
    m_sent.insert(name);
    return true;
}

void WebAudioPlayer::devicePlayMusic(const std::string& name, bool loop) {
    if (!load(name)) {
        // Without its file the new music can't start; the old track is stopped rather than left
        // playing.
        snug_audio_music_stop();
        return;
    }
    snug_audio_music_play(name.c_str(), loop ? 1 : 0);
}

void WebAudioPlayer::deviceStopMusic() {
    snug_audio_music_stop();
}

void WebAudioPlayer::devicePauseMusic() {
    snug_audio_music_pause();
}

void WebAudioPlayer::deviceResumeMusic() {
    snug_audio_music_resume();
}

void WebAudioPlayer::deviceSetMusicVolume(float volume) {
    snug_audio_music_volume(volume);
}

void WebAudioPlayer::devicePlayEffect(EffectId id, const std::string& name, bool loop) {
    if (load(name)) {
        snug_audio_effect_play(effectIdValue(id), name.c_str(), loop ? 1 : 0);
    }
}

void WebAudioPlayer::deviceStopEffect(EffectId id) {
    snug_audio_effect_stop(effectIdValue(id));
}

void WebAudioPlayer::deviceStopAllEffects() {
    snug_audio_effect_stop_all();
}

void WebAudioPlayer::devicePreloadEffect(const std::string& name) {
    // The result can go: a later play finds the name in one of the two sets.
    load(name);
}

void WebAudioPlayer::deviceSetEffectsVolume(float volume) {
    snug_audio_effects_volume(volume);
}

bool WebAudioPlayer::isEffectPlaying(EffectId id) const {
    // The default id is answered here, without asking the script.
    return id != EffectId{} && snug_audio_effect_playing(effectIdValue(id)) == 1;
}

} // namespace snug
