#pragma once

#include "engine/backends/gles2/gl_state_cache.hpp"
#include "engine/backends/gles2/gl_texture_objects.hpp"
#include "engine/backends/gles2/quad_program.hpp"
#include "engine/backends/gles2/quad_stream.hpp"
#include "engine/services/renderer.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace snug {

// The renderer on OpenGL ES 2 (or a desktop context offering the GLES2 subset).
//
// Construct and destroy it with its context current on the calling thread; every call runs on that
// thread. It reads and decodes nothing: pictures arrive decoded (updateTexture) and are uploaded there.
// Textures hold straight alpha, exactly as decoded; DrawState blend factors apply to colour and alpha
// each. Each drawQuads is one glDrawElements (an empty run draws nothing; a run beyond
// QuadStream::kMaxQuads, far above any scene's, is split); a picture whose pixels have not arrived
// draws nothing. Between contextLost() and contextRestored() nothing reaches GL, but pictures and
// targets are still registered; on restore targets are rebuilt empty and pictures wait for their
// pixels again.
//
// Two shortcuts give the same pixels for less: an opaque picture at full opacity under factors that
// reduce to "replace" is drawn without blending, and a run whose quads lie texel for texel on whole
// pixels samples the nearest texel (DrawContext::shortcuts() turns both off). A picture's coverage is
// measured when it is uploaded.
//
// A third: a clear of the window waits for the window's first draw, and is dropped when that draw's
// first quad covers the whole window with opaque pixels that are there (an opaque picture uploaded, or
// no picture, at full opacity, replacing what lies below). Anything else (a squeezed or letterboxed
// picture, one whose pixels have not arrived, a blend, a mask) clears first, as does reading the window
// or ending a frame with nothing drawn.
class Gles2Renderer final : public Renderer {
public:
    // Builds the shader and buffers in the current context; check ok().
    Gles2Renderer();
    ~Gles2Renderer() override;
    Gles2Renderer(const Gles2Renderer&) = delete;
    Gles2Renderer& operator=(const Gles2Renderer&) = delete;

    // False when the context refused the shader or buffers; drawing is then skipped.
    [[nodiscard]] bool ok() const { return m_live && m_ready; }

    // The pixel size of the host's default framebuffer, which is the window. Call on every resize.
    void setWindowPixelSize(int width, int height);
    // Without a window (headless), the window becomes an offscreen RGBA8 framebuffer of this size that
    // the renderer owns and rebuilds after a context loss. readPixels(kWindowTarget, ...) reads it.
    void useOffscreenWindow(int width, int height);
    // Called by endFrame to show the frame, e.g. SDL_GL_SwapWindow; none headless.
    void setPresent(std::function<void()> present) { m_present = std::move(present); }

    TextureInfo createTexture(const std::string& name, ImageSize size) override;
    bool updateTexture(TextureHandle handle, const DecodedImage& image) override;
    bool updateTextureRows(TextureHandle handle, const DecodedImage& image, int firstRow, int rows) override;
    void releaseTexture(TextureHandle handle) override;
    // Uploading ahead of the first draw spares that frame the upload.
    [[nodiscard]] bool loadsAhead() const override { return true; }
    TextureInfo createRenderTarget(int width, int height) override;
    [[nodiscard]] std::optional<PictureCoverage> coverage(TextureHandle handle) const override;

    void bindTarget(TextureHandle target, float width, float height) override;
    void clear(Color4F color) override;
    void drawQuads(const DrawState& state, std::span<const Quad> quads) override;

    void beginFrame() override;
    void endFrame() override;

    // Only the window and render targets can be read; an unknown handle or a rectangle that leaves
    // the target gives an empty vector.
    std::vector<std::uint8_t> readPixels(TextureHandle target, int x, int y, int width, int height) override;

    // Render targets only; the rectangle must lie inside the target.
    bool writePixels(TextureHandle target, int x, int y, int width, int height,
                     std::span<const std::uint8_t> rgba) override;
    [[nodiscard]] bool canWritePixels() const override { return true; }

    void contextLost() override;
    void contextRestored() override;

    [[nodiscard]] std::uint64_t drawCalls() const override { return m_drawCalls; }
    // Clears that reached the window since the renderer's creation, for tests of the dropped ones.
    [[nodiscard]] std::uint64_t windowClears() const { return m_windowClears; }
    // Bytes of every texture and render target alive (RGBA8), for benchmarks that bound memory.
    [[nodiscard]] std::uint64_t textureBytes() const;

private:
    // What stands behind a handle, enough to rebuild it in a new context.
    struct Record {
        std::string name; // a picture's, for logs
        int width = 0;
        int height = 0;
        bool target = false;
        GlTextureObjects gl;
        std::optional<PictureCoverage> coverage; // of a picture, once uploaded
        bool nearest = false;                    // the texture samples its nearest texel (made linear)
        PictureCoverage strips;                  // of the strips up so far (updateTextureRows)
        [[nodiscard]] bool isTarget() const { return target; }
    };

    void buildContextObjects();
    void rebuildOffscreenWindow();
    void applyFixedState();
    void applyTarget();
    void resolveTarget();
    void flushWindowClear();
    [[nodiscard]] bool coversWindow(const DrawState& state, bool opaqueTexture, const Quad& quad) const;

    bool m_live = true;
    bool m_ready = false;
    QuadProgram m_program;
    QuadStream m_stream;
    GlStateCache m_cache;
    unsigned m_white = 0;

    std::unordered_map<TextureHandle, Record> m_records;
    std::uint32_t m_nextHandle = 1;
    std::unordered_set<TextureHandle> m_reportedHandles;

    // The window: the default framebuffer, or an offscreen one.
    bool m_offscreenWindow = false;
    GlTextureObjects m_windowObjects;
    int m_windowWidth = 0;
    int m_windowHeight = 0;

    // The bound target as bindTarget set it, resolved to GL names and pixels.
    TextureHandle m_target{};
    float m_unitsWidth = 1;
    float m_unitsHeight = 1;
    unsigned m_targetFramebuffer = 0;
    int m_targetPixelWidth = 0;
    int m_targetPixelHeight = 0;
    bool m_transformDirty = true;

    std::function<void()> m_present;
    std::uint64_t m_drawCalls = 0;
    // A clear of the window not yet issued: the window's first draw decides whether it is needed.
    std::optional<Color4F> m_windowClear;
    std::uint64_t m_windowClears = 0;
};

} // namespace snug
