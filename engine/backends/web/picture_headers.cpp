/*
 * Tells JPEG, WebP and PNG by their first bytes, and reads the size of a JPEG or WebP from its
 * header without decoding pixels. The two parsers return the size as the header states it; probe()
 * picks one by signature and applies the limits. PNG counts for isBrowserPicture() only, and
 * decode() gives an empty result for any input.
 */
#include "engine/backends/web/picture_headers.hpp"

#include <algorithm>
#include <array>

namespace snug {
namespace {

bool startsWith(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> prefix,
                std::size_t at = 0) {
    return bytes.size() >= at + prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin() + at);
}

constexpr std::array<std::uint8_t, 3> kJpeg{0xFF, 0xD8, 0xFF};
constexpr std::array<std::uint8_t, 4> kRiff{'R', 'I', 'F', 'F'};
constexpr std::array<std::uint8_t, 4> kWebp{'W', 'E', 'B', 'P'};
constexpr std::array<std::uint8_t, 8> kPng{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool isJpeg(std::span<const std::uint8_t> bytes) {
    return startsWith(bytes, kJpeg);
}

bool isWebp(std::span<const std::uint8_t> bytes) {
    // Bytes 4 to 7, between the two tags, hold the RIFF length and are not compared.
    return startsWith(bytes, kRiff) && startsWith(bytes, kWebp, 8);
}

std::uint32_t bigEndian16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) << 8 | b[at + 1];
}

std::uint32_t littleEndian(std::span<const std::uint8_t> b, std::size_t at, int count) {
    std::uint32_t value = 0;
    // Runs from the last byte down so that the first ends up lowest: 0x34 0x12 gives 0x1234. A
    // `count` above 4 would push bytes out of the result.
    for (int i = count - 1; i >= 0; --i) {
        value = value << 8 | b[at + static_cast<std::size_t>(i)];
    }
    return value;
}

// Walks the markers up to the first start of frame, whose height and width follow its precision byte.
std::optional<ImageSize> jpegSize(std::span<const std::uint8_t> b) {
    // Steps over the two-byte start-of-image marker, which isJpeg() has already matched.
    std::size_t at = 2;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF) {
            return std::nullopt;
        }
        const std::uint8_t marker = b[at + 1];
        if (marker == 0xFF) {
            // Fill may repeat, so this moves one byte only: the last 0xFF has to stay as the
            // lead-in of the real marker.
            ++at; // fill byte
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2; // no length
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) {
            return std::nullopt; // the end, or the scan, before any frame header
        }
        const std::uint32_t length = bigEndian16(b, at + 2);
        // C4, C8 and CC lie inside the range but are no frame headers: Huffman tables, a reserved
        // code and arithmetic coding conditions.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // The length counts its own two bytes, the precision, the height and the width: 2 + 1
            // + 2 + 2 = 7. With the marker in front, the width ends at byte 8 from `at`, hence the
            // 9.
            if (length < 7 || at + 9 > b.size()) {
                return std::nullopt;
            }
            return ImageSize{static_cast<int>(bigEndian16(b, at + 7)),
                             static_cast<int>(bigEndian16(b, at + 5))};
        }
        if (length < 2) {
            return std::nullopt;
        }
        // The length leaves out the marker, so a segment of length 16 moves on by 18. One that
        // runs past the end stops the loop, and no size is found.
        at += 2 + length;
    }
    return std::nullopt;
}

// The first chunk says which kind: lossy (VP8), lossless (VP8L) or extended (VP8X, the canvas size).
std::optional<ImageSize> webpSize(std::span<const std::uint8_t> b) {
    // Covers the furthest read below, byte 29, so the branches need no checks of their own.
    if (b.size() < 30) {
        return std::nullopt;
    }
    const auto chunk = [&](const char* fourcc) { return std::equal(fourcc, fourcc + 4, b.begin() + 12); };
    if (chunk("VP8L")) {
        if (b[20] != 0x2F) {
            return std::nullopt;
        }
        // Both sides are stored less one, in 14 bits each: 100 x 50 is 99 in the low bits and 49
        // above them, 99 + 49 * 16384 = 802915. The masks drop the four bits left on top.
        const std::uint32_t bits = littleEndian(b, 21, 4);
        return ImageSize{static_cast<int>((bits & 0x3FFF) + 1),
                         static_cast<int>(((bits >> 14) & 0x3FFF) + 1)};
    }
    if (chunk("VP8X")) {
        // Also stored less one, in 24 bits each, so the sum cannot overflow an int.
        return ImageSize{static_cast<int>(littleEndian(b, 24, 3) + 1),
                         static_cast<int>(littleEndian(b, 27, 3) + 1)};
    }
    if (chunk("VP8 ")) {
        // A key frame: three bytes of frame tag, the start code, then 14 bits of width and of height.
        if (b[23] != 0x9D || b[24] != 0x01 || b[25] != 0x2A) {
            return std::nullopt;
        }
        // The top two bits of each field are a scaling hint, masked off here. These sides are
        // stored as they are, with nothing to add.
        return ImageSize{static_cast<int>(littleEndian(b, 26, 2) & 0x3FFF),
                         static_cast<int>(littleEndian(b, 28, 2) & 0x3FFF)};
    }
    return std::nullopt;
}

} // namespace

bool isBrowserPicture(std::span<const std::uint8_t> bytes) {
    return isJpeg(bytes) || isWebp(bytes) || startsWith(bytes, kPng);
}

bool BrowserPictureHeaders::recognises(std::span<const std::uint8_t> bytes) const {
    return isJpeg(bytes) || isWebp(bytes);
}

std::optional<ImageSize> BrowserPictureHeaders::probe(std::span<const std::uint8_t> bytes) const {
    const std::optional<ImageSize> size = isJpeg(bytes)   ? jpegSize(bytes)
                                          : isWebp(bytes) ? webpSize(bytes)
                                                          : std::nullopt;
    // A JPEG or lossy WebP header can state a side of 0, which the parsers let through; it is
    // refused here.
    if (!size || size->width <= 0 || size->height <= 0 || size->width > m_budget.maxSide ||
        size->height > m_budget.maxSide) {
        return std::nullopt;
    }
    return size;
}

DecodeResult BrowserPictureHeaders::decode(std::span<const std::uint8_t>) const {
    return {};
}

} // namespace snug
