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
