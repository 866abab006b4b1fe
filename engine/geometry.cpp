/*
 * Computes the box around a transformed rectangle, the inverse of a transform and the matrix of a
 * clockwise rotation, with no shared state.
 */
#include "engine/geometry.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace snug {

// All four corners count, since a rotation can make any of them the extreme: {0, 0, 2, 1} turned
// 90 degrees clockwise gives about {0, -2, 1, 2}.
Rect Affine::applyToRect(const Rect& r) const {
    const Vec2 corners[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
                             apply({r.minX(), r.maxY()}), apply({r.maxX(), r.maxY()})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

std::optional<Affine> Affine::inverted() const {
    const float det = a * d - b * c;
    if (det == 0.0f || !std::isfinite(det)) {
        return std::nullopt;
    }
    const float inv = 1.0f / det;
    // A determinant so small that its reciprocal overflows is as flat as zero for a float.
    if (!std::isfinite(inv)) {
        return std::nullopt;
    }
    // Scaling by (2, 4) with tx 10 has determinant 8 and inverts to a 0.5, d 0.25, tx -5: x' = 2x
    // + 10 becomes x = x'/2 - 5.
    return Affine{d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

Affine Affine::rotationClockwise(float degrees) {
    if (degrees == 0.0f) {
        return {};
    }
    const double radians = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    const auto cs = static_cast<float>(std::cos(radians));
    const auto sn = static_cast<float>(std::sin(radians));
    // Clockwise in a y-up space: (1, 0) turns toward (0, -1).
    return {cs, -sn, sn, cs, 0, 0};
}

} // namespace snug
