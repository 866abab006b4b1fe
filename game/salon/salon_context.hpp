#pragma once

// What the salon's tools share: the pet's hair, where the finger is, the hit areas that find the
// strands under it, the sounds, the face the tools make react and the oil's star.
//
// The scene owns the working hair (it builds, restores and saves it) and the layer; the context lends
// them to the tools for the scene's life and owns the rest. The sprites are children of the layer;
// the context only observes them.

#include "engine/geometry.hpp"
#include "game/common/game_state.hpp"
#include "game/common/hair_strands.hpp"
#include "game/salon/salon_effects.hpp"
#include "game/salon/salon_face.hpp"
#include "game/salon/star_sparkle.hpp"

#include <cstddef>

namespace snug {
class Node;
class Sprite;
} // namespace snug

struct SalonPet;

struct SalonContext {
    SalonContext(snug::Node& scene, const SalonPet& row, HairStrands& strands, HairInts& styles,
                 HairInts& colours, HairFloats& prevCombAngles, HairFloats& combAngles);

    // Whether the finger's hit area (or the dryer's larger one) is over a strand's lock.
    [[nodiscard]] bool touchDotHits(int strand) const;
    [[nodiscard]] bool largeTouchDotHits(int strand) const;
    // Calls work(strand, index into the per-strand arrays) for every strand under the finger, in order.
    template <class Work> void forEachStrandUnderTouch(Work&& work) const {
        for (int i = 0; i < kHairStrandCount; ++i) {
            if (touchDotHits(i)) {
                work(i, static_cast<std::size_t>(i));
            }
        }
    }

    snug::Node& layer;
    const SalonPet& pet;
    HairStrands& hair;
    HairInts& style;
    HairInts& colour;
    // The direction each strand was last combed to, before and after this move.
    HairFloats& prevCombAngle;
    HairFloats& combAngle;
    snug::Vec2 spriteScale{1, 1};

    snug::Vec2 touchPoint;
    snug::Vec2 touchDownPoint;

    snug::Sprite* touchDot = nullptr;
    snug::Sprite* largeTouchDot = nullptr;
    snug::Sprite* headRegion = nullptr;

    SalonEffects effects;
    SalonFace face{pet, effects};
    StarSparkle star;
};
