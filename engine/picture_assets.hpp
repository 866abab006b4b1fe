#pragma once

#include "engine/services/picture_decoder.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace snug {

// Files bigger than this are no picture of ours.
inline constexpr std::size_t kMaxPictureFileBytes = 64u << 20;

// The bytes of the picture asset `name`, read through the process's asset source; nothing when it is
// missing or too big.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> readPictureAsset(const std::string& name);
// The asset `name` read and decoded by `decoder`; no image when it is missing or does not decode.
[[nodiscard]] DecodeResult decodePictureAsset(const std::string& name, const PictureDecoder& decoder);

} // namespace snug
