#include "engine/sprite.hpp"

#include "engine/director.hpp"
#include "engine/draw_context.hpp"
#include "engine/texture.hpp"
#include "engine/texture_cache.hpp"

#include <algorithm>

namespace snug {

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

std::shared_ptr<Sprite> Sprite::create(const std::string& name) {
    return createWithTexture(Director::instance().textureCache().addImage(name));
}

std::shared_ptr<Sprite> Sprite::createWithTexture(std::shared_ptr<Texture> texture) {
    auto sprite = std::make_shared<Sprite>();
    sprite->setDisplayFrame(std::move(texture));
    return sprite;
}

void Sprite::setTexture(std::shared_ptr<Texture> texture) {
    m_texture = std::move(texture);
}

void Sprite::setTexture(const std::string& name) {
    setTexture(Director::instance().textureCache().addImage(name));
}

void Sprite::setDisplayFrame(std::shared_ptr<Texture> texture) {
    m_texture = std::move(texture);
    const Size size = m_texture ? m_texture->size() : Size{};
    m_rect = {0, 0, size.width, size.height};
    setContentSize(size);
}

const std::string& Sprite::textureName() const {
    static const std::string kNone;
    return m_texture ? m_texture->name() : kNone;
}

namespace {

// Under these factors a texel of alpha zero leaves the target as it was, so the clear margins of a
// picture need not be drawn.
bool clearTexelsKeepTarget(BlendFunc blend) {
    return blend.dst == BlendFactor::OneMinusSrcAlpha &&
           (blend.src == BlendFactor::SrcAlpha || blend.src == BlendFactor::Zero);
}

// `a` within `b`; an empty size when they do not overlap.
Rect intersection(const Rect& a, const Rect& b) {
    const float minX = std::max(a.minX(), b.minX()), minY = std::max(a.minY(), b.minY());
    const float maxX = std::min(a.maxX(), b.maxX()), maxY = std::min(a.maxY(), b.maxY());
    return maxX > minX && maxY > minY ? Rect(minX, minY, maxX - minX, maxY - minY) : Rect{};
}

} // namespace

void Sprite::draw(DrawContext& context, const Affine& transform) {
    if (!m_texture || m_texture->isEmpty() || opacity() == 0) {
        return;
    }
    Rect texels = m_rect;
    if (const auto& content = m_texture->content(); content && !m_flipY && clearTexelsKeepTarget(m_blend) &&
                                                    DrawContext::shortcuts() && transform.b == 0 &&
                                                    transform.c == 0) {
        // Linear filtering reaches one texel beyond the last texel with any alpha. Only unrotated: the
        // rasteriser interpolates a rotated part's texture coordinates a rounding apart from the whole's.
        const Rect reach(content->minX() - 1, content->minY() - 1, content->size.width + 2,
                         content->size.height + 2);
        if (content->size.width <= 0 || content->size.height <= 0) {
            return;
        }
        texels = intersection(m_rect, reach);
        if (texels.size.width <= 0) {
            return;
        }
    }
    drawTexels(context, transform, texels);
}

void Sprite::drawTexels(DrawContext& context, const Affine& transform, const Rect& texels) {
    if (!m_texture || m_texture->isEmpty() || opacity() == 0 || m_rect.size.width <= 0 ||
        m_rect.size.height <= 0) {
        return;
    }
    const Size size = contentSize();
    // The texels are in the picture's own pixels; a packed picture sits at its region of the page.
    const Size drawn = m_texture->drawnSize();
    const Vec2 at = m_texture->region().origin;
    const float u0 = (at.x + texels.minX()) / drawn.width, u1 = (at.x + texels.maxX()) / drawn.width;
    // Picture rows run top first; a render target's run bottom first.
    float vTop = (at.y + texels.minY()) / drawn.height, vBottom = (at.y + texels.maxY()) / drawn.height;
    if (m_flipY) {
        vTop = 1.0f - vTop;
        vBottom = 1.0f - vBottom;
    }
    // The part's edges in the sprite's own units; an edge of the whole rectangle stays exact.
    const float sx = size.width / m_rect.size.width, sy = size.height / m_rect.size.height;
    const float left = texels.minX() == m_rect.minX() ? 0 : (texels.minX() - m_rect.minX()) * sx;
    const float right = texels.maxX() == m_rect.maxX() ? size.width : (texels.maxX() - m_rect.minX()) * sx;
    const float top =
        texels.minY() == m_rect.minY() ? size.height : size.height - (texels.minY() - m_rect.minY()) * sy;
    const float bottom =
        texels.maxY() == m_rect.maxY() ? 0 : size.height - (texels.maxY() - m_rect.minY()) * sy;
    const Color3B tint = color();
    const Color4B c{tint.r, tint.g, tint.b, opacity()};
    const Vec2 bl = transform.apply({left, bottom}), br = transform.apply({right, bottom});
    const Vec2 tl = transform.apply({left, top}), tr = transform.apply({right, top});
    const Quad quad{{{bl.x, bl.y, u0, vBottom, c},
                     {br.x, br.y, u1, vBottom, c},
                     {tl.x, tl.y, u0, vTop, c},
                     {tr.x, tr.y, u1, vTop, c}}};
    context.submit(m_texture, m_blend, quad);
}

} // namespace snug
