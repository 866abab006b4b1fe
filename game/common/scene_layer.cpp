#include "game/common/scene_layer.hpp"

#include "engine/actions.hpp"
#include "engine/director.hpp"
#include "engine/log.hpp"
#include "engine/services/audio_player.hpp"
#include "game/common/game_state.hpp"
#include "game/common/google_analytics.hpp"

#include <cmath>
#include <utility>

void SceneLayer::composeStillChildren(snug::LayerComposition::KeepLive keepLive,
                                      snug::LayerComposition::KeepLive patched) {
    m_composition = std::make_unique<snug::LayerComposition>(std::move(keepLive), std::move(patched));
}

void SceneLayer::visit(snug::DrawContext& context, const snug::Affine& parentTransform) {
    if (!m_composition) {
        Layer::visit(context, parentTransform);
        return;
    }
    if (!isVisible()) {
        return;
    }
    m_composition->visitChildren(*this, context, parentTransform.then(nodeToParentTransform()));
}

void SceneLayer::ScaleMyView_Init() {
    setAnchorPoint({0.5f, 1.0f});
    // A negative request flips the scene upside down here while the animated path takes the absolute
    // value. The host never sends one; the flip is kept because it is what this step has always done.
    // Clear first, then read: a request that lands in between is animated on the next frame.
    IsScaleWithAnimation.exchange(false, std::memory_order_acquire);
    setScaleY(ScalePixels.load(std::memory_order_relaxed) / 100.0f);
}

void SceneLayer::ScaleMyView() {
    // Taking the flag and clearing it in one step keeps a request that arrives meanwhile.
    if (!IsScaleWithAnimation.exchange(false, std::memory_order_acquire)) {
        return;
    }
    setAnchorPoint({0.5f, 1.0f});
    // Truncated to an int and made positive; in double, so no request can overflow the conversion.
    const double percent =
        std::fabs(std::trunc(static_cast<double>(ScalePixels.load(std::memory_order_relaxed))));
    runAction(snug::ScaleTo::create(0.5, 1.0f, static_cast<float>(percent) / 100.0f));
}

void SceneLayer::scheduleScaleMyView() {
    schedule([this](float) { ScaleMyView(); }, 0, "ScaleMyView");
}

void SceneLayer::finishBuild(const char* screenName) {
    auto analytics = GoogleAnalytics::create();
    addChild(analytics);
    analytics->call_google_analytics(screenName);
    ScaleMyView_Init();
    scheduleScaleMyView();
}

void SceneLayer::backTo(Screen screen) {
    snug::Director::instance().audio().stopAllEffects();
    goTo(screen);
    snug::log("Tested OK");
}

std::shared_ptr<snug::MenuItemImage> SceneLayer::imageItem(const char* picture, snug::Vec2 offset,
                                                           snug::MenuItem::Callback onPress) {
    auto item = snug::MenuItemImage::create(picture, picture, std::move(onPress));
    item->setPosition(offset);
    return item;
}

snug::Vec2 SceneLayer::touchPointGL(const snug::TouchSet& touches) {
    if (touches.empty()) {
        return {};
    }
    return touchPointGL(*touches.front());
}

snug::Vec2 SceneLayer::touchPointGL(const snug::Touch& touch) {
    return snug::Director::instance().convertToGL(touch.locationInView());
}

namespace {

const snug::Touch* withId(const snug::TouchSet& touches, int id) {
    for (const snug::Touch* touch : touches) {
        if (touch->id() == id) {
            return touch;
        }
    }
    return nullptr;
}

} // namespace

const snug::Touch* StrokeFinger::land(const snug::TouchSet& touches) {
    if (m_id || touches.empty()) {
        return nullptr;
    }
    m_id = touches.front()->id();
    return touches.front();
}

const snug::Touch* StrokeFinger::follow(const snug::TouchSet& touches) const {
    return m_id ? withId(touches, *m_id) : nullptr;
}

const snug::Touch* StrokeFinger::lift(const snug::TouchSet& touches) {
    const snug::Touch* touch = follow(touches);
    if (touch != nullptr) {
        m_id.reset();
    }
    return touch;
}
