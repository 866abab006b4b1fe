#pragma once

// The arithmetic of the styling tools, apart from any scene so each rule can be read (and tested) alone.
//
// Strand scales are floats. Every threshold widens the scale to double and compares it with a double
// decimal constant, which is what decides the edges: 0.2f is a little above 0.2 and can still be cut,
// 0.7f is a little below 0.7 and counts as shorter than 0.7.

#include "engine/geometry.hpp"

#include <optional>

// The comb's angle for a drag: its compass direction in degrees, 0 up, 90 right, -90 left (-180..180).
[[nodiscard]] float combAngle(snug::Vec2 drag);

// The vertical scale a scissors cut leaves on a strand of scale `scale` whose root is `distance`
// (truncated) from the finger. Returns `scale` itself when the cut takes nothing.
[[nodiscard]] float scissorsCut(int distance, float scale);

// Whether a strand left at `scale` by the scissors makes the pet sad, or look weird.
[[nodiscard]] bool cutLooksSad(float scale);
[[nodiscard]] bool cutLooksWeird(float scale);

// The emitter scale of the lock that falls from a strand of `scale`.
[[nodiscard]] float fallingHairScale(float scale);

// The hair oil: a strand below 1.5 times the vertical sprite scale grows by 0.1 per move event.
[[nodiscard]] float oiledScale(float scale, float spriteScaleY);

// The rotation that points every strand away from a finger at `finger`, away from the head; nullopt
// where no rule applies (the strands keep their rotation).
[[nodiscard]] std::optional<float> blowRowRotation(snug::Vec2 finger);

// On the head: the rotation that turns a strand rooted at `root` diagonally away from the finger;
// nullopt when the finger shares the root's x or y.
[[nodiscard]] std::optional<float> blowDiagonalRotation(snug::Vec2 finger, snug::Vec2 root);

// The dryer's fan step between neighbouring strands under the finger.
inline constexpr float kFanStepAtTouchDown = 45.0f;
inline constexpr float kFanStepOnMove = 22.5f;
