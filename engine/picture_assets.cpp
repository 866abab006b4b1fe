/*
 * Reads picture files through the asset source and turns their bytes into images; a composite
 * decoder hands each decode or probe to the first of its formats that recognises the bytes.
 */
#include "engine/picture_assets.hpp"

#include "engine/folder_asset_source.hpp"

namespace snug {

std::optional<std::vector<std::uint8_t>> readPictureAsset(const std::string& name) {
    return assetSource().read(name, kMaxPictureFileBytes);
}

DecodeResult decodePictureAsset(const std::string& name, const PictureDecoder& decoder) {
    const auto bytes = readPictureAsset(name);
    return bytes ? decoder.decode(*bytes) : DecodeResult{};
}

const PictureFormatDecoder* CompositePictureDecoder::formatOf(std::span<const std::uint8_t> bytes) const {
    for (const PictureFormatDecoder* format : m_formats) {
        // Null entries are skipped, and the order of the list matters: when two formats would both
        // recognise the bytes, the earlier one wins.
        if (format && format->recognises(bytes)) {
            return format;
        }
    }
    return nullptr;
}

DecodeResult CompositePictureDecoder::decode(std::span<const std::uint8_t> bytes) const {
    const PictureFormatDecoder* format = formatOf(bytes);
    return format ? format->decode(bytes) : DecodeResult{};
}

std::optional<ImageSize> CompositePictureDecoder::probe(std::span<const std::uint8_t> bytes) const {
    const PictureFormatDecoder* format = formatOf(bytes);
    return format ? format->probe(bytes) : std::nullopt;
}

} // namespace snug
