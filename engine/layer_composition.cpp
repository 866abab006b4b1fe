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
LayerComposition::LayerComposition(KeepLive keepLive, KeepLive patched)
    : m_keepLive(std::move(keepLive)), m_patched(std::move(patched)),
      m_pictureUnits(Director::instance().winSize()) {
    const auto [width, height] = windowPixels();
    m_picture = RenderTexture::create(width, height, m_pictureUnits);
}

LayerComposition::~LayerComposition() = default;

// Drawing a box of the picture again costs what the quads reaching into it fill inside it.
bool LayerComposition::fitsPatch(const Rect& box, const std::vector<const Runs*>& runs, Size target) {
    const float budget = kPatchShare * target.width * target.height;
    float fill = box.size.width * box.size.height;
    for (const Runs* each : runs) {
        for (const Run& run : *each) {
            for (const Quad& quad : run.quads) {
                const Rect q = quadBox(quad);
                const float w = std::min(q.maxX(), box.maxX()) - std::max(q.minX(), box.minX());
                const float h = std::min(q.maxY(), box.maxY()) - std::max(q.minY(), box.minY());
                if (w > 0 && h > 0) {
                    fill += w * h;
                }
            }
        }
        if (fill > budget) {
            return false;
        }
    }
    return true;
}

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
    std::vector<Seen*> looks;
    looks.reserve(children.size());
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
        looks.push_back(&(seen[child] = std::move(now)));
    }

    // The patched children the picture holds, and whether their changes all fit one small box: then
    // they stay in the picture, which is drawn again inside that box.
    std::unordered_map<const Node*, const Runs*> composed;
    if (m_patched && m_heldCount > 0) {
        for (const auto& [node, runs] : m_composed) {
            composed.emplace(node, &runs);
        }
    }
    std::optional<Rect> patchedBox;
    for (std::size_t i = 0; i < children.size() && !composed.empty(); ++i) {
        if (!m_patched(*children[i])) {
            continue;
        }
        // One that changed leaves its old look and brings its new one; one drawn live until now joins.
        if (const auto it = composed.find(children[i]); it == composed.end()) {
            uniteRuns(patchedBox, looks[i]->runs);
        } else if (!sameRuns(*it->second, looks[i]->runs)) {
            uniteRuns(patchedBox, *it->second);
            uniteRuns(patchedBox, looks[i]->runs);
        }
    }
    bool patching = true;
    if (patchedBox) {
        std::vector<const Runs*> all;
        all.reserve(looks.size());
        for (const Seen* look : looks) {
            all.push_back(&look->runs);
        }
        patching = fitsPatch(*patchedBox, all, *target);
    }

    std::vector<Laid> laid;
    laid.reserve(children.size());
    std::vector<Rect> liveBoxes;
    bool anyHeld = false;
    for (std::size_t i = 0; i < children.size(); ++i) {
        Node* child = children[i];
        Seen& kept = *looks[i];
        // Changed now, and not long since the change before.
        const bool moving = kept.changed == m_frame && kept.changedBefore != 0 &&
                            kept.changed - kept.changedBefore < kSettleFrames;
        const bool keptLive = m_keepLive && m_keepLive(*child);
        const bool patchedInPlace = patching && !keptLive && m_patched && m_patched(*child);
        if ((moving && !patchedInPlace) || keptLive) {
            kept.live = m_frame;
        }
        bool held = patchedInPlace || kept.live == 0 || m_frame - kept.live >= kSettleFrames;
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
    if (!(m_pictureUnits == *target) || !m_picture || m_picture->pixelWidth() != width ||
        m_picture->pixelHeight() != height || m_picture->handle() == TextureHandle{}) {
        compose(context, laid, *target);
    } else if (!pictureHolds(laid)) {
        const std::optional<Rect> box = changedBox(laid);
        std::vector<const Runs*> held;
        for (const Laid& l : laid) {
            if (l.held) {
                held.push_back(l.runs);
            }
        }
        if (box && fitsPatch(*box, held, *target)) {
            patch(context, laid, *box);
        } else {
            compose(context, laid, *target);
        }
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

void LayerComposition::uniteRuns(std::optional<Rect>& box, const Runs& runs) {
    for (const Run& run : runs) {
        for (const Quad& quad : run.quads) {
            unite(box, quadBox(quad));
        }
    }
}

std::optional<Rect> LayerComposition::changedBox(const std::vector<Laid>& laid) const {
    // Where each child the picture holds stands among this frame's children: still there, in the same
    // order, or the picture must be made whole.
    std::unordered_map<const Node*, std::size_t> order;
    order.reserve(laid.size());
    for (std::size_t i = 0; i < laid.size(); ++i) {
        order.emplace(laid[i].node, i);
    }
    std::vector<std::size_t> composedAt;
    composedAt.reserve(m_composed.size());
    for (const auto& held : m_composed) {
        const auto it = order.find(held.first);
        if (it == order.end() || (!composedAt.empty() && it->second <= composedAt.back())) {
            return std::nullopt;
        }
        composedAt.push_back(it->second);
    }
    // The children that left the picture, joined it or changed in it, old and new looks.
    std::optional<Rect> box;
    std::size_t next = 0;
    for (std::size_t i = 0; i < laid.size(); ++i) {
        for (; next < composedAt.size() && composedAt[next] < i; ++next) {
            uniteRuns(box, m_composed[next].second);
        }
        const bool wasHeld = next < composedAt.size() && composedAt[next] == i;
        if (laid[i].held && !wasHeld) {
            uniteRuns(box, *laid[i].runs);
        } else if (wasHeld && !laid[i].held) {
            uniteRuns(box, m_composed[next].second);
        } else if (wasHeld && !sameRuns(m_composed[next].second, *laid[i].runs)) {
            uniteRuns(box, m_composed[next].second);
            uniteRuns(box, *laid[i].runs);
        }
        if (wasHeld) {
            ++next;
        }
    }
    // Only children with nothing to draw came or went: the picture stays as it is.
    return box.value_or(Rect{});
}

void LayerComposition::patch(DrawContext& context, const std::vector<Laid>& laid, const Rect& box) {
    // The box in whole pixels of the picture, a pixel wider each way, and back in units for the quads.
    const int width = m_picture->pixelWidth(), height = m_picture->pixelHeight();
    const float sx = static_cast<float>(width) / m_pictureUnits.width;
    const float sy = static_cast<float>(height) / m_pictureUnits.height;
    const int x0 = std::clamp(static_cast<int>(std::floor(box.minX() * sx)) - 1, 0, width);
    const int y0 = std::clamp(static_cast<int>(std::floor(box.minY() * sy)) - 1, 0, height);
    const int x1 = std::clamp(static_cast<int>(std::ceil(box.maxX() * sx)) + 1, x0, width);
    const int y1 = std::clamp(static_cast<int>(std::ceil(box.maxY() * sy)) + 1, y0, height);
    m_composed.clear();
    for (const Laid& l : laid) {
        if (l.held) {
            m_composed.emplace_back(l.node, *l.runs);
        }
    }
    if (x1 <= x0 || y1 <= y0) {
        return;
    }
    const PixelBox scissor{x0, y0, x1 - x0, y1 - y0};
    const Rect inside(static_cast<float>(x0) / sx, static_cast<float>(y0) / sy,
                      static_cast<float>(x1 - x0) / sx, static_cast<float>(y1 - y0) / sy);

    context.flush();
    m_picture->begin();
    // The picture starts from the window's clear colour there, as it does whole.
    const auto channel = [](float c) { return static_cast<std::uint8_t>(std::lround(c * 255.0f)); };
    const Color4B clear{channel(kWindowClear.r), channel(kWindowClear.g), channel(kWindowClear.b),
                        channel(kWindowClear.a)};
    const float l = inside.minX(), b = inside.minY(), r = inside.maxX(), t = inside.maxY();
    const Quad fill{{{l, b, 0, 0, clear}, {r, b, 1, 0, clear}, {l, t, 0, 1, clear}, {r, t, 1, 1, clear}}};
    m_picture->drawRun(nullptr, DrawState{{}, BlendFunc{BlendFactor::One, BlendFactor::Zero}, {}, scissor},
                       std::span<const Quad>(&fill, 1));
    // Every held child's quads that reach the box, in order, runs of one state joined into one draw.
    Run pending;
    const auto send = [this, &pending] {
        if (!pending.quads.empty()) {
            m_picture->drawRun(pending.texture, pending.state, pending.quads);
        }
        pending.quads.clear();
    };
    for (const Laid& held : laid) {
        if (!held.held) {
            continue;
        }
        for (const Run& run : *held.runs) {
            DrawState state = run.state;
            state.scissor = scissor;
            if (!(state == pending.state) || pending.texture != run.texture) {
                send();
                pending.texture = run.texture;
                pending.state = state;
            }
            for (const Quad& quad : run.quads) {
                if (overlaps(quadBox(quad), inside)) {
                    pending.quads.push_back(quad);
                }
            }
        }
    }
    send();
    m_picture->end();
    ++m_patches;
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
