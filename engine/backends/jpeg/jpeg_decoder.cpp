/*
 * Reads, measures and decodes JPEG data through TurboJPEG. Recognition looks at three leading
 * bytes, and probing takes the size from the header alone. Decoding reads the header, counts the
 * scans and checks both against the budget before it allocates pixels. Each call makes its own
 * TurboJPEG handle and shares only the budget, which no method here changes.
 */
#include "engine/backends/jpeg/jpeg_decoder.hpp"

#include <climits>
#include <memory>
#include <turbojpeg.h>

namespace snug {
namespace {

// Lets a unique_ptr own the TurboJPEG handle, so every early return releases it.
struct HandleCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// TurboJPEG takes the length as an unsigned long, which has 32 bits on some platforms; a longer
// span would be cut short by the casts below.
bool fitsTheApi(std::span<const std::uint8_t> bytes) {
    return !bytes.empty() && bytes.size() <= static_cast<std::size_t>(ULONG_MAX);
}

std::optional<ImageSize> headerSize(std::span<const std::uint8_t> bytes) {
    if (!fitsTheApi(bytes)) {
        return std::nullopt;
    }
    Handle handle(tjInitDecompress());
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    // The handle is tested first, so the library is not called with a null one.
    if (!handle || tjDecompressHeader3(handle.get(), bytes.data(), static_cast<unsigned long>(bytes.size()),
                                       &width, &height, &subsampling, &colorspace) != 0) {
        return std::nullopt;
    }
    return ImageSize{width, height};
}

} // namespace

std::optional<int> jpegScanCount(std::span<const std::uint8_t> b) {
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) {
        return std::nullopt;
    }
    int scans = 0;
    std::size_t at = 2;
    while (at + 1 < b.size()) {
        if (b[at] != 0xFF) {
            return scans; // garbage where a marker belongs: the decoder stops there too
        }
        const std::uint8_t marker = b[at + 1];
        if (marker == 0xFF) {
            ++at; // fill byte
            continue;
        }
        at += 2;
        if (marker == 0xD9) {
            return scans; // end of image
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            continue; // markers without a length
        }
        if (at + 2 > b.size()) {
            return scans;
        }
        // The big-endian length includes its own two bytes: 0x00 0x10 gives 16, and adding that
        // from here lands just past the segment.
        const std::size_t length = (std::size_t{b[at]} << 8) | b[at + 1];
        at += length;
        if (marker != 0xDA) {
            continue;
        }
        ++scans;
        // Entropy-coded data runs to the next marker that is neither a stuffed zero nor a restart.
        while (at + 1 < b.size() &&
               !(b[at] == 0xFF && b[at + 1] != 0x00 && !(b[at + 1] >= 0xD0 && b[at + 1] <= 0xD7))) {
            // Stops on the 0xFF itself, so the outer loop reads it as the next marker.
            ++at;
        }
    }
    return scans;
}

bool TurboJpegDecoder::recognises(std::span<const std::uint8_t> bytes) const {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

std::optional<ImageSize> TurboJpegDecoder::probe(std::span<const std::uint8_t> bytes) const {
    const auto size = headerSize(bytes);
    // Only the sides are limited here; scans are left to decode, which may still refuse a picture
    // that has a size.
    if (!size || size->width <= 0 || size->height <= 0 || size->width > m_budget.maxSide ||
        size->height > m_budget.maxSide) {
        return std::nullopt;
    }
    return size;
}

DecodeResult TurboJpegDecoder::decode(std::span<const std::uint8_t> bytes) const {
    const auto size = headerSize(bytes);
    if (!size || size->width <= 0 || size->height <= 0) {
        return {};
    }
    const int scans = jpegScanCount(bytes).value_or(0);
    const std::uint64_t pixels =
        static_cast<std::uint64_t>(size->width) * static_cast<std::uint64_t>(size->height);
    // Cost is pixels times scans: 1000 x 1000 with 10 scans is 10,000,000 pixel passes. The
    // product comes last, after the sides and scans are known to be within their limits.
    if (size->width > m_budget.maxSide || size->height > m_budget.maxSide || scans > m_budget.maxScans ||
        pixels * static_cast<std::uint64_t>(scans) > m_budget.maxPixelPasses) {
        // The true flag tells a picture over budget from one that failed to decode.
        return {std::nullopt, true};
    }
    Handle handle(tjInitDecompress());
    if (!handle) {
        return {};
    }
    DecodedImage image{size->width, size->height, {}};
    image.rgba.resize(static_cast<std::size_t>(pixels) * 4);
    // Rows are packed without padding, so the pitch is four bytes per pixel: 2560 for a width of
    // 640.
    if (tjDecompress2(handle.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), image.rgba.data(),
                      image.width, image.width * 4, image.height, TJPF_RGBA, TJFLAG_STOPONWARNING) != 0) {
        return {};
    }
    return {std::move(image), false};
}

} // namespace snug
