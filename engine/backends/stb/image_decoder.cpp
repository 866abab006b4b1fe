#include "engine/backends/stb/image_decoder.hpp"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <vector>

namespace snug {
namespace {

// stb_image returns its pixels in memory of its own allocator, and a DecodedImage keeps them in a
// vector: copying one into the other held a picture twice at the end of every decode, and cost a pass
// over it. So while a decode on this thread is armed, stb's first request for exactly the picture's
// size is served by growing the picture's vector, which stb then fills in place. Any other use stb
// makes of that buffer (grown, or freed as a step before its result) is caught here; when the result
// lies elsewhere after all, it is copied as before.
struct PixelsInPlace {
    std::vector<std::uint8_t>* pixels = nullptr;
    std::size_t size = 0;
    bool handedOut = false;
};
thread_local PixelsInPlace* t_inPlace = nullptr;

bool ownedByPicture(const void* p) {
    return t_inPlace && t_inPlace->handedOut && p && p == t_inPlace->pixels->data();
}

void* stbMalloc(std::size_t size) {
    PixelsInPlace* in = t_inPlace;
    if (in && !in->handedOut && size == in->size) {
        try {
            in->pixels->resize(size);
        } catch (const std::bad_alloc&) {
            return nullptr; // stb reports the failure
        }
        in->handedOut = true;
        return in->pixels->data();
    }
    return std::malloc(size);
}

void* stbRealloc(void* p, std::size_t size) {
    if (ownedByPicture(p)) {
        // Grown as a working buffer: it moves to memory of stb's own, and the picture's stays unused.
        void* moved = std::malloc(size);
        if (moved) {
            std::memcpy(moved, p, std::min(size, t_inPlace->size));
        }
        return moved;
    }
    return std::realloc(p, size);
}

void stbFree(void* p) {
    if (!ownedByPicture(p)) {
        std::free(p);
    }
}

} // namespace
} // namespace snug

#define STBI_MALLOC(size) snug::stbMalloc(size)
#define STBI_REALLOC(p, size) snug::stbRealloc(p, size)
#define STBI_FREE(p) snug::stbFree(p)
#define STB_IMAGE_IMPLEMENTATION
// PNG only: JPEG is another format's decoder (stb's own reads out of bounds on corrupt files).
#define STBI_ONLY_PNG
#define STBI_FAILURE_USERMSG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace snug {
namespace {

// Files bigger than this are no picture of ours.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

bool sane(int w, int h, const DecodeBudget& budget) {
    return w > 0 && h > 0 && w <= budget.maxSide && h <= budget.maxSide;
}

// The header's promise of work: pixels, times seven for an interlaced picture (Adam7 goes over them in
// seven passes), times two for 16 bits a channel. Its fields sit at fixed places after the signature.
std::uint64_t pixelPasses(std::span<const std::uint8_t> b, int w, int h) {
    constexpr std::size_t kDepth = 8 + 8 + 8, kInterlace = kDepth + 4;
    const bool interlaced = b.size() > kInterlace && b[kInterlace] != 0;
    const bool wide = b.size() > kDepth && b[kDepth] == 16;
    return static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) * (interlaced ? 7 : 1) *
           (wide ? 2 : 1);
}

bool looksLikePng(std::span<const std::uint8_t> b) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return b.size() >= 8 && std::equal(kSignature, kSignature + 8, b.begin());
}

// The stb Debian ships (2.27) copies a chunk into a buffer it has not allocated yet when the first
// image-data chunk is empty (a zero-length copy to a null pointer, undefined behaviour), and it
// allocates what a chunk's length claims before reading it, gigabytes for a forged one. A PNG with an
// empty first image-data chunk, or with a chunk longer than the rest of the file, is refused.
bool pngChunksAreSane(std::span<const std::uint8_t> b) {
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

bool usablePng(std::span<const std::uint8_t> b) {
    return looksLikePng(b) && b.size() <= static_cast<std::size_t>(INT_MAX) && pngChunksAreSane(b);
}

// RGBA8 pixels of a PNG whose header promised `w` x `h`, decoded into the picture's own vector where
// stb allows it.
std::optional<DecodedImage> decodeInPlace(std::span<const std::uint8_t> bytes, int w, int h) {
    DecodedImage image{w, h, {}};
    PixelsInPlace in{&image.rgba, static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, false};
    t_inPlace = &in;
    int channels = 0;
    stbi_uc* pixels =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    t_inPlace = nullptr;
    if (!pixels) {
        return std::nullopt;
    }
    if (pixels != image.rgba.data()) {
        image.rgba.assign(pixels, pixels + in.size);
        stbi_image_free(pixels);
    }
    return image;
}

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

bool StbPngDecoder::recognises(std::span<const std::uint8_t> bytes) const {
    return looksLikePng(bytes);
}

DecodeResult StbPngDecoder::decode(std::span<const std::uint8_t> bytes) const {
    if (!usablePng(bytes)) {
        return {};
    }
    const auto length = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), length, &w, &h, &channels)) {
        return {};
    }
    if (!sane(w, h, m_budget) || pixelPasses(bytes, w, h) > m_budget.maxPixelPasses) {
        return {std::nullopt, true};
    }
    auto image = decodeInPlace(bytes, w, h);
    if (!image) {
        return {};
    }
    return {std::move(image), false};
}

std::optional<ImageSize> StbPngDecoder::probe(std::span<const std::uint8_t> bytes) const {
    int w = 0, h = 0, channels = 0;
    if (!usablePng(bytes) ||
        !stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels) ||
        !sane(w, h, m_budget)) {
        return std::nullopt;
    }
    return ImageSize{w, h};
}

std::optional<DecodedImage> decodeImageMemory(std::span<const std::uint8_t> bytes) {
    return StbPngDecoder{}.decode(bytes).image;
}

std::optional<DecodedImage> decodeImageFile(const std::string& path) {
    const auto bytes = readFile(path);
    return bytes ? decodeImageMemory(*bytes) : std::nullopt;
}

std::optional<ImageSize> probeImageFile(const std::string& path) {
    const auto bytes = readFile(path);
    return bytes ? StbPngDecoder{}.probe(*bytes) : std::nullopt;
}

} // namespace snug
