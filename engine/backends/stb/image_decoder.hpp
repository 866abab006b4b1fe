#pragma once

#include "engine/decoded_image.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace snug {

// Decodes a png or jpg file. Returns nothing for a missing, unreadable or corrupt file.
[[nodiscard]] std::optional<DecodedImage> decodeImageFile(const std::string& path);
// Decodes the asset `name`, read through the process's asset source (see folder_asset_source.hpp).
[[nodiscard]] std::optional<DecodedImage> decodeImageAsset(const std::string& name);
// Decodes a picture held in memory; arbitrary bytes are safe.
[[nodiscard]] std::optional<DecodedImage> decodeImageMemory(std::span<const std::uint8_t> bytes);

// Reads only the header: cheap enough for a renderer that never draws.
[[nodiscard]] std::optional<ImageSize> probeImageFile(const std::string& path);
[[nodiscard]] std::optional<ImageSize> probeImageMemory(std::span<const std::uint8_t> bytes);

} // namespace snug
