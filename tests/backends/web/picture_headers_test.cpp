// The sizes of the files the page's browser decodes, from their headers: the texture cache lays a
// picture out at this size long before the browser's pixels come, and a size that is wrong by one
// pixel is a picture the cache refuses when they do.

#include "engine/backends/web/picture_headers.hpp"

#include <gtest/gtest.h>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace snug {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// A JPEG's start, an APP0 segment of `app` bytes, then a frame header of `marker` for width x height.
Bytes jpeg(std::uint8_t marker, int width, int height, std::size_t app = 16) {
    // The first two bytes are overwritten with the length, so `app` must be at least 2.
    Bytes segment(app, 0);
    // The length is stored high byte first: 700 gives 702, written 0x02 0xBE. Counted from its own
    // first byte, as JPEG does, it reaches over two of the three 0xFF bytes that follow the
    // segment and ends right before the last one and the marker.
    segment[0] = static_cast<std::uint8_t>((app + 2) >> 8);
    segment[1] = static_cast<std::uint8_t>((app + 2) & 0xFF);
    // In a frame header the height stands before the width, both high byte first: 1024 x 768 is
    // written 03 00 04 00. Swapping the two would still parse, as a picture on its side.
    return join({{0xFF, 0xD8, 0xFF, 0xE0},
                 segment,
                 {0xFF, 0xFF, 0xFF, marker, 0x00, 0x11, 0x08, static_cast<std::uint8_t>(height >> 8),
                  static_cast<std::uint8_t>(height & 0xFF), static_cast<std::uint8_t>(width >> 8),
                  static_cast<std::uint8_t>(width & 0xFF), 0x03},
                 Bytes(16, 0)});
}

// The low `count` bytes of the value, lowest first: le(4095, 3) is FF 0F 00. A count above 4 would
// shift a 32-bit value by its full width, which is undefined.
Bytes le(std::uint32_t value, int count) {
    Bytes out;
    for (int i = 0; i < count; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    return out;
}

// The outer size counts "WEBP", the chunk's name, its size field and the payload, hence the 12.
// The payload starts at byte 20, and the zeros at the end are in neither size. `fourcc` needs four
// characters, so "VP8 " keeps its space.
Bytes riff(const char* fourcc, const Bytes& payload) {
    return join({{'R', 'I', 'F', 'F'},
                 le(static_cast<std::uint32_t>(payload.size() + 12), 4),
                 {'W', 'E', 'B', 'P'},
                 Bytes(fourcc, fourcc + 4),
                 le(static_cast<std::uint32_t>(payload.size()), 4),
                 payload,
                 Bytes(16, 0)});
}

// Each side is stored less one in 14 bits, the width lowest: 2048 x 1696 packs to 0x01A7C7FF. A
// side of 4097 still fits, so the case that uses it is refused for its size and not for a broken
// encoding.
Bytes lossless(int width, int height) {
    const std::uint32_t bits = static_cast<std::uint32_t>(width - 1) | static_cast<std::uint32_t>(height - 1)
                                                                           << 14;
    return riff("VP8L", join({{0x2F}, le(bits, 4)}));
}

// The sides are stored less one in three bytes each: 4096 x 3 gives FF 0F 00 and 02 00 00.
Bytes extended(int width, int height) {
    return riff("VP8X", join({{0x10, 0, 0, 0},
                              le(static_cast<std::uint32_t>(width - 1), 3),
                              le(static_cast<std::uint32_t>(height - 1), 3)}));
}

// Here the sides are stored as they are, not less one: 640 is 80 02. The start code 9D 01 2A
// follows three other bytes of the payload, so it lies at bytes 23 to 25 of the file.
Bytes lossy(int width, int height) {
    return riff("VP8 ", join({{0x9D, 0x01, 0x00},
                              {0x9D, 0x01, 0x2A},
                              le(static_cast<std::uint32_t>(width), 2),
                              le(static_cast<std::uint32_t>(height), 2)}));
}

TEST(BrowserPictureHeaders, ReadTheSizeOfEveryKindOfFileThePageShips) {
    struct Case {
        std::string what;
        Bytes bytes;
        std::optional<ImageSize> size;
    };
    Bytes truncated = jpeg(0xC0, 1024, 768);
    // The start, the segment and the marker take 4 + 16 + 4 bytes, so the cut falls right behind
    // the marker and no size is left to read.
    truncated.resize(24); // the frame header cut off
    Bytes scanFirst = join({{0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x04, 0x00, 0x00}, Bytes(16, 0)});
    const Bytes later = jpeg(0xC1, 300, 200);
    // The first two bytes of `later` are skipped, as the start of the file is already there. 0xC4
    // lies among the frame markers' numbers, so a reader that takes the whole range for frames
    // would stop at the table.
    const Bytes tableFirst =
        join({{0xFF, 0xD8, 0xFF, 0xC4, 0x00, 0x04, 0x00, 0x00}, Bytes(later.begin() + 2, later.end())});
    Bytes badVp8 = lossy(100, 50);
    badVp8[25] = 0x00; // not the key frame's start code
    const Case cases[] = {
        {"a baseline JPEG", jpeg(0xC0, 1024, 768), ImageSize{1024, 768}},
        {"a progressive JPEG, past a long segment", jpeg(0xC2, 1536, 1152, 700), ImageSize{1536, 1152}},
        {"a JPEG whose huffman table comes before the frame is not sized by the table", tableFirst,
         ImageSize{300, 200}},
        {"a JPEG cut inside its frame header", truncated, std::nullopt},
        {"a JPEG with a scan before any frame", scanFirst, std::nullopt},
        {"a lossless WebP", lossless(2048, 1696), ImageSize{2048, 1696}},
        {"a lossless WebP of one pixel", lossless(1, 1), ImageSize{1, 1}},
        {"an extended WebP", extended(4096, 3), ImageSize{4096, 3}},
        {"a lossy WebP", lossy(640, 480), ImageSize{640, 480}},
        {"a lossy WebP without its start code", badVp8, std::nullopt},
        {"a WebP past the decode budget's side", lossless(4097, 16), std::nullopt},
        {"a JPEG past the decode budget's side", jpeg(0xC0, 16, 5000), std::nullopt},
        {"a JPEG of no width", jpeg(0xC0, 0, 16), std::nullopt},
        {"a PNG is stb's", join({{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, Bytes(24, 0)}), std::nullopt},
        {"no bytes", {}, std::nullopt},
    };
    const BrowserPictureHeaders headers;
    for (const Case& c : cases) {
        const auto size = headers.probe(c.bytes);
        // A mismatch has to end the test here: the lines below read c.size whenever a size was
        // found.
        ASSERT_EQ(size.has_value(), c.size.has_value()) << c.what;
        if (size) {
            EXPECT_EQ(size->width, c.size->width) << c.what;
            EXPECT_EQ(size->height, c.size->height) << c.what;
        }
        EXPECT_FALSE(headers.decode(c.bytes).image) << c.what << ": only the browser decodes these";
    }
}

TEST(BrowserPictureHeaders, TheBrowserTakesJpegWebpAndPngAndNothingElse) {
    EXPECT_TRUE(isBrowserPicture(jpeg(0xC0, 4, 4)));
    EXPECT_TRUE(isBrowserPicture(lossless(4, 4)));
    EXPECT_TRUE(isBrowserPicture(Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
    EXPECT_FALSE(isBrowserPicture(Bytes{'S', 'N', 'U', 'G', 'W', 'A', 'I', 'T', 1, 0, 0, 0, 1, 0, 0, 0}));
    // The first four bytes are the same as a WebP's, so the kind at byte 8 has to decide.
    EXPECT_FALSE(isBrowserPicture(Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}))
        << "a RIFF of another kind";
    // The two questions differ on PNG: the browser can take one, yet this decoder leaves it alone.
    const BrowserPictureHeaders headers;
    EXPECT_TRUE(headers.recognises(jpeg(0xC0, 4, 4)));
    EXPECT_FALSE(headers.recognises(Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'})) << "stb's";
}

} // namespace
} // namespace snug
