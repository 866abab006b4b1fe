#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace snug {

// A decoded picture: RGBA8 straight alpha, rows top first, as stored in the file.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Decodes a png or jpg file. Returns nothing for a missing, unreadable or corrupt file.
[[nodiscard]] std::optional<DecodedImage> decodeImageFile(const std::string& path);
// Decodes the asset `name`, read through the process's asset source (see folder_asset_source.hpp).
[[nodiscard]] std::optional<DecodedImage> decodeImageAsset(const std::string& name);
// Decodes a picture held in memory; arbitrary bytes are safe.
[[nodiscard]] std::optional<DecodedImage> decodeImageMemory(std::span<const std::uint8_t> bytes);

struct ImageSize {
    int width = 0;
    int height = 0;
};
// Reads only the header: cheap enough for a renderer that never draws.
[[nodiscard]] std::optional<ImageSize> probeImageFile(const std::string& path);
[[nodiscard]] std::optional<ImageSize> probeImageAsset(const std::string& name);
[[nodiscard]] std::optional<ImageSize> probeImageMemory(std::span<const std::uint8_t> bytes);

} // namespace snug
