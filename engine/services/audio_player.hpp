#pragma once

#include <string>

namespace snug {

// The simple audio player: one background music track, any number of effects with ids.
// Names are asset file names ("Shower.m4a"); the backend finds them through assetPath().
// Volumes are clamped to 0..1.
class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;

    virtual void playBackgroundMusic(const std::string& name, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;
    [[nodiscard]] virtual float backgroundMusicVolume() const = 0;

    // Returns the id of the new effect; ids are never 0 and never reused within a process.
    virtual unsigned playEffect(const std::string& name, bool loop) = 0;
    // Stops one effect; an id that is not playing is ignored.
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    // Decodes the effect ahead of its first play.
    virtual void preloadEffect(const std::string& name) = 0;
    virtual void setEffectsVolume(float volume) = 0;
    [[nodiscard]] virtual float effectsVolume() const = 0;
};

} // namespace snug
