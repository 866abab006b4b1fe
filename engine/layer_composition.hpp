#pragma once

#include "engine/geometry.hpp"
#include "engine/services/renderer.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace snug {

class DrawContext;
class Node;
class RenderTexture;
class Texture;

// Draws a layer's children through one kept picture. The children whose look stands still ("held")
// are drawn once into an offscreen picture the size of the window's pixels, which every frame shows
// as one opaque copy; the children that move, and those the owner keeps live, draw over it as they
// would. A held child that a live child drawn before it overlaps is drawn live too, so every pixel is
// layered as in the whole drawing: the picture is made again only when a held child's look changes.
//
// Where only some held children changed, and the box around their old and new looks is small, the
// picture is drawn again inside that box alone (under a scissor) rather than whole. Children the owner
// names "patched" stay in the picture even while they change every frame, as long as that box stays
// small; past it they draw live like any other mover.
//
// Each frame the children's quads are laid out once (no pixel is drawn for that), compared with the
// last frame's, and then either copied into the picture or handed to the frame. The layer itself must
// draw nothing of its own. The composition stands aside (every child drawn whole, as Node::visit does)
// without drawing shortcuts, inside another render texture (a photo of the scene), under a clip, and
// where something was drawn before the layer that the picture would cover.
class LayerComposition {
public:
    // True for a child that must always draw live (one that changes too often to be held).
    using KeepLive = std::function<bool(const Node&)>;
    // A child changed twice within this many frames moves. A new child, one that moved and one kept
    // live stay live until they have been left alone this long; one that changed just once stays held
    // (the picture is made again with its new look).
    static constexpr std::uint64_t kSettleFrames = 6;
    // The most a frame redraws into the picture in place, as a share of the target's area filled
    // (every quad reaching into the changed box, counted inside it): a larger change makes the picture
    // again whole, and patched children that change over more than that draw live.
    static constexpr float kPatchShare = 0.5f;

    // `patched`: true for a child kept in the picture while it changes, the picture redrawn where it
    // did (one that changes a little at a time, too often to make the picture again whole each time).
    explicit LayerComposition(KeepLive keepLive = {}, KeepLive patched = {});
    ~LayerComposition();
    LayerComposition(const LayerComposition&) = delete;
    LayerComposition& operator=(const LayerComposition&) = delete;

    // Draws `layer`'s children, `transform` being the layer's own (its parent's then its node-to-parent).
    void visitChildren(Node& layer, DrawContext& context, const Affine& transform);

    // The children the last frame showed through the picture (0: it drew everything whole).
    [[nodiscard]] std::size_t heldCount() const { return m_heldCount; }
    // Whether the last frame showed `child` through the picture.
    [[nodiscard]] bool holds(const Node& child) const;
    // How often the picture has been made, for tests and benchmarks.
    [[nodiscard]] std::uint64_t compositions() const { return m_compositions; }
    // How often a part of the picture has been drawn again in place.
    [[nodiscard]] std::uint64_t patches() const { return m_patches; }
    // The kept picture (made with the layer, at the window's pixels then).
    [[nodiscard]] RenderTexture* picture() const { return m_picture.get(); }

private:
    struct Run {
        std::shared_ptr<Texture> texture;
        DrawState state;
        std::vector<Quad> quads;
    };
    using Runs = std::vector<Run>;
    struct Seen {
        Runs runs;
        std::uint64_t changed = 0;
        std::uint64_t changedBefore = 0;
        // The last frame it was new, moving or kept live (0: never).
        std::uint64_t live = 0;
    };
    struct Laid {
        Node* node;
        const Runs* runs;
        bool held;
    };

    static bool sameRuns(const Runs& a, const Runs& b);
    static void uniteRuns(std::optional<Rect>& box, const Runs& runs);
    // Whether drawing `box` of the picture again, `runs` being what reaches into it, stays within
    // kPatchShare of the target's area.
    static bool fitsPatch(const Rect& box, const std::vector<const Runs*>& runs, Size target);
    static void drawRuns(DrawContext& context, const Runs& runs);
    void compose(DrawContext& context, const std::vector<Laid>& laid, Size units);
    [[nodiscard]] bool pictureHolds(const std::vector<Laid>& laid) const;
    // The box (in units) around the old and new looks of the held children that changed, when the
    // picture holds the same children in the same order; none when it must be made again whole.
    [[nodiscard]] std::optional<Rect> changedBox(const std::vector<Laid>& laid) const;
    // Draws the held children again into the picture inside `box` alone.
    void patch(DrawContext& context, const std::vector<Laid>& laid, const Rect& box);

    KeepLive m_keepLive;
    KeepLive m_patched;
    std::unordered_map<const Node*, Seen> m_seen;
    // What the picture holds: each held child and the runs it was drawn with.
    std::vector<std::pair<const Node*, Runs>> m_composed;
    std::shared_ptr<RenderTexture> m_picture;
    Size m_pictureUnits;
    std::uint64_t m_frame = 0;
    std::uint64_t m_compositions = 0;
    std::uint64_t m_patches = 0;
    std::size_t m_heldCount = 0;
};

} // namespace snug
