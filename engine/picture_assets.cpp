/*
 * Loads or measures a picture asset in two steps: a size-capped read through the process's asset
 * source, then the caller's decoder. A failed read and a failed decode both come back as an empty
 * optional.
 */
#include "engine/picture_assets.hpp"

#include "engine/folder_asset_source.hpp"

namespace snug {
namespace {

// Files bigger than this are no picture of ours.
constexpr std::size_t kMaxPictureBytes = 64u << 20;

} // namespace

std::optional<DecodedImage> decodePictureAsset(const std::string& name, const PictureDecoder& decoder) {
    const auto bytes = assetSource().read(name, kMaxPictureBytes);
    return bytes ? decoder.decode(*bytes) : std::nullopt;
}

std::optional<ImageSize> probePictureAsset(const std::string& name, const PictureDecoder& decoder) {
    const auto bytes = assetSource().read(name, kMaxPictureBytes);
    return bytes ? decoder.probe(*bytes) : std::nullopt;
}

} // namespace snug
