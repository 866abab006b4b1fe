/*
 * Finds in one pass over the alpha bytes whether a picture is solid and which box holds its
 * visible texels.
 */
#include "engine/picture_coverage.hpp"

#include <algorithm>

namespace snug {

PictureCoverage measureCoverage(std::span<const std::uint8_t> rgba, int width, int height) {
    const std::size_t texels =
        static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0));
    // A negative side counts as 0, and a span that is too short is refused here because the loop
    // reads its rows unchecked.
    if (texels == 0 || rgba.size() < texels * 4) {
        return {};
    }
    int minX = width, minY = height, maxX = -1, maxY = -1;
    bool opaque = true;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row =
            rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4;
        for (int x = 0; x < width; ++x) {
            const std::uint8_t alpha = row[static_cast<std::size_t>(x) * 4 + 3];
            opaque = opaque && alpha == 255;
            if (alpha != 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    // maxX is still -1 only when every texel was clear.
    if (maxX < 0) {
        return {false, {}};
    }
    // Both ends are inclusive, hence the + 1: visible columns 2 to 5 give a width of 4.
    return {opaque, Rect(static_cast<float>(minX), static_cast<float>(minY),
                         static_cast<float>(maxX - minX + 1), static_cast<float>(maxY - minY + 1))};
}

} // namespace snug
