/*
 * Tests the finger's two hit sprites against a lock by bounding box, so overlapping rectangles
 * count as a hit even where the lock's picture is empty.
 */
#include "game/salon/salon_context.hpp"

#include "engine/sprite.hpp"

SalonContext::SalonContext(snug::Node& scene, const SalonPet& row, HairStrands& strands, HairInts& styles,
                           HairInts& colours, HairFloats& prevCombAngles, HairFloats& combAngles)
    : layer(scene), pet(row), hair(strands), style(styles), colour(colours), prevCombAngle(prevCombAngles),
      combAngle(combAngles) {}

// The dot and the lock are both dereferenced unchecked, so the scene's hair and hit areas must be
// built first.
bool SalonContext::touchDotHits(int strand) const {
    return touchDot->boundingBox().intersectsRect(hair.longStrand(strand)->boundingBox());
}

bool SalonContext::largeTouchDotHits(int strand) const {
    return largeTouchDot->boundingBox().intersectsRect(hair.longStrand(strand)->boundingBox());
}
