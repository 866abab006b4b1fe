#include "game/dressup/scene_photo.hpp"

#include "engine/director.hpp"
#include "engine/draw_context.hpp"
#include "engine/node.hpp"
#include "engine/services/renderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {

// The renderer reads rows bottom first; a photo keeps them top first, as a picture file does.
std::vector<std::uint8_t> topRowFirst(const std::vector<std::uint8_t>& bottomRowFirst, int width,
                                      int height) {
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> out(bottomRowFirst.size());
    for (std::size_t row = 0; row < static_cast<std::size_t>(height); ++row) {
        const std::size_t from = (static_cast<std::size_t>(height) - 1 - row) * stride;
        std::copy_n(bottomRowFirst.begin() + static_cast<std::ptrdiff_t>(from), stride,
                    out.begin() + static_cast<std::ptrdiff_t>(row * stride));
    }
    return out;
}

} // namespace

std::optional<snug::Photo> photographScene(snug::Node& scene) {
    snug::Director& director = snug::Director::instance();
    snug::Renderer& renderer = director.renderer();
    const int width = static_cast<int>(std::lround(director.frameSize().width));
    const int height = static_cast<int>(std::lround(director.frameSize().height));
    if (width <= 0 || height <= 0) {
        return std::nullopt;
    }
    const snug::TextureInfo target = renderer.createRenderTarget(width, height);
    if (target.handle == snug::TextureHandle{}) {
        return std::nullopt;
    }
    // Design units over the whole picture, as the window maps them, so the photo is the frame.
    renderer.bindTarget(target.handle, director.winSize().width, director.winSize().height);
    renderer.clear({0, 0, 0, 1});
    {
        snug::DrawContext context(renderer);
        scene.visit(context, {});
    }
    std::vector<std::uint8_t> pixels = renderer.readPixels(target.handle, 0, 0, width, height);
    // The window first: a renderer may complain about a bound target that goes away.
    director.restoreWindowTarget();
    renderer.releaseTexture(target.handle);
    if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return std::nullopt;
    }
    // Sprites blended over the opaque clear leave alpha below 1 at their soft edges; the screen shows
    // those pixels opaque, and so does the photo.
    for (std::size_t i = 3; i < pixels.size(); i += 4) {
        pixels[i] = 255;
    }
    return snug::Photo{width, height, topRowFirst(pixels, width, height)};
}
