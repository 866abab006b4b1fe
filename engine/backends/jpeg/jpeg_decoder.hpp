#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace snug {

// JPEG through libjpeg-turbo. stb_image's JPEG decoder, as Debian ships it, reads and writes out of
// bounds on corrupt files; libjpeg-turbo is the hardened decoder most of the world uses.

struct JpegImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // rows top first, alpha 255
};

// True when the bytes start like a JPEG file.
[[nodiscard]] bool looksLikeJpeg(std::span<const std::uint8_t> bytes);
// The size from the header, or nothing when the header is unreadable.
[[nodiscard]] std::optional<std::pair<int, int>> jpegSize(std::span<const std::uint8_t> bytes);
// The whole picture, or nothing for a corrupt file (a warning counts as corrupt) or one larger than
// maxSide on either axis.
[[nodiscard]] std::optional<JpegImage> decodeJpeg(std::span<const std::uint8_t> bytes, int maxSide);

} // namespace snug
