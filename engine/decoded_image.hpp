#pragma once

#include <cstdint>
#include <vector>

namespace snug {

// A decoded picture: RGBA8 straight alpha, rows top first, as stored in the file.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

struct ImageSize {
    int width = 0;
    int height = 0;
};

} // namespace snug
