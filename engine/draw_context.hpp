#pragma once

#include "engine/geometry.hpp"
#include "engine/services/renderer.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace snug {

class Texture;

// Collects quads for one render target and hands each run of equal draw state to the renderer as one
// draw call. Nodes submit quads in drawing order; the context flushes on a change of state and at the end.
//
// Given the target's size, it drops quads that lie wholly outside the target (they would colour no
// pixel) and remembers the last opaque picture drawn over the whole target, with the box of everything
// drawn over it since: a render texture that holds the same picture needs to show only that box.
class DrawContext {
public:
    // Sees every run before it is drawn; a render texture uses it to keep a record for replay.
    using Recorder =
        std::function<void(const std::shared_ptr<Texture>&, const DrawState&, std::span<const Quad>)>;

    // The last whole-target opaque draw and the box of the quads submitted after it (none: nothing).
    struct Cover {
        TextureHandle texture{};
        Quad quad;
        std::optional<Rect> since;
    };

    // A context that draws every quad and tracks no cover.
    explicit DrawContext(Renderer& renderer) : m_renderer(renderer) {}
    // A target of `target` units, origin bottom left.
    DrawContext(Renderer& renderer, Size target) : m_renderer(renderer), m_target(target) {}
    ~DrawContext() { flush(); }
    DrawContext(const DrawContext&) = delete;
    DrawContext& operator=(const DrawContext&) = delete;

    void submit(const std::shared_ptr<Texture>& texture, BlendFunc blend, const Quad& quad);
    void flush();
    // Channels written by later submissions; the bath's eraser writes alpha only.
    void setColorMask(ColorMask mask) { m_mask = mask; }
    [[nodiscard]] ColorMask colorMask() const { return m_mask; }
    void setRecorder(Recorder recorder) { m_recorder = std::move(recorder); }
    // Later submissions colour only pixels inside `clip` (target units, none: everywhere). A caller
    // that knows the pixels outside will be painted over opaquely sets it; axis-aligned quads are cut
    // to it (texture coordinates and colours follow), others drop only when wholly outside. A clipped
    // draw is never a cover.
    void setClip(std::optional<Rect> clip) { m_clip = clip; }
    [[nodiscard]] const std::optional<Rect>& clip() const { return m_clip; }

    // The target's size in units; none for a context without one.
    [[nodiscard]] const std::optional<Size>& target() const { return m_target; }
    [[nodiscard]] const std::optional<Cover>& cover() const { return m_cover; }
    // The box of every quad submitted so far, none before the first.
    [[nodiscard]] const std::optional<Rect>& drawnBox() const { return m_drawn; }
    // Forgets the cover and the boxes, as after a clear of the target.
    void forgetDrawn();

    // On by default: culling, covers, clear margins and render-texture parts. Off, everything is drawn
    // whole, as a reference for tests and benchmarks that compare the two.
    static void setShortcuts(bool on) { s_shortcuts = on; }
    [[nodiscard]] static bool shortcuts() { return s_shortcuts; }

    // True when `quad` fills the whole `target` with the opaque picture, replacing what lies below.
    [[nodiscard]] static bool coversTarget(const Texture* texture, BlendFunc blend, ColorMask mask,
                                           const Quad& quad, Size target);

private:
    Renderer& m_renderer;
    std::shared_ptr<Texture> m_texture;
    DrawState m_state;
    ColorMask m_mask;
    std::vector<Quad> m_quads;
    Recorder m_recorder;
    std::optional<Size> m_target;
    std::optional<Cover> m_cover;
    std::optional<Rect> m_drawn;
    std::optional<Rect> m_clip;
    static inline bool s_shortcuts = true;
};

// The axis-aligned box of a quad's corners.
[[nodiscard]] Rect quadBox(const Quad& quad);
// `quad` cut to `clip` when it is an axis-aligned rectangle (corners bottom left, bottom right, top
// left, top right), with its texture coordinates and colours cut alike; none when nothing of it is
// left. Any other quad comes back whole.
[[nodiscard]] std::optional<Quad> clipQuad(const Quad& quad, const Rect& clip);
// The smallest rectangle holding both; `into` may be none.
void unite(std::optional<Rect>& into, const Rect& rect);

} // namespace snug
