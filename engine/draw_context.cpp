/*
 * Collects quads into batches and hands each batch to the renderer in one call. submit() cuts a
 * quad to the clip, drops it if it can't show, notes which area of the target it touches, and
 * appends it to the current batch. A change of texture, blend or mask flushes that batch first, so
 * quads are drawn in the order they were submitted. The last batch stays here until someone calls
 * flush().
 */
#include "engine/draw_context.hpp"

#include "engine/texture.hpp"

#include <algorithm>
#include <cmath>

namespace snug {

Rect quadBox(const Quad& quad) {
    float minX = quad.corner[0].x, maxX = minX, minY = quad.corner[0].y, maxY = minY;
    for (const Vertex& v : quad.corner) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

namespace {

std::uint8_t mixChannel(std::uint8_t a, std::uint8_t b, float t) {
    // Worked in floats, so a falling channel doesn't wrap: from 255 to 0 at t = 0.25 gives 191.25,
    // stored as 191. t must lie within 0 to 1 for the result to fit a byte.
    return static_cast<std::uint8_t>(std::lround(static_cast<float>(a) + (static_cast<float>(b) - a) * t));
}

Vertex mix(const Vertex& a, const Vertex& b, float t) {
    Vertex v = a;
    v.x = a.x + (b.x - a.x) * t;
    v.y = a.y + (b.y - a.y) * t;
    v.u = a.u + (b.u - a.u) * t;
    v.v = a.v + (b.v - a.v) * t;
    v.color = {mixChannel(a.color.r, b.color.r, t), mixChannel(a.color.g, b.color.g, t),
               mixChannel(a.color.b, b.color.b, t), mixChannel(a.color.a, b.color.a, t)};
    return v;
}

} // namespace

// Returns nothing when the quad lies outside the clip or only touches its edge. A turned, skewed
// or mirrored quad that overlaps the clip comes back whole, so the result may still reach past the
// clip.
std::optional<Quad> clipQuad(const Quad& quad, const Rect& clip) {
    const Rect box = quadBox(quad);
    if (box.maxX() <= clip.minX() || box.maxY() <= clip.minY() || box.minX() >= clip.maxX() ||
        box.minY() >= clip.maxY()) {
        return std::nullopt;
    }
    const Vertex& bl = quad.corner[0];
    const Vertex& br = quad.corner[1];
    const Vertex& tl = quad.corner[2];
    const Vertex& tr = quad.corner[3];
    // Corners run bottom left, bottom right, top left, top right. The two strict comparisons also
    // keep the divisions below from dividing by zero.
    const bool upright =
        bl.y == br.y && tl.y == tr.y && bl.x == tl.x && br.x == tr.x && br.x > bl.x && tl.y > bl.y;
    if (!upright || (box.minX() >= clip.minX() && box.maxX() <= clip.maxX() && box.minY() >= clip.minY() &&
                     box.maxY() <= clip.maxY())) {
        return quad;
    }
    // The kept part as fractions of the quad's width and height. A quad from x = 0 to 100 under a
    // clip from 25 to 200 gives x0 = 0.25 and x1 = 1, so a u running from 0 to 1 now starts at
    // 0.25.
    const float x0 = (std::max(bl.x, clip.minX()) - bl.x) / (br.x - bl.x);
    const float x1 = (std::min(br.x, clip.maxX()) - bl.x) / (br.x - bl.x);
    const float y0 = (std::max(bl.y, clip.minY()) - bl.y) / (tl.y - bl.y);
    const float y1 = (std::min(tl.y, clip.maxY()) - bl.y) / (tl.y - bl.y);
    // Mixes along the bottom and top edges by s, then between those two points by t, so texture
    // coordinates and colours are cut along with the position.
    const auto at = [&](float s, float t) { return mix(mix(bl, br, s), mix(tl, tr, s), t); };
    Quad out = quad;
    out.corner[0] = at(x0, y0);
    out.corner[1] = at(x1, y0);
    out.corner[2] = at(x0, y1);
    out.corner[3] = at(x1, y1);
    // Exact edges, whatever the interpolation rounded.
    out.corner[0].x = out.corner[2].x = std::max(bl.x, clip.minX());
    out.corner[1].x = out.corner[3].x = std::min(br.x, clip.maxX());
    out.corner[0].y = out.corner[1].y = std::max(bl.y, clip.minY());
    out.corner[2].y = out.corner[3].y = std::min(tl.y, clip.maxY());
    return out;
}

void unite(std::optional<Rect>& into, const Rect& rect) {
    if (!into) {
        into = rect;
        return;
    }
    const float minX = std::min(into->minX(), rect.minX()), minY = std::min(into->minY(), rect.minY());
    const float maxX = std::max(into->maxX(), rect.maxX()), maxY = std::max(into->maxY(), rect.maxY());
    into = Rect(minX, minY, maxX - minX, maxY - minY);
}

// Whether the quad replaces every pixel of the target, so that nothing drawn earlier shows
// through. A false answer is the cautious one: a quad larger than the target, or with its corners
// in another order, is turned down too.
bool DrawContext::coversTarget(const Texture* texture, BlendFunc blend, ColorMask mask, const Quad& quad,
                               Size target) {
    if (!texture || !texture->isOpaque() || !(mask == ColorMask{})) {
        return false;
    }
    // With an opaque texture and full corner alpha the source alpha is 1, so SrcAlpha acts as One
    // and OneMinusSrcAlpha as Zero.
    const bool srcIsOne = blend.src == BlendFactor::One || blend.src == BlendFactor::SrcAlpha;
    const bool dstIsZero = blend.dst == BlendFactor::Zero || blend.dst == BlendFactor::OneMinusSrcAlpha;
    const Vertex& bl = quad.corner[0];
    const Vertex& br = quad.corner[1];
    const Vertex& tl = quad.corner[2];
    const Vertex& tr = quad.corner[3];
    const bool whole = bl.x == 0 && bl.y == 0 && br.x == target.width && br.y == 0 && tl.x == 0 &&
                       tl.y == target.height && tr.x == target.width && tr.y == target.height;
    const bool full = std::all_of(std::begin(quad.corner), std::end(quad.corner),
                                  [](const Vertex& v) { return v.color.a == 255; });
    return srcIsOne && dstIsZero && whole && full;
}

void DrawContext::forgetDrawn() {
    m_cover.reset();
    m_drawn.reset();
}

void DrawContext::submit(const std::shared_ptr<Texture>& texture, BlendFunc blend, const Quad& whole) {
    std::optional<Quad> cut;
    if (m_clip && s_shortcuts) {
        cut = clipQuad(whole, *m_clip);
        if (!cut) {
            return;
        }
    }
    const Quad& quad = cut ? *cut : whole;
    if (m_target && s_shortcuts) {
        const Rect box = quadBox(quad);
        // No pixel centre lies inside: the quad would colour nothing.
        if (box.maxX() <= 0 || box.maxY() <= 0 || box.minX() >= m_target->width ||
            box.minY() >= m_target->height) {
            return;
        }
        if (!m_clip && coversTarget(texture.get(), blend, m_mask, quad, *m_target)) {
            // A new cover starts with an empty `since`, because whatever was drawn before it is
            // hidden. Later quads widen `since` by their boxes.
            m_cover = Cover{texture->handle(), quad, std::nullopt};
        } else if (m_cover) {
            unite(m_cover->since, box);
        }
        unite(m_drawn, box);
    }
    const DrawState state{texture ? texture->handle() : TextureHandle{}, blend, m_mask};
    // Quads submitted with states A, A, B, A make three batches: reordering them to save a draw
    // could change what ends up on top.
    if (!m_quads.empty() && !(state == m_state)) {
        flush();
    }
    if (m_quads.empty()) {
        m_state = state;
        // The state holds only a handle; this shared pointer keeps the texture alive until the
        // batch is drawn.
        m_texture = texture;
    }
    m_quads.push_back(quad);
}

void DrawContext::flush() {
    if (m_quads.empty()) {
        return;
    }
    if (m_recorder) {
        // The recorder must run before the quads are cleared below. Its texture is null for an
        // untextured batch.
        m_recorder(m_texture, m_state, m_quads);
    }
    if (m_texture) {
        m_texture->ready();
    }
    m_renderer.drawQuads(m_state, m_quads);
    m_quads.clear();
    m_texture.reset();
}

} // namespace snug
