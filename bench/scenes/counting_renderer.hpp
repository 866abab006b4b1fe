#pragma once

#include "engine/services/renderer.hpp"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

namespace snug::bench {

// Stands in front of a real renderer and counts what reaches it: draw calls, quads, the area the quads
// cover inside their target (in screens of that target; clears are not counted) and the bytes of live
// pictures and render targets.
class CountingRenderer final : public Renderer {
public:
    explicit CountingRenderer(Renderer& inner) : m_inner(inner) {}

    struct Frame {
        std::uint64_t draws = 0;
        std::uint64_t quads = 0;
        double screens = 0;
    };
    // Counts since the last resetCounts.
    [[nodiscard]] const Frame& frame() const { return m_frame; }
    void resetCounts() { m_frame = {}; }
    [[nodiscard]] std::uint64_t liveTextureBytes() const { return m_liveBytes; }
    // While on, every draw is printed: picture, quads, screens filled.
    void setTrace(bool on) { m_trace = on; }

// The renderer read and decoded pictures itself until the texture cache took that over.
#if __has_include("engine/backends/gles2/kept_textures.hpp") || !__has_include("engine/decoded_image.hpp")
#define SNUG_BENCH_RENDERER_LOADS 1
    TextureInfo loadTexture(const std::string& name) override;
#else
    TextureInfo createTexture(const std::string& name, ImageSize size) override;
    bool updateTexture(TextureHandle handle, const DecodedImage& image) override {
        return m_inner.updateTexture(handle, image);
    }
    bool updateTextureRows(TextureHandle handle, const DecodedImage& image, int firstRow, int rows) override {
        return m_inner.updateTextureRows(handle, image, firstRow, rows);
    }
    [[nodiscard]] bool takesPixels() const override {
        return m_inner.takesPixels();
    }
#endif
    void releaseTexture(TextureHandle handle) override;
    TextureInfo createRenderTarget(int width, int height) override;
    void bindTarget(TextureHandle target, float width, float height) override;
    void clear(Color4F color) override {
        m_inner.clear(color);
    }
    void drawQuads(const DrawState& state, std::span<const Quad> quads) override;
    void beginFrame() override {
        m_inner.beginFrame();
    }
    void endFrame() override {
        m_inner.endFrame();
    }
    std::vector<std::uint8_t> readPixels(TextureHandle target, int x, int y, int width, int height) override {
        return m_inner.readPixels(target, x, y, width, height);
    }
    void contextLost() override {
        m_inner.contextLost();
    }
    void contextRestored() override {
        m_inner.contextRestored();
    }
    [[nodiscard]] std::uint64_t drawCalls() const override {
        return m_inner.drawCalls();
    }
// Builds of the game from before these calls existed measure too.
#if __has_include("engine/picture_coverage.hpp")
    [[nodiscard]] std::optional<PictureCoverage> coverage(TextureHandle handle) const override {
        return m_inner.coverage(handle);
    }
    bool writePixels(TextureHandle target, int x, int y, int width, int height,
                     std::span<const std::uint8_t> rgba) override {
        return m_inner.writePixels(target, x, y, width, height, rgba);
    }
    [[nodiscard]] bool canWritePixels() const override {
        return m_inner.canWritePixels();
    }
#endif
#if __has_include("engine/decoded_image.hpp") // the same age as Renderer::prepare
#if SNUG_BENCH_RENDERER_LOADS
    void prepare(TextureHandle handle) override {
        m_inner.prepare(handle);
    }
#endif
    [[nodiscard]] bool loadsAhead() const override {
        return m_inner.loadsAhead();
    }
#endif

private:
    void track(const TextureInfo& info);

    Renderer& m_inner;
    Frame m_frame;
    float m_unitsWidth = 1;
    float m_unitsHeight = 1;
    std::unordered_map<TextureHandle, std::uint64_t> m_bytes;
    // Render targets' pixels, and how a bound one's pixels map onto its units (scissors come in pixels).
    std::unordered_map<TextureHandle, std::pair<int, int>> m_targetPixels;
    std::pair<float, float> m_pixelsToUnits{1, 1};
    std::uint64_t m_liveBytes = 0;
    std::unordered_map<TextureHandle, std::string> m_names;
    bool m_trace = false;
};

// The area of a quad's parallelogram inside the rectangle [0, width] x [0, height].
[[nodiscard]] double clippedArea(const Quad& quad, float width, float height);

} // namespace snug::bench
