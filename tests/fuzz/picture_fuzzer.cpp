// Picture decoding of arbitrary bytes, as the texture cache meets a corrupt or hostile file: through the
// decoder a desktop host composes (PNG by stb_image, JPEG by libjpeg-turbo), with the default budget.
#include "engine/backends/jpeg/jpeg_decoder.hpp"
#include "engine/backends/stb/image_decoder.hpp"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const snug::StbPngDecoder png;
    static const snug::TurboJpegDecoder jpeg;
    static const snug::CompositePictureDecoder pictures{&png, &jpeg};
    const std::span<const std::uint8_t> bytes{data, size};
    const auto size_ = pictures.probe(bytes);
    const auto result = pictures.decode(bytes);
    const auto& image = result.image;
    if (image &&
        (image->rgba.size() !=
             static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height) * 4 ||
         result.overBudget || !size_ || size_->width != image->width || size_->height != image->height)) {
        std::abort(); // a picture must match the size its header promised, or the cache would refuse it
    }
    return 0;
}
