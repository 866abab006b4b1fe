// The JPEG half of the picture decoder on the page: it recognises a JPEG and refuses to decode it.
// The page's bundle holds every picture as PNG, so only a stray file ever gets here.

#include "engine/backends/jpeg/jpeg_decoder.hpp"
#include "engine/log.hpp"

namespace snug {

bool looksLikeJpeg(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

std::optional<std::pair<int, int>> jpegSize(std::span<const std::uint8_t>) {
    return std::nullopt;
}

std::optional<JpegImage> decodeJpeg(std::span<const std::uint8_t>, int) {
    log("picture: a JPEG reached the page; its bundle should hold PNG only");
    return std::nullopt;
}

} // namespace snug
