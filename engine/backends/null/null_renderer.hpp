#pragma once

#include "engine/services/renderer.hpp"

#include <cstdint>
#include <set>

namespace snug {

// A renderer that draws nothing and takes no pixels: the texture cache gives it each picture's size
// (from the file header) and decodes nothing for it. It counts draw calls, for tests that need layout
// and hit tests but no pixels.
class NullRenderer final : public Renderer {
public:
    TextureInfo createTexture(const std::string& name, ImageSize size) override;
    bool updateTexture(TextureHandle handle, const DecodedImage&) override { return m_live.contains(handle); }
    bool updateTextureRows(TextureHandle handle, const DecodedImage&, int, int) override {
        return m_live.contains(handle);
    }
    void releaseTexture(TextureHandle handle) override { m_live.erase(handle); }
    [[nodiscard]] bool takesPixels() const override { return false; }
    TextureInfo createRenderTarget(int width, int height) override;
    void bindTarget(TextureHandle, float, float) override {}
    void clear(Color4F) override {}
    void drawQuads(const DrawState& state, std::span<const Quad> quads) override;
    void beginFrame() override { m_drawCalls = 0; }
    void endFrame() override {}
    std::vector<std::uint8_t> readPixels(TextureHandle, int, int, int width, int height) override;
    void contextLost() override {}
    void contextRestored() override {}
    [[nodiscard]] std::uint64_t drawCalls() const override { return m_drawCalls; }
    // Off unless a test of a caller that loads ahead turns it on.
    [[nodiscard]] bool loadsAhead() const override { return m_loadsAhead; }
    void setLoadsAhead(bool on) { m_loadsAhead = on; }

    [[nodiscard]] std::uint64_t quadsDrawn() const { return m_quads; }

private:
    TextureInfo add(int width, int height);

    std::uint32_t m_next = 1;
    std::set<TextureHandle> m_live;
    std::uint64_t m_drawCalls = 0;
    std::uint64_t m_quads = 0;
    bool m_loadsAhead = false;
};

} // namespace snug
