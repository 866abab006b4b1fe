#include "engine/backends/stb/image_decoder.hpp"

#include <climits>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_FAILURE_USERMSG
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

bool sane(int w, int h) { return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide; }

} // namespace

std::optional<DecodedImage> decodeImageFile(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    if (!stbi_info(path.c_str(), &w, &h, &channels) || !sane(w, h)) {
        return std::nullopt;
    }
    return adopt(stbi_load(path.c_str(), &w, &h, &channels, 4), w, h);
}

std::optional<DecodedImage> decodeImageMemory(std::span<const std::uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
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
    int w = 0, h = 0, channels = 0;
    if (!stbi_info(path.c_str(), &w, &h, &channels) || !sane(w, h)) {
        return std::nullopt;
    }
    return ImageSize{w, h};
}

} // namespace snug
