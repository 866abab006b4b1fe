// The wash layer: a snapshot of the pet area that the brush erases where the finger rubs, so that the
// cream picture beneath shows through.

#include "engine/director.hpp"
#include "engine/render_texture.hpp"
#include "engine/sprite.hpp"
#include "game/bath/bath_scene.hpp"

#include <vector>

namespace {

constexpr snug::ColorMask kAlphaOnly{false, false, false, true};
constexpr snug::ColorMask kAllChannels{};

} // namespace

void BathScene::clearTexture() {
    snug::Director::instance().purgeCachedTextures();
    washLayer->clear(0, 0, 0, 1);

    // A rubbed-on cream leaves its mask out of the picture; without cream 1 the cream-2 mask comes
    // before the paws rather than after them.
    std::vector<snug::Sprite*> order;
    if (cream1Applied == 0 && cream2Applied == 0) {
        order = {background, petSprite, shortHandSprite, maskSprite3, maskSprite4, hairSprite};
    } else if (cream1Applied == 1 && cream2Applied == 0) {
        order = {background, petSprite, maskSprite4, shortHandSprite, hairSprite};
    } else if (cream1Applied == 0) {
        order = {background, petSprite, shortHandSprite, maskSprite3, hairSprite};
    } else {
        order = {background, petSprite, shortHandSprite, hairSprite};
    }
    washLayer->begin();
    for (snug::Sprite* sprite : order) {
        washLayer->drawNode(*sprite);
    }
    washLayer->end();
}

// The painting phase: the wash layer over the pet, the paws, the cream and the masks; only the hair
// above it.
void BathScene::layerForPainting() {
    reorderChild(petSprite, 1);
    reorderChild(maskSprite1, 2);
    reorderChild(maskSprite3, 2);
    reorderChild(maskSprite4, 2);
    reorderChild(washLayer, 3);
    reorderChild(hairSprite, 4);
}

void BathScene::markCreamApplied() {
    if (creamIndex == 1) {
        cream1Applied = 1;
    } else if (creamIndex == 2) {
        cream2Applied = 1;
    }
}

void BathScene::drawTexture() {
    layerForPainting();
    markCreamApplied();
    washLayer->begin();
    washLayer->setColorMask(kAlphaOnly);
    washLayer->drawNode(*brushSprite);
    washLayer->setColorMask(kAllChannels);
    washLayer->end();
}

// Each stamp of a stroke would re-layer the same six sprites to the same places and draw the same brush
// with the same state, so the layering is done once per stroke and the stamps of one move event go to
// the renderer as one draw: the picture is the one stamp-by-stamp drawing gives.
void BathScene::strokeBrush() {
    const snug::Vec2 delta = strokeTo - strokeFrom;
    const float distance = delta.length();
    if (!(distance > 1) || !creamPaintOn) {
        return;
    }
    if (!m_strokeLayered) {
        layerForPainting();
        m_strokeLayered = true;
    }
    markCreamApplied();

    const int stamps = static_cast<int>(distance);
    washLayer->begin();
    washLayer->setColorMask(kAlphaOnly);
    for (int i = 0; i < stamps; ++i) {
        brushSprite->setPosition(strokeFrom + delta * (static_cast<float>(i) / distance));
        washLayer->drawNode(*brushSprite);
    }
    washLayer->setColorMask(kAllChannels);
    washLayer->end();

    brushSprite->setPosition(strokeTo);
    strokeFrom = strokeTo;
}
