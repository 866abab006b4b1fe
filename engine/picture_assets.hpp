#pragma once

#include "engine/services/picture_decoder.hpp"

#include <optional>
#include <string>

namespace snug {

// The decoder of whoever does not name one: defined by the decoder backend the program links
// (engine/backends/stb), so that the core knows no file format. The core itself never calls it: only
// the inline constructors of the renderers and the decode pool that name no decoder do, so the call
// lands in code that links a decoder.
[[nodiscard]] const PictureDecoder& defaultPictureDecoder();

// The asset `name`, read through the process's asset source and decoded by `decoder`; nothing when it
// is missing or does not decode.
[[nodiscard]] std::optional<DecodedImage> decodePictureAsset(const std::string& name,
                                                             const PictureDecoder& decoder);
[[nodiscard]] std::optional<ImageSize> probePictureAsset(const std::string& name,
                                                         const PictureDecoder& decoder);

} // namespace snug
