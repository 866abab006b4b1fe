#pragma once

#include "engine/draw_context.hpp"
#include "engine/node.hpp"
#include "engine/services/renderer.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace snug {

class Sprite;
class Texture;

class RenderTexture;

// The render textures alive on one director, so a context loss can redraw each of them. The director
// owns it; a render texture that outlives its director finds the registry gone and unregisters from
// nothing.
class RenderTargetRegistry {
public:
    void add(RenderTexture* texture) { m_textures.push_back(texture); }
    void remove(RenderTexture* texture) { std::erase(m_textures, texture); }
    [[nodiscard]] std::size_t size() const { return m_textures.size(); }
    // Redraws every registered target from its record, oldest first.
    void restoreAll() const;

private:
    std::vector<RenderTexture*> m_textures;
};

// An offscreen RGBA picture that nodes are drawn into and that shows through its own sprite.
// It keeps a record of its draws since the last clear, so its content survives a loss of the graphics
// context: the director replays the record once the renderer is back. A record that grows past
// kRecordLimit quads is folded into a kept copy of the pixels (read back where they changed), so a
// restore costs one picture upload and a short replay, however long the player has painted.
class RenderTexture : public Node {
public:
    // Quads the record holds at most before it is folded into the kept pixels.
    static constexpr std::size_t kRecordLimit = 512;

    static std::shared_ptr<RenderTexture> create(int width, int height);
    // A picture of width x height pixels that its draws address in `units` (origin bottom left), as
    // the window maps the design onto its pixels: drawn into alike, it holds what the window would.
    static std::shared_ptr<RenderTexture> create(int width, int height, Size units);
    RenderTexture(int width, int height, Size units);
    ~RenderTexture() override;

    // Fills the whole picture and forgets every earlier draw.
    void clear(float r, float g, float b, float a);
    // Between begin and end, drawNode draws nodes in their present state, in their parent's space.
    void begin();
    void drawNode(Node& node);
    // Draws quads already laid out in the picture's units, with the state's blend and channels, and
    // only inside its scissor where it has one (its texture is then the run's, not the state's).
    void drawRun(const std::shared_ptr<Texture>& texture, const DrawState& state,
                 std::span<const Quad> quads);
    // Channels written by the draws that follow, until end.
    void setColorMask(ColorMask mask);
    // Sends everything drawn since begin to the renderer, batched.
    void end();

    // The sprite that shows the picture; set its blend function to choose how it covers what lies below.
    [[nodiscard]] Sprite* sprite() const { return m_sprite; }
    [[nodiscard]] TextureHandle handle() const;
    [[nodiscard]] const std::shared_ptr<Texture>& texture() const { return m_texture; }
    // Whether some render texture is between begin and end: what draws now lands in a picture, not the
    // window.
    [[nodiscard]] static bool anyOpen() { return s_open > 0; }
    [[nodiscard]] int pixelWidth() const { return m_width; }
    [[nodiscard]] int pixelHeight() const { return m_height; }
    [[nodiscard]] Size units() const { return m_units; }
    // Quads in the record, for tests of its growth.
    [[nodiscard]] std::size_t recordedQuadCount() const;

    // Shows the picture through its sprite. Where the picture holds only the opaque picture it was
    // covered with, and the target below shows that same picture too, the sprite is not drawn.
    void visit(DrawContext& context, const Affine& parentTransform) override;

    // Redraws the record into a freshly created target. Called by the director after a context loss.
    void restoreContent();

private:
    struct Run {
        std::shared_ptr<Texture> texture;
        DrawState state;
        std::vector<Quad> quads;
    };
    void record(const std::shared_ptr<Texture>& texture, const DrawState& state, std::span<const Quad> quads);
    void bind();
    void takeDrawn(const DrawContext& context);
    void foldRecordIfLong();
    [[nodiscard]] std::optional<Rect> partToShow(const DrawContext& context,
                                                 const Affine& spriteTransform) const;

    std::weak_ptr<RenderTargetRegistry> m_registry;
    int m_width;
    int m_height;
    Size m_units;
    static inline int s_open = 0;
    std::shared_ptr<Texture> m_texture;
    Sprite* m_sprite = nullptr;
    std::unique_ptr<DrawContext> m_context;
    Color4F m_clearColor;
    std::vector<Run> m_record;
    std::size_t m_recordQuads = 0;
    // The box of the recorded quads, and the pixels before them (bottom row first) once folded.
    std::optional<Rect> m_recordBox;
    std::vector<std::uint8_t> m_kept;
    // Since the last clear: the opaque picture drawn over the whole target (its handle and quad) and the
    // box of everything drawn after it; without a cover, the box of everything drawn.
    std::optional<DrawContext::Cover> m_cover;
    std::optional<Rect> m_drawn;
};

} // namespace snug
