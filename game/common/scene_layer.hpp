#pragma once

#include "engine/geometry.hpp"
#include "engine/layer.hpp"
#include "engine/layer_composition.hpp"
#include "engine/menu.hpp"
#include "game/common/screen.hpp"

#include <memory>
#include <optional>

// The finger a stroke or a drag belongs to: the first that lands while no other holds one. A finger
// that lands meanwhile is left out for its whole life, so a second child neither paints nor moves the
// first one's stroke; the next stroke starts with the next finger that lands on a free scene.
class StrokeFinger {
public:
    // A touch-began set: the touch that starts a stroke, now held, or nullptr while another is held.
    const snug::Touch* land(const snug::TouchSet& touches);
    // A moved set: the held touch when it is among them, else nullptr.
    [[nodiscard]] const snug::Touch* follow(const snug::TouchSet& touches) const;
    // An ended or cancelled set: the held touch when it is among them (its stroke is over and the scene
    // free again), else nullptr.
    const snug::Touch* lift(const snug::TouchSet& touches);
    // The held touch needs the scene no longer (its tap is done): other fingers may land again, and
    // its own later events are left out.
    void release() { m_id.reset(); }
    [[nodiscard]] bool held() const { return m_id.has_value(); }

private:
    std::optional<int> m_id;
};

// The base of the nine scene layers: the host view squeeze, shared by all of them, and the small
// helpers every scene's build, menus, back key and touch handlers use.
class SceneLayer : public snug::Layer {
public:
    // At build: anchor at the top centre, vertical scale ScalePixels / 100 (sign kept), no animation due.
    void ScaleMyView_Init();
    // Every frame: animates a pending host request to |ScalePixels| / 100 over 0.5 s.
    void ScaleMyView();

    // Draws the children through the layer's kept picture once composeStillChildren has been asked,
    // else as every node does.
    void visit(snug::DrawContext& context, const snug::Affine& parentTransform) override;
    // The kept picture of the children that stand still; none for a layer drawn whole.
    [[nodiscard]] const snug::LayerComposition* composition() const { return m_composition.get(); }

protected:
    // From now on the children that stand still are drawn once into a kept picture (the ones
    // `keepLive` names always draw live, the ones `patched` names stay in it while they change a little
    // at a time); the frame shows that picture and draws only what moves.
    void composeStillChildren(snug::LayerComposition::KeepLive keepLive = {},
                              snug::LayerComposition::KeepLive patched = {});

    // The build's last step: runs ScaleMyView every frame for the life of the scene.
    void scheduleScaleMyView();
    // The close of a scene's build: sends the screen hit for `screenName`, then applies the view squeeze
    // and keeps following it.
    void finishBuild(const char* screenName);
    // The back key's way out: every effect stops, `screen` follows at the next frame.
    void backTo(Screen screen);
    // A menu item showing `picture` both released and pressed, at `offset` from the menu's origin.
    static std::shared_ptr<snug::MenuItemImage> imageItem(const char* picture, snug::Vec2 offset,
                                                          snug::MenuItem::Callback onPress);
    // One touch of the set, in GL (window) coordinates; (0, 0) for an empty set.
    static snug::Vec2 touchPointGL(const snug::TouchSet& touches);
    static snug::Vec2 touchPointGL(const snug::Touch& touch);

    // The finger the scene's strokes and drags belong to; each scene's touch handlers ask it first.
    StrokeFinger m_strokeFinger;

private:
    std::unique_ptr<snug::LayerComposition> m_composition;

protected:
    // A scene holding one freshly built layer of type T, or nullptr when T's init() fails.
    template <class T> static std::shared_ptr<snug::Scene> makeScene() {
        auto scene = snug::Scene::create();
        auto layer = std::make_shared<T>();
        if (!layer->init()) {
            return nullptr;
        }
        scene->addChild(layer);
        return scene;
    }
};
