/*
 * Compares two colours channel by channel, alpha included, and reports both in full at the first
 * channel too far off.
 */
#include "tests/support/color_match.hpp"

#include <cstdlib>

namespace snug::testing {

::testing::AssertionResult colorWithin(Color4B actual, Color4B expected, int tolerance) {
    // Held as int so a difference can be negative: 250 against 253 gives -3, which a tolerance of
    // 3 accepts.
    const int channels[4][2] = {
        {actual.r, expected.r}, {actual.g, expected.g}, {actual.b, expected.b}, {actual.a, expected.a}};
    for (const auto& channel : channels) {
        if (std::abs(channel[0] - channel[1]) > tolerance) {
            return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is not within "
                                                 << tolerance << " of " << ::testing::PrintToString(expected);
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace snug::testing
