/*
 * Stands in for a real renderer by handing out texture handles and counting quads without drawing.
 * Loaded textures and render targets share one handle sequence and one live map.
 */
#include "engine/backends/null/null_renderer.hpp"

#include "engine/picture_assets.hpp"

namespace snug {

TextureInfo NullRenderer::loadTexture(const std::string& path) {
    const auto size = probePictureAsset(path, *m_pictures);
    if (!size) {
        return {};
    }
    // Taken only after the probe succeeds, so a failed load uses up no handle.
    const TextureHandle handle = m_next++;
    m_live.emplace(handle, path);
    return {handle, size->width, size->height};
}

TextureInfo NullRenderer::createRenderTarget(int width, int height) {
    const TextureHandle handle = m_next++;
    m_live.emplace(handle, "<render target>");
    return {handle, width, height};
}

void NullRenderer::drawQuads(const DrawState&, std::span<const Quad> quads) {
    ++m_drawCalls;
    // Runs on across frames, while beginFrame resets the draw call count.
    m_quads += quads.size();
}

std::vector<std::uint8_t> NullRenderer::readPixels(TextureHandle, int, int, int width, int height) {
    return std::vector<std::uint8_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4,
                                     0);
}

} // namespace snug
