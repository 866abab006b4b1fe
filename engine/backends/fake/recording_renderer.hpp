#pragma once

#include "engine/services/renderer.hpp"

#include <map>
#include <string>
#include <vector>

namespace snug {

// A renderer that hands every call on to another one (the null renderer, or a real one) and keeps a
// record of what it was asked: each texture's picture and size, the runs drawn into each target since
// that target's last clear, and a log of every call but the draws. The inner renderer is borrowed: it
// must outlive this one.
class RecordingRenderer final : public Renderer {
public:
    struct Run {
        DrawState state;
        std::vector<Quad> quads;
    };

    explicit RecordingRenderer(Renderer& inner) : m_inner(inner) {}

    TextureInfo createTexture(const std::string& name, ImageSize size) override;
    bool updateTexture(TextureHandle handle, const DecodedImage& image) override;
    bool updateTextureRows(TextureHandle handle, const DecodedImage& image, int firstRow, int rows) override;
    void releaseTexture(TextureHandle handle) override;
    [[nodiscard]] bool takesPixels() const override { return m_inner.takesPixels(); }
    [[nodiscard]] bool loadsAhead() const override { return m_inner.loadsAhead(); }
    TextureInfo createRenderTarget(int width, int height) override;
    void bindTarget(TextureHandle target, float width, float height) override;
    void clear(Color4F color) override;
    void drawQuads(const DrawState& state, std::span<const Quad> quads) override;
    void beginFrame() override;
    void endFrame() override;
    std::vector<std::uint8_t> readPixels(TextureHandle target, int x, int y, int width, int height) override;
    void contextLost() override;
    void contextRestored() override;
    [[nodiscard]] std::optional<PictureCoverage> coverage(TextureHandle handle) const override {
        return m_inner.coverage(handle);
    }
    bool writePixels(TextureHandle target, int x, int y, int width, int height,
                     std::span<const std::uint8_t> rgba) override;
    [[nodiscard]] bool canWritePixels() const override { return m_inner.canWritePixels(); }
    [[nodiscard]] std::uint64_t drawCalls() const override { return m_inner.drawCalls(); }

    // The picture a texture was loaded from; empty for a render target or a handle never handed out.
    [[nodiscard]] std::string pictureName(TextureHandle texture) const;
    // The size a texture was loaded or created with; 0 x 0 for a handle never handed out.
    [[nodiscard]] Size textureSize(TextureHandle texture) const;

    // Runs drawn into a target since its last clear, in order.
    [[nodiscard]] const std::vector<Run>& runs(TextureHandle target) const;
    [[nodiscard]] int clears(TextureHandle target) const;
    // Draw calls into a target over the renderer's whole life.
    [[nodiscard]] std::uint64_t drawCallsInto(TextureHandle target) const;

    // Every call but drawQuads, one line each: "load <name>" (createTexture), "upload <name>", "upload
    // <name> rows <first>+<count>" (updateTextureRows), "release <handle>", "create target", "bind
    // window", "bind <handle>", "clear", "begin frame", "end frame", "read <handle>", "write <handle>",
    // "context lost", "context restored".
    [[nodiscard]] const std::vector<std::string>& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }
    // Adds a line of the caller's own to the log, to show where something else happened in between.
    void note(const std::string& line) { m_calls.push_back(line); }

private:
    struct Target {
        std::vector<Run> runs;
        int clears = 0;
        std::uint64_t drawCalls = 0;
    };

    TextureInfo remember(const TextureInfo& info, const std::string& picture);

    Renderer& m_inner;
    TextureHandle m_bound{};
    std::map<TextureHandle, std::string> m_pictures;
    std::map<TextureHandle, Size> m_sizes;
    std::map<TextureHandle, Target> m_targets;
    std::vector<std::string> m_calls;
};

} // namespace snug
