#pragma once

#include "engine/node.hpp"
#include "engine/touch.hpp"

#include <memory>

namespace snug {

// A full-window node that can take touches and the back key. Its position places its origin (the
// anchor is ignored for position) while its scale and rotation pivot about the anchor.
class Layer : public Node {
public:
    Layer();

    static std::shared_ptr<Layer> create() { return std::make_shared<Layer>(); }

    // Touches arrive as sets, one call per event, while the layer is in the running scene.
    void setTouchEnabled(bool enabled);
    [[nodiscard]] bool isTouchEnabled() const { return m_touchEnabled; }
    void setBackKeyEnabled(bool enabled);
    [[nodiscard]] bool isBackKeyEnabled() const { return m_backKeyEnabled; }

    virtual void onTouchesBegan(const TouchSet&) {}
    virtual void onTouchesMoved(const TouchSet&) {}
    virtual void onTouchesEnded(const TouchSet&) {}
    virtual void onTouchesCancelled(const TouchSet&) {}
    virtual void onBackKey() {}

    void onEnter() override;
    void onExit() override;

private:
    bool m_touchEnabled = false;
    bool m_backKeyEnabled = false;
};

// The root of a screen. The director runs one scene at a time.
class Scene : public Node {
public:
    Scene();
    static std::shared_ptr<Scene> create() { return std::make_shared<Scene>(); }
};

} // namespace snug
