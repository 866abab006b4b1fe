#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace snug {

// Writes RGBA8 pixels as a PNG. The rows come in GL's order, bottom first (as Renderer::readPixels gives
// them), and are flipped so the file shows the picture upright. Returns false when the pixel count
// does not match the size or the file cannot be written.
bool writePng(const std::string& path, int width, int height, std::span<const std::uint8_t> bottomRowFirst);

} // namespace snug
