/*
 * Parses the host's percent text and hands the number to the scene through two atomics, value
 * first and flag second.
 */
#include "game/common/view_squeeze.hpp"

#include "engine/log.hpp"
#include "game/common/game_state.hpp"

#include <cctype>
#include <climits>

int squeezePercentFromText(const char* text) {
    if (!text) {
        return 0;
    }
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p))) {
        ++p;
    }
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    long long value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
        value = value * 10 + (*p - '0');
        // One past INT_MAX is the size of INT_MIN, so with a 32-bit int "-2147483648" survives
        // intact while "2147483648" is cut to 2147483647 below.
        if (value > static_cast<long long>(INT_MAX) + 1) {
            value = static_cast<long long>(INT_MAX) + 1; // saturate; the rest of the digits cannot matter
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > INT_MAX) {
        return INT_MAX;
    }
    return static_cast<int>(value < INT_MIN ? INT_MIN : value);
}

void requestViewSqueeze(const char* percentText) {
    if (!percentText) {
        snug::log("View Scale request without a value ignored");
        return;
    }
    const int percent = squeezePercentFromText(percentText);
    ScalePixels.store(static_cast<float>(percent), std::memory_order_relaxed);
    // Stored last, with release: a reader that acquires the flag as true also sees this percent,
    // not an older one.
    IsScaleWithAnimation.store(true, std::memory_order_release);
    snug::log("%d View Scale", percent);
}
