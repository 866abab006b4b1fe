#pragma once

// The pet's face in the salon: five reactions, each replacing the running one and playing its sound,
// and the once-per-touch rule the tools react by.

#include "game/salon/salon_effects.hpp"

#include <array>
#include <memory>
#include <vector>

namespace snug {
class Node;
class RepeatForever;
class Sprite;
class Texture;
} // namespace snug

struct SalonPet;
struct SalonReaction;

class SalonFace {
public:
    enum Reaction { Normal, Happy, Sad, Blow, Weird, kReactionCount };

    // Both must outlive the face: the pet's row is static, the effects belong to the same context.
    SalonFace(const SalonPet& pet, SalonEffects& effects);

    // Loads every reaction's frames and adds the face to `layer`, which holds it from then on.
    void build(snug::Node& layer);

    void NormalAnimation();
    void HappyAnimation();
    void SadAnimation();
    void BlowAnimation();
    void WeardAnimation();

    // A touch came down: each reaction may start once during it.
    void armForTouch();
    // Restarts the face with `reaction` unless it already started during this touch.
    void reactOnce(Reaction reaction);

    // Observer of the layer's child; null until built.
    [[nodiscard]] snug::Sprite* sprite() const { return m_face; }

private:
    void play(Reaction reaction);
    [[nodiscard]] const SalonReaction& row(Reaction reaction) const;

    const SalonPet& m_pet;
    SalonEffects& m_effects;
    snug::Sprite* m_face = nullptr;
    // Every reaction's frames, held for the scene's life so a purge between touches never drops them.
    std::vector<std::shared_ptr<snug::Texture>> m_pictures;
    // The running reaction; it keeps its frames' pictures alive until the next one replaces it.
    std::shared_ptr<snug::RepeatForever> m_running;
    std::array<bool, kReactionCount> m_armed{};
};
