#pragma once

#include "engine/picture_assets.hpp"
#include "engine/services/renderer.hpp"

#include <map>
#include <string>

namespace snug {

// A renderer that draws nothing but knows every picture's size (from the file header) and counts draw
// calls, for tests that need layout and hit tests but no pixels.
class NullRenderer final : public Renderer {
public:
    NullRenderer() : NullRenderer(defaultPictureDecoder()) {}
    // Sizes through `pictures`, which outlives the renderer.
    explicit NullRenderer(const PictureDecoder& pictures) : m_pictures(&pictures) {}

    TextureInfo loadTexture(const std::string& path) override;
    void releaseTexture(TextureHandle handle) override { m_live.erase(handle); }
    TextureInfo createRenderTarget(int width, int height) override;
    void bindTarget(TextureHandle target, float, float) override { m_target = target; }
    void clear(Color4F) override {}
    void drawQuads(const DrawState& state, std::span<const Quad> quads) override;
    void beginFrame() override { m_drawCalls = 0; }
    void endFrame() override {}
    std::vector<std::uint8_t> readPixels(TextureHandle, int, int, int width, int height) override;
    void contextLost() override {}
    void contextRestored() override {}
    [[nodiscard]] std::uint64_t drawCalls() const override { return m_drawCalls; }
    // Off unless a test of a caller that loads ahead turns it on; prepare() stays a no-op.
    [[nodiscard]] bool loadsAhead() const override { return m_loadsAhead; }
    void setLoadsAhead(bool on) { m_loadsAhead = on; }

    // Textures and render targets alive in the renderer.
    [[nodiscard]] std::size_t liveTextureCount() const { return m_live.size(); }
    [[nodiscard]] std::uint64_t quadsDrawn() const { return m_quads; }
    [[nodiscard]] TextureHandle boundTarget() const { return m_target; }

private:
    const PictureDecoder* m_pictures;
    TextureHandle m_next = 1;
    TextureHandle m_target = 0;
    std::map<TextureHandle, std::string> m_live;
    std::uint64_t m_drawCalls = 0;
    std::uint64_t m_quads = 0;
    bool m_loadsAhead = false;
};

} // namespace snug
