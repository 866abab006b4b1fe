#pragma once

// Places and numbers every scene lays itself out by.

#include "engine/geometry.hpp"

// The design space every position in the game is written in.
inline constexpr float kDesignWidth = 1024;
inline constexpr float kDesignHeight = 768;

// Where a scene keeps a node it is not using: off screen, so it is neither drawn nor hit.
inline constexpr snug::Vec2 kParked{10000, 10000};
// Farther off still: where the bath's brush and the salon's icons that leave the screen wait.
inline constexpr snug::Vec2 kFarAway{100000, 100000};

// A scene's kept effect ids start as placeholders counting up from here until their first sound.
inline constexpr unsigned kFirstPlaceholderEffectId = 1000;
