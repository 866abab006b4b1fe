#pragma once

// The host may squeeze the game's view vertically to make room for its own views. It asks from its own
// thread; the running scene animates the change on the next frame, a new scene applies it at build.

// The text's leading integer as atoi reads it (white space, sign, digits; 0 when there are none),
// clamped to the int range instead of overflowing.
[[nodiscard]] int squeezePercentFromText(const char* text);

// A request from the host. A null text is ignored with a log line. Safe from any thread.
void requestViewSqueeze(const char* percentText);
