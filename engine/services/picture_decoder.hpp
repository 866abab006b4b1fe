#pragma once

#include "engine/decoded_image.hpp"

#include <cstdint>
#include <optional>
#include <span>

namespace snug {

// Turns the bytes of a picture file into pixels. The renderers take pictures through this, so that
// they know no file format and no decoding library.
class PictureDecoder {
public:
    virtual ~PictureDecoder() = default;

    // The whole picture, or nothing for a corrupt, unknown or oversized one. Arbitrary bytes are safe.
    // Callable from any thread.
    [[nodiscard]] virtual std::optional<DecodedImage> decode(std::span<const std::uint8_t> bytes) const = 0;
    // Only the size, from the header: cheap enough for a renderer that never draws.
    [[nodiscard]] virtual std::optional<ImageSize> probe(std::span<const std::uint8_t> bytes) const = 0;
};

} // namespace snug
