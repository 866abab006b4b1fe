/*
 * Reads a fixed-size placeholder record and turns it into a blank picture of the size it names.
 * probe() does the checking and decode() builds on it, so a refused record neither allocates
 * pixels nor reaches the page. Probing has no side effect; decoding notifies the page every time.
 */
#include "engine/backends/web/pending_picture.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

extern "C" void snug_page_waiting(std::uint32_t bundle); // page_assets.js

namespace snug {
namespace {

constexpr std::array<std::uint8_t, 8> kMagic{'S', 'N', 'U', 'G', 'W', 'A', 'I', 'T'};
// Eight bytes of magic, then three 32-bit numbers at 8, 12 and 16: 8 + 3 * 4 = 20. The exact match
// in probe() keeps every later read in range.
constexpr std::size_t kSize = 20;

std::uint32_t littleEndian(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

} // namespace

bool PendingPictureDecoder::recognises(std::span<const std::uint8_t> bytes) const {
    return bytes.size() >= kMagic.size() && std::equal(kMagic.begin(), kMagic.end(), bytes.begin());
}

std::optional<ImageSize> PendingPictureDecoder::probe(std::span<const std::uint8_t> bytes) const {
    if (bytes.size() != kSize || !recognises(bytes)) {
        return std::nullopt;
    }
    const std::uint32_t width = littleEndian(bytes, 8);
    const std::uint32_t height = littleEndian(bytes, 12);
    const auto side = static_cast<std::uint32_t>(m_budget.maxSide);
    // Compared as unsigned before the casts to int: 0xFFFFFFFF would become -1 there and slip
    // under a signed upper limit.
    if (width == 0 || height == 0 || width > side || height > side) {
        return std::nullopt;
    }
    return ImageSize{static_cast<int>(width), static_cast<int>(height)};
}

DecodeResult PendingPictureDecoder::decode(std::span<const std::uint8_t> bytes) const {
    const auto size = probe(bytes);
    if (!size) {
        return {};
    }
    snug_page_waiting(
        littleEndian(bytes, 16)); // a picture on its way is drawn: the page waits for its bundle
    const std::size_t pixels = static_cast<std::size_t>(size->width) * static_cast<std::size_t>(size->height);
    return {DecodedImage{size->width, size->height, std::vector<std::uint8_t>(pixels * 4, 0)}, false};
}

} // namespace snug
