/*
 * Reads JPEG headers and decodes whole pictures to RGBA through the TurboJPEG API. Decoding goes
 * through the header reader first, so the size limit is applied before the pixel buffer is
 * allocated. Each call makes its own decompressor handle, and no state is kept between calls.
 */
#include "engine/backends/jpeg/jpeg_decoder.hpp"

#include <climits>
#include <memory>
#include <turbojpeg.h>

namespace snug {
namespace {

struct HandleCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// The API takes lengths as unsigned long, which is 32 bits on some platforms; a longer span would
// be cut short by the casts.
bool fitsTheApi(std::span<const std::uint8_t> bytes) {
    return !bytes.empty() && bytes.size() <= static_cast<std::size_t>(ULONG_MAX);
}

} // namespace

bool looksLikeJpeg(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

std::optional<std::pair<int, int>> jpegSize(std::span<const std::uint8_t> bytes) {
    if (!fitsTheApi(bytes)) {
        return std::nullopt;
    }
    Handle handle(tjInitDecompress());
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (!handle || tjDecompressHeader3(handle.get(), bytes.data(), static_cast<unsigned long>(bytes.size()),
                                       &width, &height, &subsampling, &colorspace) != 0) {
        return std::nullopt;
    }
    return std::pair{width, height};
}

std::optional<JpegImage> decodeJpeg(std::span<const std::uint8_t> bytes, int maxSide) {
    const auto size = jpegSize(bytes);
    if (!size || size->first <= 0 || size->second <= 0 || size->first > maxSide || size->second > maxSide) {
        return std::nullopt;
    }
    Handle handle(tjInitDecompress());
    if (!handle) {
        return std::nullopt;
    }
    JpegImage image{size->first, size->second, {}};
    // Four bytes per pixel with no row padding, matching the pitch passed below: 100 x 50 pixels
    // take 20000 bytes.
    image.rgba.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
    if (tjDecompress2(handle.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), image.rgba.data(),
                      image.width, image.width * 4, image.height, TJPF_RGBA, TJFLAG_STOPONWARNING) != 0) {
        return std::nullopt;
    }
    return image;
}

} // namespace snug
