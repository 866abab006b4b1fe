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
// The ids are ours, never 0 and never reused, so a stop can never reach another effect; the host only
// maps them to its own streams. Volumes are clamped and kept here. A sound the host cannot play logs
// one line per name; a host method that is missing logs once and is skipped after that; whatever the
// host throws is cleared and logged. Game thread only.
class JniAudioPlayer final : public AudioPlayer {
public:
    // Both must outlive the player.
    JniAudioPlayer(const JniHostBridge& bridge, const JniHostClass& audio)
        : m_bridge(bridge), m_audio(audio) {}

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

private:
    // Calls a host method returning void or boolean; false when it is missing, threw or said false.
    bool call(const char* method, const char* signature, ...);
    void reportUnplayable(const std::string& name);

    const JniHostBridge& m_bridge;
    const JniHostClass& m_audio;
    float m_musicVolume = 1;
    float m_effectsVolume = 1;
    unsigned m_nextId = 1;
    std::set<std::string> m_missingMethods;
    std::set<std::string> m_unplayable;
};

} // namespace snug
