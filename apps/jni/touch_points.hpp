#pragma once

#include "engine/touch.hpp"

#include <span>
#include <string>
#include <vector>

namespace jni_host {

// Android numbers a gesture's fingers from 0 and reuses the numbers; far more than ten hands.
inline constexpr int kMaxFingerId = 63;
// Fingers one event may carry; more is not a hand but a fault.
inline constexpr std::size_t kMaxTouchesPerEvent = 16;

// The fingers of one touch event as the host hands them over (parallel arrays, view pixels).
struct TouchArrays {
    std::span<const int> ids;
    std::span<const float> xs;
    std::span<const float> ys;
};

// The points of a touch event, or the reason some or all were dropped.
struct TouchConversion {
    std::vector<snug::TouchPoint> points;
    std::string dropped; // empty when every finger was taken
};

// Takes each finger whose id lies in 0..kMaxFingerId and whose location is finite; arrays of
// different lengths or longer than kMaxTouchesPerEvent are dropped whole. A finger named twice in one
// event counts once (its first entry).
[[nodiscard]] TouchConversion toTouchPoints(const TouchArrays& arrays);

} // namespace jni_host
