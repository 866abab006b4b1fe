#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace snug {

// Writes RGBA8 pixels as a PNG. The rows come in GL's order, bottom first (as Renderer::readPixels gives
// them), and are flipped so the file shows the picture upright. Returns false when the pixel count
// does not match the size or the file cannot be written.
bool writePng(const std::string& path, int width, int height, std::span<const std::uint8_t> bottomRowFirst);

// The bytes of a PNG file of RGBA8 pixels whose rows come top first, as a picture file keeps them.
// Empty when the pixel count does not match the size.
[[nodiscard]] std::vector<std::uint8_t> encodePng(int width, int height,
                                                  std::span<const std::uint8_t> topRowFirst);

} // namespace snug
