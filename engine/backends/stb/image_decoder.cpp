#include "engine/backends/stb/image_decoder.hpp"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_FAILURE_USERMSG
// stb asserts on some inconsistencies of corrupt files (a Huffman code that does not match its table).
// A corrupt picture must not end the game, so those checks are left out as they are in release builds;
// the sanitizers still watch every memory access that follows.
#define STBI_ASSERT(x) ((void)0)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace snug {
namespace {

// Pictures bigger than this are refused rather than decoded: no asset of ours comes near it, and a
// forged header must not make us allocate gigabytes.
constexpr int kMaxSide = 8192;

std::optional<DecodedImage> adopt(stbi_uc* pixels, int w, int h) {
    if (!pixels) {
        return std::nullopt;
    }
    DecodedImage image;
    image.width = w;
    image.height = h;
    image.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(pixels);
    return image;
}

bool sane(int w, int h) {
    return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide;
}

// The stb_image Debian ships (2.27) writes past a Huffman table that declares more than 256 codes. Such
// a table is corrupt anyway, so a JPEG holding one is refused before stb sees it. Rather than follow the
// decoder's own path through the file, every place a table could be read from is checked: each FF C4
// (in entropy-coded data 0xFF is always followed by 0 or a marker, so this finds every real table).
bool jpegTablesAreSane(std::span<const std::uint8_t> b) {
    // What the decoder takes for a JPEG: 0xFF, any number of fill bytes 0xFF, then the start marker.
    std::size_t first = 0;
    while (first < b.size() && b[first] == 0xFF) {
        ++first;
    }
    if (first == 0 || first >= b.size() || b[first] != 0xD8) {
        return true;
    }
    // Bytes past the end of the data read as zero, as they do in the decoder.
    const auto byteAt = [&b](std::size_t i) -> std::size_t { return i < b.size() ? b[i] : 0; };
    for (std::size_t at = first; at + 1 < b.size(); ++at) {
        if (b[at] != 0xFF || b[at + 1] != 0xC4) {
            continue;
        }
        // Tables follow one another until the segment's length is used up.
        std::size_t table = at + 4;
        for (long left = static_cast<long>((byteAt(at + 2) << 8) | byteAt(at + 3)) - 2; left > 0;) {
            std::size_t codes = 0;
            for (std::size_t i = 1; i <= 16; ++i) {
                codes += byteAt(table + i);
            }
            if (codes > 256) {
                return false;
            }
            table += 17 + codes;
            left -= static_cast<long>(17 + codes);
        }
    }
    return true;
}

// The same stb copies a chunk into a buffer it has not allocated yet when the first image-data chunk of
// a PNG is empty (a zero-length copy to a null pointer, undefined behaviour), and it allocates what a
// chunk's length claims before reading it, gigabytes for a forged one. A PNG with an empty first
// image-data chunk, or with a chunk longer than the rest of the file, is refused.
bool pngChunksAreSane(std::span<const std::uint8_t> b) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() < 8 || !std::equal(kSignature, kSignature + 8, b.begin())) {
        return true;
    }
    bool seenData = false;
    for (std::size_t at = 8; at + 8 <= b.size();) {
        const std::size_t length = (std::size_t{b[at]} << 24) | (std::size_t{b[at + 1]} << 16) |
                                   (std::size_t{b[at + 2]} << 8) | std::size_t{b[at + 3]};
        const bool idat = b[at + 4] == 'I' && b[at + 5] == 'D' && b[at + 6] == 'A' && b[at + 7] == 'T';
        if (at + 12 + length > b.size() || (idat && !seenData && length == 0)) {
            return false;
        }
        seenData = seenData || idat;
        at += 12 + length; // length, type, data, checksum
    }
    return true;
}

// Files bigger than this are no picture of ours.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

std::optional<std::vector<std::uint8_t>> readFile(const std::string& path) {
    // Only regular files: reading a folder through a stream throws instead of failing.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > kMaxFileBytes) {
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace

std::optional<DecodedImage> decodeImageFile(const std::string& path) {
    const auto bytes = readFile(path);
    return bytes ? decodeImageMemory(*bytes) : std::nullopt;
}

std::optional<DecodedImage> decodeImageMemory(std::span<const std::uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX) || !jpegTablesAreSane(bytes) ||
        !pngChunksAreSane(bytes)) {
        return std::nullopt;
    }
    const auto length = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), length, &w, &h, &channels) || !sane(w, h)) {
        return std::nullopt;
    }
    return adopt(stbi_load_from_memory(bytes.data(), length, &w, &h, &channels, 4), w, h);
}

std::optional<ImageSize> probeImageFile(const std::string& path) {
    const auto bytes = readFile(path);
    if (!bytes || bytes->empty() || bytes->size() > static_cast<std::size_t>(INT_MAX) ||
        !jpegTablesAreSane(*bytes) || !pngChunksAreSane(*bytes)) {
        return std::nullopt;
    }
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes->data(), static_cast<int>(bytes->size()), &w, &h, &channels) ||
        !sane(w, h)) {
        return std::nullopt;
    }
    return ImageSize{w, h};
}

} // namespace snug
