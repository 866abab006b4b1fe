/*
 * Wraps stb_image_write for RGBA8 pixels, four bytes each with no padding between rows. Both
 * functions refuse a size that does not fit the pixel count before stb reads through the bare
 * pointer; one flips the rows and writes a file, the other keeps their order and collects the
 * bytes in memory. The stb implementation is compiled here, so no other source linked with this
 * one may define it too.
 */
#include "apps/host_common/png_writer.hpp"

#include <algorithm>
#include <cstddef>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace snug {

bool writePng(const std::string& path, int width, int height, std::span<const std::uint8_t> bottomRowFirst) {
    if (width <= 0 || height <= 0) {
        return false;
    }
    // Widened before multiplying, so the product is not computed in int.
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    if (bottomRowFirst.size() != stride * static_cast<std::size_t>(height)) {
        return false;
    }
    std::vector<std::uint8_t> topFirst(bottomRowFirst.size());
    for (std::size_t row = 0; row < static_cast<std::size_t>(height); ++row) {
        // With 3 rows, output row 0 comes from input row 2, row 1 from itself and row 2 from row
        // 0.
        const std::size_t from = (static_cast<std::size_t>(height) - 1 - row) * stride;
        std::copy_n(bottomRowFirst.begin() + static_cast<std::ptrdiff_t>(from), stride,
                    topFirst.begin() + static_cast<std::ptrdiff_t>(row * stride));
    }
    // Screenshots are written often and read by tests and people, never shipped: speed over size.
    stbi_write_png_compression_level = 1;
    stbi_write_force_png_filter = 1; // "sub": cheap, and good on flat art
    return stbi_write_png(path.c_str(), width, height, 4, topFirst.data(), static_cast<int>(stride)) != 0;
}

std::vector<std::uint8_t> encodePng(int width, int height, std::span<const std::uint8_t> topRowFirst) {
    std::vector<std::uint8_t> out;
    if (width <= 0 || height <= 0) {
        return out;
    }
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    if (topRowFirst.size() != stride * static_cast<std::size_t>(height)) {
        return out;
    }
    // stb hands the encoded data to this callback, which adds it to the vector passed as context.
    const auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* from = static_cast<const std::uint8_t*>(data);
        bytes->insert(bytes->end(), from, from + size);
    };
    if (stbi_write_png_to_func(append, &out, width, height, 4, topRowFirst.data(),
                               static_cast<int>(stride)) == 0) {
        // Drops whatever was collected, so a failed encoding looks the same to the caller as a
        // refused size: empty.
        out.clear();
    }
    return out;
}

} // namespace snug
