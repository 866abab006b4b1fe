/*
 * Makes a temporary folder, fills it with small test pictures or raw bytes, and removes it at the
 * end.
 */
#include "tests/support/png_fixture.hpp"

#include <fstream>
#include <random>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace snug::testing {

PictureFolder::PictureFolder() {
    std::random_device device;
    // The random suffix keeps tests that run at the same time apart.
    m_path = std::filesystem::temp_directory_path() / ("snug-pictures-" + std::to_string(device()));
    std::filesystem::create_directories(m_path);
}

PictureFolder::~PictureFolder() {
    // With an error code the removal reports failure without throwing from the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string PictureFolder::solid(const std::string& name, int width, int height, Color4B color) {
    // Four bytes per pixel: 2 x 3 pixels take 24 bytes, in rows of 8 without padding.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height) * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = color.r;
        pixels[i + 1] = color.g;
        pixels[i + 2] = color.b;
        pixels[i + 3] = color.a;
    }
    stbi_write_png((m_path / name).c_str(), width, height, 4, pixels.data(), width * 4);
    return name;
}

std::string PictureFolder::raw(const std::string& name, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the name is returned.
    std::ofstream(m_path / name, std::ios::binary) << bytes;
    return name;
}

} // namespace snug::testing
