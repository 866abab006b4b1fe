#include "engine/backends/stb/image_decoder.hpp"
#include "engine/picture_assets.hpp"

namespace snug {
namespace {

class StbPictureDecoder final : public PictureDecoder {
public:
    [[nodiscard]] std::optional<DecodedImage> decode(std::span<const std::uint8_t> bytes) const override {
        return decodeImageMemory(bytes);
    }
    [[nodiscard]] std::optional<ImageSize> probe(std::span<const std::uint8_t> bytes) const override {
        return probeImageMemory(bytes);
    }
};

} // namespace

// PNG through stb_image and JPEG through libjpeg-turbo is every program's decoder.
const PictureDecoder& defaultPictureDecoder() {
    static const StbPictureDecoder decoder;
    return decoder;
}

} // namespace snug
