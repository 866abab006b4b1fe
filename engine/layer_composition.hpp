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

    explicit LayerComposition(KeepLive keepLive = {});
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
    static void drawRuns(DrawContext& context, const Runs& runs);
    void compose(DrawContext& context, const std::vector<Laid>& laid, Size units);
    [[nodiscard]] bool pictureHolds(const std::vector<Laid>& laid) const;

    KeepLive m_keepLive;
    std::unordered_map<const Node*, Seen> m_seen;
    // What the picture holds: each held child and the runs it was drawn with.
    std::vector<std::pair<const Node*, Runs>> m_composed;
    std::shared_ptr<RenderTexture> m_picture;
    Size m_pictureUnits;
    std::uint64_t m_frame = 0;
    std::uint64_t m_compositions = 0;
    std::size_t m_heldCount = 0;
};

} // namespace snug
