#include "game/salon/styling_rules.hpp"

#include <array>
#include <cmath>
#include <limits>

namespace {

// A band of root-to-finger distances (inclusive) and the cut it makes. The bands leave out 0, every
// multiple of 30 and 410 on: there the scissors take nothing.
struct CutBand {
    int from, to;
    double needsAtLeast; // the strand must be at least this long to be cut
    float leaves;        // and is left at this length
};

constexpr std::array<CutBand, 14> kCutBands{{
    {1, 29, 0.2, 0.1f},
    {31, 59, 0.3, 0.2f},
    {61, 89, 0.4, 0.3f},
    {91, 119, 0.5, 0.4f},
    {121, 149, 0.6, 0.5f},
    {151, 179, 0.7, 0.6f},
    {181, 209, 0.8, 0.7f},
    {211, 239, 0.9, 0.8f},
    {241, 269, 1.0, 0.9f},
    {271, 299, 1.1, 1.0f},
    {301, 329, 1.2, 1.1f},
    {331, 359, 1.3, 1.2f},
    {361, 389, 1.4, 1.3f},
    {391, 409, 1.5, 1.4f},
}};

constexpr float kInf = std::numeric_limits<float>::infinity();

// A region of finger positions, every bound strict, and the rotation it gives.
struct BlowRow {
    float xAbove, xBelow, yAbove, yBelow;
    float rotation;
};

// First match wins; together the rows point the hair away from a finger anywhere off the head.
constexpr std::array<BlowRow, 16> kBlowRows{{
    {384, 640, -kInf, 384, 0.0f},
    {384, 640, 384, kInf, 180.0f},
    {-kInf, 512, 288, 480, 90.0f},
    {512, kInf, 288, 480, 270.0f},
    {192, 384, -kInf, 144, 22.5f},
    {-kInf, 192, 144, 240, 67.5f},
    {-kInf, 192, 480, 624, 112.5f},
    {192, 384, 624, kInf, 157.5f},
    {640, 832, 624, kInf, 202.5f},
    {832, kInf, 480, 624, 247.5f},
    {832, kInf, 144, 288, 292.5f},
    {640, 832, -kInf, 144, 337.5f},
    {-kInf, 384, -kInf, 288, 45.0f},
    {-kInf, 384, 480, kInf, 135.0f},
    {640, kInf, 480, kInf, 225.0f},
    {640, kInf, -kInf, 288, 315.0f},
}};

constexpr double kDegreesPerRadian = 57.29578;

} // namespace

float combAngle(snug::Vec2 drag) {
    return static_cast<float>(std::atan2(static_cast<double>(drag.x), static_cast<double>(drag.y)) *
                              kDegreesPerRadian);
}

float scissorsCut(int distance, float scale) {
    const double v = scale;
    if (!(v > 0.2)) {
        return scale;
    }
    for (const CutBand& band : kCutBands) {
        if (distance >= band.from && distance <= band.to) {
            return v >= band.needsAtLeast ? band.leaves : scale;
        }
    }
    return scale;
}

bool cutLooksSad(float scale) {
    const double v = scale;
    return v > 0.2 && v < 0.4;
}

bool cutLooksWeird(float scale) {
    return static_cast<double>(scale) < 0.2;
}

float fallingHairScale(float scale) {
    const double v = scale;
    if (v > 1.5) {
        return 7.0f;
    }
    if (v > 1.0) {
        return 5.0f;
    }
    if (v > 0.5) {
        return 3.0f;
    }
    if (v > 0.3) {
        return 2.0f;
    }
    return 1.0f;
}

float oiledScale(float scale, float spriteScaleY) {
    const double v = scale;
    if (v < 1.5 * static_cast<double>(spriteScaleY)) {
        return static_cast<float>(v + 0.1);
    }
    return scale;
}

std::optional<float> blowRowRotation(snug::Vec2 finger) {
    for (const BlowRow& row : kBlowRows) {
        if (row.xAbove < finger.x && finger.x < row.xBelow && row.yAbove < finger.y &&
            finger.y < row.yBelow) {
            return row.rotation;
        }
    }
    return std::nullopt;
}

std::optional<float> blowDiagonalRotation(snug::Vec2 finger, snug::Vec2 root) {
    if (finger.x < root.x && finger.y < root.y) {
        return 45.0f;
    }
    if (finger.x < root.x && finger.y > root.y) {
        return 135.0f;
    }
    if (finger.x > root.x && finger.y > root.y) {
        return 225.0f;
    }
    if (finger.x > root.x && finger.y < root.y) {
        return 315.0f;
    }
    return std::nullopt;
}
