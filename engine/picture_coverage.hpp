#pragma once

#include "engine/geometry.hpp"

#include <cstdint>
#include <span>

namespace snug {

// What a decoded picture covers, found once at load so that drawing can skip its clear parts.
struct PictureCoverage {
    // Every texel has alpha 255.
    bool opaque = false;
    // The texels with alpha above zero, in texels from the top left row; empty when there are none.
    Rect content;
};

// `rgba` holds width x height RGBA8 texels, top row first.
[[nodiscard]] PictureCoverage measureCoverage(std::span<const std::uint8_t> rgba, int width, int height);

} // namespace snug
