#pragma once

// What the bath's tools share: the pet and what lies on it (hair, paws, cream masks, the lather), the
// creams' marks, the finger, the pet's moods with their sounds, and the wash layer.
//
// Every sprite is a child of the scene layer, which owns it; the context only observes them and lives
// as long as the scene.

#include "engine/geometry.hpp"
#include "engine/services/audio_player.hpp"
#include "game/bath/wash_layer.hpp"
#include "game/common/layout.hpp"

#include <array>
#include <memory>
#include <span>

namespace snug {
class Node;
class Sprite;
} // namespace snug

struct BathPet;

// The id of the last sound of one kind. It holds a placeholder until its first sound; stopping by id
// skips a placeholder, which after enough sounds may be the id of some other, running effect.
struct SoundHandle {
    snug::EffectId id;
    bool played = false;

    SoundHandle& operator=(snug::EffectId playedId) {
        id = playedId;
        played = true;
        return *this;
    }
    operator snug::EffectId() const { return id; }
};

struct BathContext {
    // `layer` and `row` outlive the context.
    BathContext(snug::Node& layer, const BathPet& row);
    BathContext(const BathContext&) = delete;
    BathContext& operator=(const BathContext&) = delete;

    // A new sprite of `picture` at `at`, added to the layer at `z` after every child so far.
    snug::Sprite* add(const char* picture, snug::Vec2 at, int z);
    // Whether two nodes' boxes meet.
    [[nodiscard]] static bool meets(const snug::Node* a, const snug::Node* b);

    // The press cue, after every other effect stops.
    void playButtonSound();
    // The lather gone at once.
    void clearFoam();
    // Mood loops on petSprite, each with its sound (callers stop the running loop first).
    void NormalAnimation();
    void HappyAnimation();
    void SadAnimation();
    void BlowAnimation();
    // The mood sounds and the press cue stop when a finger lifts; the shower's water runs on.
    void stopTouchSounds();

    snug::Node& layer;
    const BathPet& pet;

    snug::Vec2 touchPoint;
    snug::Size winSize;
    float spriteScaleX = 1;
    float spriteScaleY = 1;

    snug::Sprite* background = nullptr;
    snug::Sprite* petSprite = nullptr;
    snug::Sprite* shortHandSprite = nullptr;
    snug::Sprite* hairSprite = nullptr;
    snug::Sprite* maskSprite1 = nullptr;
    snug::Sprite* maskSprite3 = nullptr;
    snug::Sprite* maskSprite4 = nullptr;
    // The shampoo's lather: the hand grows it, the shower and every other pick rinse it away.
    std::array<snug::Sprite*, 7> foamSprites{};

    // Each cream is applied by a stroke and rinsed by the shower that follows.
    int cream1Applied = 0;
    int cream2Applied = 0;
    int cream1Rinsed = 0;
    int cream2Rinsed = 0;
    // The last cream picked (1 or 2, 0 before any): the one a stroke applies.
    int creamIndex = 0;

    SoundHandle normalSoundId{snug::EffectId{kFirstPlaceholderEffectId}};
    SoundHandle happySoundId{snug::EffectId{kFirstPlaceholderEffectId + 1}};
    SoundHandle sadSoundId{snug::EffectId{kFirstPlaceholderEffectId + 2}};
    SoundHandle blowSoundId{snug::EffectId{kFirstPlaceholderEffectId + 3}};
    SoundHandle buttonSoundId{snug::EffectId{kFirstPlaceholderEffectId + 4}};

    WashLayer wash{*this};

private:
    void runMood(std::span<const char* const> frames, const char* sound, SoundHandle& soundId);
};
