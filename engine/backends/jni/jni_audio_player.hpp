#pragma once

#include "engine/services/audio_player.hpp"

#include <jni.h>
#include <set>
#include <string>

namespace snug {

class JniHostBridge;
class JniHostClass;

// The audio player of a Java host: static methods of one host class do the playing (on a device a
// media player for the music and a sound pool for the effects, which decode mp3 and m4a themselves):
//
//     boolean playMusic(String name, boolean loop)      false: the host cannot play it
//     void    stopMusic() / pauseMusic() / resumeMusic()
//     void    setMusicVolume(float volume)              0..1
//     boolean playEffect(int id, String name, boolean loop)
//     void    stopEffect(int id)                        an id that ended already is ignored
//     void    stopAllEffects()
//     void    setEffectsVolume(float volume)            0..1
//     void    preloadEffect(String name)
//
// The ids are the player's (the base's rules: never 0, never reused, a stray stop never reaches the
// host), so a stop can never reach another effect; the host only maps them to its own streams. A sound the
// host cannot play logs one line per name; a host method that is missing logs once and is skipped after that;
// whatever the host throws is cleared and logged. Game thread only.
class JniAudioPlayer final : public AudioPlayer {
public:
    // Both must outlive the player.
    JniAudioPlayer(const JniHostBridge& bridge, const JniHostClass& audio)
        : m_bridge(bridge), m_audio(audio) {}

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
    // Calls a host method returning void or boolean; false when it is missing, threw or said false.
    bool call(const char* method, const char* signature, ...);
    void reportUnplayable(const std::string& name);

    const JniHostBridge& m_bridge;
    const JniHostClass& m_audio;
    std::set<std::string> m_missingMethods;
    std::set<std::string> m_unplayable;
};

} // namespace snug
