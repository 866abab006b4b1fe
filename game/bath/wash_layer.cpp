#include "game/bath/wash_layer.hpp"

#include "engine/director.hpp"
#include "engine/draw_context.hpp"
#include "engine/render_texture.hpp"
#include "engine/sprite.hpp"
#include "game/bath/bath_context.hpp"
#include "game/common/layout.hpp"

#include <vector>

namespace {

constexpr snug::ColorMask kAlphaOnly{false, false, false, true};
constexpr snug::ColorMask kAllChannels{};

} // namespace

void WashLayer::buildBrush() {
    m_brush = m_bath.add("Accesory_Color_Show.png", kFarAway, -1);
    m_brush->setBlendFunc({snug::BlendFactor::Zero, snug::BlendFactor::OneMinusSrcAlpha});
}

void WashLayer::buildLayer() {
    const snug::Size size = m_bath.winSize;
    auto wash = snug::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    wash->setPosition(size.width / 2, size.height / 2);
    wash->sprite()->setBlendFunc({snug::BlendFactor::SrcAlpha, snug::BlendFactor::OneMinusSrcAlpha});
    m_texture = wash.get();
    m_bath.layer.addChild(wash, 0);
}

void WashLayer::clearTexture() {
    snug::Director::instance().purgeCachedTextures();
    m_texture->clear(0, 0, 0, 1);
    m_rubbed.reset();
    m_snapshot = true;

    // A rubbed-on cream leaves its mask out of the picture; without cream 1 the cream-2 mask comes
    // before the paws rather than after them.
    const BathContext& b = m_bath;
    std::vector<snug::Sprite*> order;
    if (b.cream1Applied == 0 && b.cream2Applied == 0) {
        order = {b.background, b.petSprite, b.shortHandSprite, b.maskSprite3, b.maskSprite4, b.hairSprite};
    } else if (b.cream1Applied == 1 && b.cream2Applied == 0) {
        order = {b.background, b.petSprite, b.maskSprite4, b.shortHandSprite, b.hairSprite};
    } else if (b.cream1Applied == 0) {
        order = {b.background, b.petSprite, b.shortHandSprite, b.maskSprite3, b.hairSprite};
    } else {
        order = {b.background, b.petSprite, b.shortHandSprite, b.hairSprite};
    }
    m_texture->begin();
    for (snug::Sprite* sprite : order) {
        m_texture->drawNode(*sprite);
    }
    m_texture->end();
}

// The painting phase: the wash layer over the pet, the paws, the cream and the masks; only the hair
// above it.
void WashLayer::layerForPainting() {
    snug::Node& layer = m_bath.layer;
    layer.reorderChild(m_bath.petSprite, 1);
    layer.reorderChild(m_bath.maskSprite1, 2);
    layer.reorderChild(m_bath.maskSprite3, 2);
    layer.reorderChild(m_bath.maskSprite4, 2);
    layer.reorderChild(m_texture, 3);
    layer.reorderChild(m_bath.hairSprite, 4);
}

void WashLayer::markCreamApplied() {
    if (m_bath.creamIndex == 1) {
        m_bath.cream1Applied = 1;
    } else if (m_bath.creamIndex == 2) {
        m_bath.cream2Applied = 1;
    }
}

// The brush is not turned, so the boxes of its two ends hold every stamp of the segment between.
void WashLayer::noteStamp() {
    snug::unite(m_rubbed, m_brush->boundingBox());
}

void WashLayer::drawTexture() {
    layerForPainting();
    markCreamApplied();
    noteStamp();
    m_texture->begin();
    m_texture->setColorMask(kAlphaOnly);
    m_texture->drawNode(*m_brush);
    m_texture->setColorMask(kAllChannels);
    m_texture->end();
}

void WashLayer::beginStroke(snug::Vec2 at) {
    m_brush->setPosition(at);
    strokeTo = at;
    strokeFrom = at;
    m_strokeLayered = false;
}

// Each stamp of a stroke would re-layer the same six sprites to the same places and draw the same brush
// with the same state, so the layering is done once per stroke and the stamps of one move event go to
// the renderer as one draw: the picture is the one stamp-by-stamp drawing gives.
void WashLayer::strokeBrush() {
    const snug::Vec2 delta = strokeTo - strokeFrom;
    const float distance = delta.length();
    if (!(distance > 1)) {
        return;
    }
    if (!m_strokeLayered) {
        layerForPainting();
        m_strokeLayered = true;
    }
    markCreamApplied();

    const int stamps = static_cast<int>(distance);
    m_brush->setPosition(strokeFrom);
    noteStamp();
    m_texture->begin();
    m_texture->setColorMask(kAlphaOnly);
    for (int i = 0; i < stamps; ++i) {
        m_brush->setPosition(strokeFrom + delta * (static_cast<float>(i) / distance));
        m_texture->drawNode(*m_brush);
    }
    m_texture->setColorMask(kAllChannels);
    m_texture->end();

    m_brush->setPosition(strokeTo);
    noteStamp();
    strokeFrom = strokeTo;
}
