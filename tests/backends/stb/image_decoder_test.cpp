#include "engine/backends/stb/image_decoder.hpp"
#include "tests/support/fake_services.hpp"
#include "tests/support/png_fixture.hpp"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include <fstream>
#include <gtest/gtest.h>

namespace snug {
namespace {

// Through the decoder a desktop host composes (PNG and JPEG).
std::optional<DecodedImage> decodeAny(std::span<const std::uint8_t> bytes) {
    return testing::pictureDecoder().decode(bytes).image;
}

std::vector<std::uint8_t> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::uint8_t> jpegWithHuffmanTable(int codes) {
    std::vector<std::uint8_t> bytes{0xFF, 0xD8, 0xFF, 0xC4};
    const int length = 2 + 17 + codes;
    bytes.push_back(static_cast<std::uint8_t>(length >> 8));
    bytes.push_back(static_cast<std::uint8_t>(length & 0xFF));
    bytes.push_back(0x00); // DC table 0
    int left = codes;
    for (int i = 0; i < 16; ++i) {
        const int n = std::min(left, 255);
        bytes.push_back(static_cast<std::uint8_t>(n));
        left -= n;
    }
    bytes.insert(bytes.end(), static_cast<std::size_t>(codes), 0x01);
    bytes.insert(bytes.end(), {0xFF, 0xD9});
    return bytes;
}

TEST(ImageDecoder, RefusesAJpegWhoseHuffmanTableDeclaresTooManyCodes) {
    // Such a table made stb's decoder write past its buffer; it must be refused, in memory and on disk.
    const auto hostile = jpegWithHuffmanTable(300);
    EXPECT_FALSE(decodeAny(hostile));
    EXPECT_FALSE(testing::pictureDecoder().probe(hostile));
    auto filled = hostile; // the decoder also takes a JPEG behind fill bytes
    filled.insert(filled.begin(), 3, 0xFF);
    EXPECT_FALSE(decodeAny(filled));
}

TEST(ImageDecoder, RefusesATruncatedHuffmanTableThatWouldReadAsTooManyCodes) {
    // The segment claims more bytes than the file has, and the counts it did get already add up to
    // more than 256.
    std::vector<std::uint8_t> bytes{0xFF, 0xD8, 0xFF, 0xC4, 0x00, 0x4C, 0x00, 0x02};
    bytes.insert(bytes.end(), 15, 0x00);
    bytes.insert(bytes.end(), {0x00, 0x00});             // the first table's two values
    bytes.insert(bytes.end(), {0x00, 0x7F, 0xFF, 0xD9}); // a second table, cut short
    EXPECT_FALSE(decodeAny(bytes));
}

TEST(ImageDecoder, RefusesAPngWhoseFirstImageDataChunkIsEmpty) {
    // The decoder would copy that empty chunk into a buffer it has not allocated yet.
    const std::vector<std::uint8_t> bytes{
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00,
        0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x44, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x60, 0x00, 0x02, 0x44, 0x00, 0x05, 0x00,
        0x01, 0x7A, 0x5E, 0xAB, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    EXPECT_FALSE(decodeImageMemory(bytes));
}

TEST(ImageDecoder, RefusesAPngChunkLongerThanTheFile) {
    // The decoder would allocate the claimed 2 GiB before finding out.
    testing::PictureFolder folder;
    const auto path = folder.path() / folder.solid("good.png", 2, 2, {1, 2, 3, 255});
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_TRUE(decodeImageMemory(bytes));
    // The chunk after the 13-byte header chunk: set its length to 0x80000000.
    const std::size_t second = 8 + 12 + 13;
    bytes[second] = 0x80;
    bytes[second + 1] = bytes[second + 2] = bytes[second + 3] = 0;
    EXPECT_FALSE(decodeImageMemory(bytes));
}

// --- PNGs of every colour type, written by hand (stored deflate blocks), so the test knows each byte.

void putBig32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(v >> shift));
    }
}

std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

void putChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    putBig32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBig32(out, crc32(out.data() + start, out.size() - start));
}

// A PNG of `rows` (each `rowBytes` long, unfiltered), non-interlaced.
std::vector<std::uint8_t> handPng(int w, int h, int depth, int colourType,
                                  const std::vector<std::uint8_t>& rows,
                                  const std::vector<std::uint8_t>& palette = {},
                                  const std::vector<std::uint8_t>& transparency = {}) {
    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    putBig32(header, static_cast<std::uint32_t>(w));
    putBig32(header, static_cast<std::uint32_t>(h));
    header.insert(header.end(),
                  {static_cast<std::uint8_t>(depth), static_cast<std::uint8_t>(colourType), 0, 0, 0});
    putChunk(out, "IHDR", header);
    if (!palette.empty()) {
        putChunk(out, "PLTE", palette);
    }
    if (!transparency.empty()) {
        putChunk(out, "tRNS", transparency);
    }
    std::vector<std::uint8_t> raw;
    const std::size_t rowBytes = rows.size() / static_cast<std::size_t>(h);
    for (int y = 0; y < h; ++y) {
        raw.push_back(0); // filter: none
        raw.insert(raw.end(), rows.begin() + static_cast<std::ptrdiff_t>(rowBytes * y),
                   rows.begin() + static_cast<std::ptrdiff_t>(rowBytes * (y + 1)));
    }
    std::vector<std::uint8_t> z{0x78, 0x01, 0x01}; // zlib header, one final stored block
    const auto length = static_cast<std::uint16_t>(raw.size());
    z.insert(z.end(),
             {static_cast<std::uint8_t>(length & 0xFF), static_cast<std::uint8_t>(length >> 8),
              static_cast<std::uint8_t>(~length & 0xFF), static_cast<std::uint8_t>((~length >> 8) & 0xFF)});
    z.insert(z.end(), raw.begin(), raw.end());
    std::uint32_t a = 1, b = 0;
    for (const std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    putBig32(z, (b << 16) | a);
    putChunk(out, "IDAT", z);
    putChunk(out, "IEND", {});
    return out;
}

// stb decodes some kinds straight into the picture's buffer and others through working buffers of the
// very same size (a one pixel wide RGB picture inflates into exactly its RGBA size; 16-bit grey and
// alpha is that size before it is narrowed): each comes out as the RGBA the file means.
TEST(ImageDecoder, EveryPngColourTypeDecodesToItsRgba) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> png;
        int width, height;
        std::vector<std::uint8_t> rgba;
    };
    const Case cases[] = {
        {"rgba", handPng(2, 1, 8, 6, {1, 2, 3, 4, 5, 6, 7, 8}), 2, 1, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"rgb",
         handPng(3, 1, 8, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9}),
         3,
         1,
         {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255}},
        {"rgb, one pixel wide",
         handPng(1, 3, 8, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9}),
         1,
         3,
         {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255}},
        {"grey",
         handPng(2, 2, 8, 0, {10, 20, 30, 40}),
         2,
         2,
         {10, 10, 10, 255, 20, 20, 20, 255, 30, 30, 30, 255, 40, 40, 40, 255}},
        {"grey and alpha", handPng(2, 1, 8, 4, {10, 100, 20, 200}), 2, 1, {10, 10, 10, 100, 20, 20, 20, 200}},
        {"grey and alpha, 16 bits",
         handPng(2, 1, 16, 4, {10, 0, 100, 0, 20, 0, 200, 0}),
         2,
         1,
         {10, 10, 10, 100, 20, 20, 20, 200}},
        {"rgba, 16 bits", handPng(1, 1, 16, 6, {1, 0, 2, 0, 3, 0, 4, 0}), 1, 1, {1, 2, 3, 4}},
        {"palette with transparency",
         handPng(3, 1, 8, 3, {2, 0, 1}, {9, 8, 7, 6, 5, 4, 3, 2, 1}, {0, 128}),
         3,
         1,
         {3, 2, 1, 255, 9, 8, 7, 0, 6, 5, 4, 128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto image = decodeImageMemory(c.png);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, c.width);
        EXPECT_EQ(image->height, c.height);
        EXPECT_EQ(image->rgba, c.rgba);
    }
}

TEST(ImageDecoder, DecodesAPngAndReadsItsSizeFromTheHeader) {
    testing::PictureFolder folder;
    const auto path = (folder.path() / folder.solid("a.png", 7, 3, {10, 20, 30, 40})).string();
    const auto size = probeImageFile(path);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 7);
    EXPECT_EQ(size->height, 3);
    const auto image = decodeImageFile(path);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->rgba.size(), 7u * 3u * 4u);
    EXPECT_EQ(image->rgba[0], 10);
    EXPECT_EQ(image->rgba[3], 40) << "alpha stays straight";
}

TEST(ImageDecoder, DecodesAJpegWithOpaqueAlpha) {
    testing::PictureFolder folder;
    std::vector<std::uint8_t> pixels(16 * 8 * 3);
    for (std::size_t i = 0; i < pixels.size(); i += 3) {
        pixels[i] = 200, pixels[i + 1] = 120, pixels[i + 2] = 40;
    }
    const auto path = (folder.path() / "a.jpg").string();
    ASSERT_TRUE(stbi_write_jpg(path.c_str(), 16, 8, 3, pixels.data(), 95));
    const auto bytes = readAll(path);
    const auto size = testing::pictureDecoder().probe(bytes);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 16);
    EXPECT_FALSE(decodeImageFile(path)) << "the PNG helper reads PNG only";
    const auto image = decodeAny(bytes);
    ASSERT_TRUE(image);
    EXPECT_NEAR(image->rgba[0], 200, 4);
    EXPECT_NEAR(image->rgba[2], 40, 4);
    EXPECT_EQ(image->rgba[3], 255);
}

TEST(ImageDecoder, MissingEmptyAndGarbageFilesGiveNothing) {
    testing::PictureFolder folder;
    EXPECT_FALSE(decodeImageFile((folder.path() / "none.png").string()));
    EXPECT_FALSE(probeImageFile((folder.path() / folder.raw("empty.png", "")).string()));
    EXPECT_FALSE(decodeImageFile((folder.path() / folder.raw("text.png", "hello, not a picture")).string()));
    EXPECT_FALSE(decodeImageFile(folder.path().string())) << "a folder is no picture";
    EXPECT_FALSE(probeImageFile(folder.path().string()));
    const std::vector<std::uint8_t> none;
    EXPECT_FALSE(decodeImageMemory(none));
}

} // namespace
} // namespace snug
