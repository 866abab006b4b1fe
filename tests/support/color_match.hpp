#pragma once

#include "engine/geometry.hpp"

#include <gtest/gtest.h>
#include <ostream>

namespace snug {

// How gtest prints a colour in a failure message.
inline void PrintTo(const Color4B& c, std::ostream* os) {
    *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

} // namespace snug

namespace snug::testing {

// Each channel within `tolerance` of the expected one: drivers round scaling and blending differently.
::testing::AssertionResult colorWithin(Color4B actual, Color4B expected, int tolerance);

} // namespace snug::testing
