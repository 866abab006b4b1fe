/*
 * Sizes layers and scenes to the design window and keeps a layer's entries in the touch dispatcher
 * in step with its flags. The setters store a flag and go to the dispatcher only while the layer
 * is running. onEnter registers what the flags ask for, and onExit takes the layer out again.
 */
#include "engine/layer.hpp"

#include "engine/director.hpp"
#include "engine/touch_dispatcher.hpp"

namespace snug {

Layer::Layer() {
    setIgnoreAnchorForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    if (Director* director = Director::current()) {
        setContentSize(director->winSize());
    }
}

void Layer::setTouchEnabled(bool enabled) {
    // An unchanged flag returns early, so a running layer is not added a second time.
    if (enabled == m_touchEnabled) {
        return;
    }
    m_touchEnabled = enabled;
    if (isRunning()) {
        auto& dispatcher = Director::instance().touchDispatcher();
        enabled ? dispatcher.addLayer(this) : dispatcher.removeLayer(this);
    }
}

void Layer::setBackKeyEnabled(bool enabled) {
    if (enabled == m_backKeyEnabled) {
        return;
    }
    m_backKeyEnabled = enabled;
    if (isRunning()) {
        auto& dispatcher = Director::instance().touchDispatcher();
        enabled ? dispatcher.addBackKeyLayer(this) : dispatcher.removeBackKeyLayer(this);
    }
}

void Layer::onEnter() {
    auto& dispatcher = Director::instance().touchDispatcher();
    if (m_touchEnabled) {
        dispatcher.addLayer(this);
    }
    if (m_backKeyEnabled) {
        dispatcher.addBackKeyLayer(this);
    }
    Node::onEnter();
}

void Layer::onExit() {
    if (Director* director = Director::current()) {
        // Both removals run whatever the flags say. The flags keep their values, so a layer that
        // enters again is registered again.
        director->touchDispatcher().removeLayer(this);
        director->touchDispatcher().removeBackKeyLayer(this);
    }
    Node::onExit();
}

Scene::Scene() {
    setIgnoreAnchorForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    if (Director* director = Director::current()) {
        setContentSize(director->winSize());
    }
}

// Converts the stored window pixels anew on each call, and needs a director to exist.
Vec2 Touch::location() const {
    return Director::instance().convertToGL(m_location);
}

} // namespace snug
