#pragma once

#include "engine/backends/gles2/gl_state_cache.hpp"
#include "engine/backends/gles2/gl_texture_objects.hpp"
#include "engine/backends/gles2/kept_textures.hpp"
#include "engine/backends/gles2/quad_program.hpp"
#include "engine/backends/gles2/quad_stream.hpp"
#include "engine/decode_pool.hpp"
#include "engine/services/renderer.hpp"

#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace snug {

// The renderer on OpenGL ES 2 (or a desktop context offering the GLES2 subset).
//
// Construct and destroy it with its context current on the calling thread; every call runs on that
// thread. Textures hold straight alpha, exactly as decoded; DrawState blend factors apply to colour
// and alpha each. Each drawQuads is one glDrawElements (an empty run draws nothing; a run beyond
// QuadStream::kMaxQuads, far above any scene's, is split). Between contextLost() and
// contextRestored() nothing reaches GL, but loads and targets are still registered and built on restore;
// with decode workers, the pictures are read again side by side and uploaded at their first draw.
//
// loadTexture reads only the picture's header. The next beginFrame hands the decode to worker threads
// and the picture is uploaded the first time it is drawn, waiting for its decode there if it is not
// done yet. A scene's pictures thus decode side by side; and since a scene is built during the frame
// before it is first drawn, their decoding starts after the scene it replaces has gone, so the two
// scenes' pictures are not held at once. A picture whose body turns out to be broken draws
// transparent at its size.
//
// Two shortcuts give the same pixels for less: an opaque picture at full opacity under factors that
// reduce to "replace" is drawn without blending, and a run whose quads lie texel for texel on whole
// pixels samples the nearest texel (DrawContext::shortcuts() turns both off). A picture's coverage is
// measured when it is decoded.
//
// A released picture stays uploaded for a while (KeptTextures, kDefaultKeptBytes at most), so loading the
// same file again, as a scene that comes back does after the texture cache's purge, costs no decode.
// Pictures are read from their files once per context: a file changed meanwhile is seen after a
// context loss, not before.
class Gles2Renderer final : public Renderer {
public:
    // Enough for the pictures of the scene just left and of the one before it.
    static constexpr std::size_t kDefaultKeptBytes = 64u << 20;

    // Builds the shader and buffers in the current context; check ok().
    Gles2Renderer() : Gles2Renderer(DecodePool::defaultWorkers()) {}
    // With `decodeWorkers` threads decoding pictures (0 decodes each on first draw).
    explicit Gles2Renderer(unsigned decodeWorkers) : Gles2Renderer(decodeWorkers, defaultPictureDecoder()) {}
    // Pictures through `pictures`, which outlives the renderer.
    Gles2Renderer(unsigned decodeWorkers, const PictureDecoder& pictures);
    ~Gles2Renderer() override;
    Gles2Renderer(const Gles2Renderer&) = delete;
    Gles2Renderer& operator=(const Gles2Renderer&) = delete;

    // False when the context refused the shader or buffers; drawing is then skipped.
    [[nodiscard]] bool ok() const { return m_live && m_ready; }

    // The pixel size of the host's default framebuffer, which is the window. Call on every resize.
    void setWindowPixelSize(int width, int height);
    // Without a window (headless), the window becomes an offscreen RGBA8 framebuffer of this size that
    // the renderer owns and rebuilds after a context loss. readPixels(0, ...) reads it.
    void useOffscreenWindow(int width, int height);
    // How many bytes of released pictures stay uploaded; 0 deletes each at once.
    void setKeptBytes(std::size_t bytes);
    [[nodiscard]] std::size_t keptBytes() const { return m_kept.bytes(); }
    // Called by endFrame to show the frame, e.g. SDL_GL_SwapWindow; none headless.
    void setPresent(std::function<void()> present) { m_present = std::move(present); }

    TextureInfo loadTexture(const std::string& path) override;
    void releaseTexture(TextureHandle handle) override;
    // With decode workers, a prepared picture is uploaded at a beginFrame once its decode is done, one
    // a frame at most, so that getting the next scene ready costs the scene on screen little.
    void prepare(TextureHandle handle) override;
    [[nodiscard]] bool loadsAhead() const override { return m_decoder.hasWorkers(); }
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
    // Bytes of every texture and render target alive (RGBA8), kept pictures included, for benchmarks that
    // bound memory.
    [[nodiscard]] std::uint64_t textureBytes() const;

private:
    // What stands behind a handle, enough to rebuild it in a new context.
    struct Record {
        std::string path; // empty for a render target
        int width = 0;
        int height = 0;
        GlTextureObjects gl;
        DecodePool::Ticket decoding = 0;         // the picture is being decoded
        bool awaitsFrame = false;                // nor uploaded nor decoding: the next beginFrame starts it
        std::optional<PictureCoverage> coverage; // of a picture, once decoded
        bool nearest = false;                    // the texture samples its nearest texel (made linear)
        [[nodiscard]] bool isTarget() const { return path.empty(); }
    };

    void buildContextObjects();
    void uploadFromFile(Record& record);
    void upload(Record& record, const std::optional<DecodedImage>& image);
    void finishDecode(Record& record);
    void startDecodes();
    void uploadOnePrepared();
    void rebuildOffscreenWindow();
    void applyFixedState();
    void applyTarget();
    void resolveTarget();
    void destroyKept(std::vector<KeptTextures::Entry> entries);

    bool m_live = true;
    bool m_ready = false;
    QuadProgram m_program;
    QuadStream m_stream;
    GlStateCache m_cache;
    unsigned m_white = 0;

    const PictureDecoder& m_pictures;
    DecodePool m_decoder;
    std::unordered_map<TextureHandle, Record> m_records;
    std::vector<TextureHandle> m_awaitingFrame;
    std::deque<TextureHandle> m_prepared; // oldest first
    TextureHandle m_nextHandle = 1;
    std::unordered_set<TextureHandle> m_reportedHandles;
    KeptTextures m_kept{kDefaultKeptBytes};

    // The window: the default framebuffer, or an offscreen one.
    bool m_offscreenWindow = false;
    GlTextureObjects m_windowObjects;
    int m_windowWidth = 0;
    int m_windowHeight = 0;

    // The bound target as bindTarget set it, resolved to GL names and pixels.
    TextureHandle m_target = 0;
    float m_unitsWidth = 1;
    float m_unitsHeight = 1;
    unsigned m_targetFramebuffer = 0;
    int m_targetPixelWidth = 0;
    int m_targetPixelHeight = 0;
    bool m_transformDirty = true;

    std::function<void()> m_present;
    std::uint64_t m_drawCalls = 0;
};

} // namespace snug
