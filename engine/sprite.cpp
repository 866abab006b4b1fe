#include "engine/sprite.hpp"

#include "engine/director.hpp"
#include "engine/draw_context.hpp"
#include "engine/texture.hpp"
#include "engine/texture_cache.hpp"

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

void Sprite::draw(DrawContext& context, const Affine& transform) {
    if (!m_texture || m_texture->isEmpty() || opacity() == 0) {
        return;
    }
    const Size size = contentSize();
    // The rectangle is in the picture's own pixels; a packed picture sits at its region of the page.
    const Size drawn = m_texture->drawnSize();
    const Vec2 at = m_texture->region().origin;
    const float u0 = (at.x + m_rect.minX()) / drawn.width, u1 = (at.x + m_rect.maxX()) / drawn.width;
    // Picture rows run top first; a render target's run bottom first.
    float vTop = (at.y + m_rect.minY()) / drawn.height, vBottom = (at.y + m_rect.maxY()) / drawn.height;
    if (m_flipY) {
        vTop = 1.0f - vTop;
        vBottom = 1.0f - vBottom;
    }
    const Color3B tint = color();
    const Color4B c{tint.r, tint.g, tint.b, opacity()};
    const Vec2 bl = transform.apply({0, 0}), br = transform.apply({size.width, 0});
    const Vec2 tl = transform.apply({0, size.height}), tr = transform.apply({size.width, size.height});
    const Quad quad{{{bl.x, bl.y, u0, vBottom, c},
                     {br.x, br.y, u1, vBottom, c},
                     {tl.x, tl.y, u0, vTop, c},
                     {tr.x, tr.y, u1, vTop, c}}};
    context.submit(m_texture, m_blend, quad);
}

} // namespace snug
