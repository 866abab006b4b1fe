#include "engine/draw_context.hpp"

#include "engine/texture.hpp"

#include <algorithm>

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

void unite(std::optional<Rect>& into, const Rect& rect) {
    if (!into) {
        into = rect;
        return;
    }
    const float minX = std::min(into->minX(), rect.minX()), minY = std::min(into->minY(), rect.minY());
    const float maxX = std::max(into->maxX(), rect.maxX()), maxY = std::max(into->maxY(), rect.maxY());
    into = Rect(minX, minY, maxX - minX, maxY - minY);
}

bool DrawContext::coversTarget(const Texture* texture, BlendFunc blend, ColorMask mask, const Quad& quad,
                               Size target) {
    if (!texture || !texture->isOpaque() || !(mask == ColorMask{})) {
        return false;
    }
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

void DrawContext::submit(const std::shared_ptr<Texture>& texture, BlendFunc blend, const Quad& quad) {
    if (m_target && s_shortcuts) {
        const Rect box = quadBox(quad);
        // No pixel centre lies inside: the quad would colour nothing.
        if (box.maxX() <= 0 || box.maxY() <= 0 || box.minX() >= m_target->width ||
            box.minY() >= m_target->height) {
            return;
        }
        if (coversTarget(texture.get(), blend, m_mask, quad, *m_target)) {
            m_cover = Cover{texture->handle(), quad, std::nullopt};
        } else if (m_cover) {
            unite(m_cover->since, box);
        }
        unite(m_drawn, box);
    }
    const DrawState state{texture ? texture->handle() : TextureHandle{}, blend, m_mask};
    if (!m_quads.empty() && !(state == m_state)) {
        flush();
    }
    if (m_quads.empty()) {
        m_state = state;
        m_texture = texture;
    }
    m_quads.push_back(quad);
}

void DrawContext::flush() {
    if (m_quads.empty()) {
        return;
    }
    if (m_recorder) {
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
