/*
 * Hands out texture handles and counts draws without drawing. Textures and render targets share
 * one counter and one live set.
 */
#include "engine/backends/null/null_renderer.hpp"

namespace snug {

TextureInfo NullRenderer::add(int width, int height) {
    // A refused size uses up no handle.
    if (width <= 0 || height <= 0) {
        return {};
    }
    const TextureHandle handle{m_next++};
    m_live.insert(handle);
    return {handle, width, height};
}

TextureInfo NullRenderer::createTexture(const std::string&, ImageSize size) {
    return add(size.width, size.height);
}

TextureInfo NullRenderer::createRenderTarget(int width, int height) {
    const TextureHandle handle{m_next++};
    m_live.insert(handle);
    return {handle, width, height};
}

// Draw calls restart at beginFrame; quads add up over the whole run.
void NullRenderer::drawQuads(const DrawState&, std::span<const Quad> quads) {
    ++m_drawCalls;
    m_quads += quads.size();
}

// Zeroed RGBA: 2 x 3 pixels give 24 bytes.
std::vector<std::uint8_t> NullRenderer::readPixels(TextureHandle, int, int, int width, int height) {
    return std::vector<std::uint8_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4,
                                     0);
}

} // namespace snug
