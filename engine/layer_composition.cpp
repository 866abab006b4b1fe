#include "engine/layer_composition.hpp"

#include "engine/director.hpp"
#include "engine/draw_context.hpp"
#include "engine/node.hpp"
#include "engine/render_texture.hpp"
#include "engine/texture.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace snug {
namespace {

// Lays quads out and draws none of them: the children's look, taken without a pixel drawn.
class LayoutOnlyRenderer final : public Renderer {
public:
    TextureInfo createTexture(const std::string&, ImageSize) override { return {}; }
    bool updateTexture(TextureHandle, const DecodedImage&) override { return false; }
    void releaseTexture(TextureHandle) override {}
    TextureInfo createRenderTarget(int, int) override { return {}; }
    void bindTarget(TextureHandle, float, float) override {}
    void clear(Color4F) override {}
    void drawQuads(const DrawState&, std::span<const Quad>) override {}
    void beginFrame() override {}
    void endFrame() override {}
    std::vector<std::uint8_t> readPixels(TextureHandle, int, int, int, int) override { return {}; }
    void contextLost() override {}
    void contextRestored() override {}
    [[nodiscard]] std::uint64_t drawCalls() const override { return 0; }
};

// The window's colour before the first draw of a frame (the director clears to it).
constexpr Color4F kWindowClear{0, 0, 0, 1};

bool overlaps(const Rect& a, const Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

bool sameQuads(const std::vector<Quad>& a, const std::vector<Quad>& b) {
    static_assert(sizeof(Quad) == 4 * (4 * sizeof(float) + sizeof(Color4B)), "quads must have no padding");
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Quad)) == 0);
}

} // namespace

namespace {

// The window's pixels, whole.
std::pair<int, int> windowPixels() {
    const Size frame = Director::instance().frameSize();
    return {std::max(1, static_cast<int>(std::lround(frame.width))),
            std::max(1, static_cast<int>(std::lround(frame.height)))};
}

} // namespace

// The picture is made with the scene, so the scene's nodes are all there once it is built.
LayerComposition::LayerComposition(KeepLive keepLive)
    : m_keepLive(std::move(keepLive)), m_pictureUnits(Director::instance().winSize()) {
    const auto [width, height] = windowPixels();
    m_picture = RenderTexture::create(width, height, m_pictureUnits);
}

LayerComposition::~LayerComposition() = default;

bool LayerComposition::sameRuns(const Runs& a, const Runs& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].texture != b[i].texture || !(a[i].state == b[i].state) ||
            !sameQuads(a[i].quads, b[i].quads)) {
            return false;
        }
    }
    return true;
}

void LayerComposition::drawRuns(DrawContext& context, const Runs& runs) {
    const ColorMask before = context.colorMask();
    for (const Run& run : runs) {
        context.setColorMask(run.state.mask);
        for (const Quad& quad : run.quads) {
            context.submit(run.texture, run.state.blend, quad);
        }
    }
    context.setColorMask(before);
}

void LayerComposition::visitChildren(Node& layer, DrawContext& context, const Affine& transform) {
    const std::vector<Node*> children = layer.childrenInDrawOrder();
    const std::optional<Size> target = context.target();
    if (!DrawContext::shortcuts() || RenderTexture::anyOpen() || !target || context.clip()) {
        m_heldCount = 0;
        for (Node* child : children) {
            child->visit(context, transform);
        }
        return;
    }
    ++m_frame;

    // Every child's quads, as this frame would draw them.
    LayoutOnlyRenderer layoutOnly;
    DrawContext layout(layoutOnly, *target);
    layout.setColorMask(context.colorMask());
    Runs* into = nullptr;
    layout.setRecorder([&into](const std::shared_ptr<Texture>& texture, const DrawState& state,
                               std::span<const Quad> quads) {
        into->push_back({texture, state, {quads.begin(), quads.end()}});
    });
    std::unordered_map<const Node*, Seen> seen;
    seen.reserve(children.size());
    std::vector<Laid> laid;
    laid.reserve(children.size());
    std::vector<Rect> liveBoxes;
    bool anyHeld = false;
    for (Node* child : children) {
        Runs runs;
        into = &runs;
        child->visit(layout, transform);
        layout.flush();
        Seen now{std::move(runs), 0, 0, m_frame};
        if (const auto before = m_seen.find(child); before != m_seen.end()) {
            now.changed = before->second.changed;
            now.changedBefore = before->second.changedBefore;
            now.live = before->second.live;
            if (!sameRuns(before->second.runs, now.runs)) {
                now.changedBefore = now.changed;
                now.changed = m_frame;
            }
        }
        Seen& kept = seen[child] = std::move(now);
        // Changed now, and not long since the change before.
        const bool moving = kept.changed == m_frame && kept.changedBefore != 0 &&
                            kept.changed - kept.changedBefore < kSettleFrames;
        const bool ownLive = moving || (m_keepLive && m_keepLive(*child));
        if (ownLive) {
            kept.live = m_frame;
        }
        bool held = kept.live == 0 || m_frame - kept.live >= kSettleFrames;
        // Drawn over a live child below it, it must stay above that child: it draws live too.
        for (const Run& run : kept.runs) {
            for (const Quad& quad : run.quads) {
                const Rect box = quadBox(quad);
                if (held && std::any_of(liveBoxes.begin(), liveBoxes.end(),
                                        [&box](const Rect& live) { return overlaps(live, box); })) {
                    held = false;
                }
            }
        }
        if (!held) {
            for (const Run& run : kept.runs) {
                for (const Quad& quad : run.quads) {
                    liveBoxes.push_back(quadBox(quad));
                }
            }
        }
        anyHeld = anyHeld || (held && !kept.runs.empty());
        laid.push_back({child, &kept.runs, held});
    }
    m_seen = std::move(seen);

    // The picture starts from the window's clear colour: nothing may lie below the layer, unless the
    // first thing the layer draws is held and covers the whole target anyway.
    bool startsClean = !context.drawnBox().has_value();
    if (!startsClean) {
        const auto first =
            std::find_if(laid.begin(), laid.end(), [](const Laid& l) { return !l.runs->empty(); });
        if (first != laid.end() && first->held) {
            const Run& run = first->runs->front();
            startsClean = DrawContext::coversTarget(run.texture.get(), run.state.blend, run.state.mask,
                                                    run.quads.front(), *target);
        }
    }
    if (!anyHeld || !startsClean) {
        m_heldCount = 0;
        for (const Laid& l : laid) {
            drawRuns(context, *l.runs);
        }
        return;
    }

    const auto [width, height] = windowPixels();
    if (!pictureHolds(laid) || !(m_pictureUnits == *target) || m_picture->pixelWidth() != width ||
        m_picture->pixelHeight() != height) {
        compose(context, laid, *target);
    }
    if (!m_picture || m_picture->handle() == TextureHandle{}) {
        m_heldCount = 0;
        for (const Laid& l : laid) {
            drawRuns(context, *l.runs);
        }
        return;
    }
    m_heldCount = static_cast<std::size_t>(
        std::count_if(laid.begin(), laid.end(), [](const Laid& l) { return l.held; }));

    // The picture, texel for pixel over the whole target, replacing what lies below.
    const Color4B white{255, 255, 255, 255};
    const float w = target->width, h = target->height;
    const Quad whole{{{0, 0, 0, 0, white}, {w, 0, 1, 0, white}, {0, h, 0, 1, white}, {w, h, 1, 1, white}}};
    const ColorMask before = context.colorMask();
    context.setColorMask({});
    context.submit(m_picture->texture(), BlendFunc{BlendFactor::One, BlendFactor::Zero}, whole);
    context.setColorMask(before);
    for (const Laid& l : laid) {
        if (!l.held) {
            drawRuns(context, *l.runs);
        }
    }
}

bool LayerComposition::holds(const Node& child) const {
    return m_heldCount > 0 && std::any_of(m_composed.begin(), m_composed.end(),
                                          [&child](const auto& held) { return held.first == &child; });
}

bool LayerComposition::pictureHolds(const std::vector<Laid>& laid) const {
    std::size_t next = 0;
    for (const Laid& l : laid) {
        if (!l.held) {
            continue;
        }
        if (next >= m_composed.size() || m_composed[next].first != l.node ||
            !sameRuns(m_composed[next].second, *l.runs)) {
            return false;
        }
        ++next;
    }
    return next == m_composed.size();
}

void LayerComposition::compose(DrawContext& context, const std::vector<Laid>& laid, Size units) {
    // The picture has the window's pixels, so its texels land one for one on the window's.
    const auto [width, height] = windowPixels();
    if (!m_picture || m_picture->pixelWidth() != width || m_picture->pixelHeight() != height ||
        !(m_pictureUnits == units)) {
        m_picture = RenderTexture::create(width, height, units);
        m_pictureUnits = units;
    }
    // What the window holds so far goes out before the picture takes the target.
    context.flush();
    m_composed.clear();
    m_picture->clear(kWindowClear.r, kWindowClear.g, kWindowClear.b, kWindowClear.a);
    m_picture->begin();
    for (const Laid& l : laid) {
        if (!l.held) {
            continue;
        }
        for (const Run& run : *l.runs) {
            m_picture->drawRun(run.texture, run.state, run.quads);
        }
        m_composed.emplace_back(l.node, *l.runs);
    }
    m_picture->end();
    ++m_compositions;
}

} // namespace snug
