#pragma once

#include "runtime/runtime.hpp"

#include <span>
#include <string>
#include <vector>

namespace jni_host {

// Fingers one event may carry; more is not a hand but a fault.
inline constexpr std::size_t kMaxTouchesPerEvent = 16;

// The fingers of one touch event as the host hands them over (parallel arrays, view pixels).
struct TouchArrays {
    std::span<const int> ids;
    std::span<const float> xs;
    std::span<const float> ys;
};

// The fingers of a touch event, or the reason some or all were dropped.
struct TouchConversion {
    std::vector<snug::HostTouch> points;
    std::string dropped; // empty when every finger was taken
};

// The arrays as fingers: arrays of different lengths or longer than kMaxTouchesPerEvent are dropped
// whole, and a finger named twice in one event counts once (its first entry). Each finger's id and
// place are the runtime's to check, as for every host.
[[nodiscard]] TouchConversion toTouchPoints(const TouchArrays& arrays);

} // namespace jni_host
