#pragma once

#include "engine/geometry.hpp"
#include "game/common/scene_layer.hpp"

#include <memory>
#include <vector>

namespace snug {
class Menu;
class MenuItemImage;
class Node;
class Sprite;
class Texture;
} // namespace snug

// The pet choice screen, the hub between visits: touching a pet starts its bath. Built anew on every
// visit; the members observe children of this layer and live as long as it does.
class LevelScreen : public SceneLayer {
public:
    // A scene holding one freshly built pet choice screen.
    static std::shared_ptr<snug::Scene> scene();
    // The whole build; true once every node exists.
    bool init();

    void HomeAction(snug::Node* sender);
    void SoundAction(snug::Node* sender);
    // Swaps the pets' pictures in opposite phase; each sprite keeps its first picture's rectangle.
    void AnimationStart();

    // Chooses the pet under the finger (cat first), in window coordinates.
    void onTouchesBegan(const snug::TouchSet& touches) override;
    void onTouchesMoved(const snug::TouchSet& touches) override;
    void onTouchesEnded(const snug::TouchSet& touches) override;
    void onBackKey() override;

    snug::Size winSize;
    snug::Sprite* bgSprite = nullptr;
    snug::Sprite* dogSprite = nullptr;
    snug::Sprite* catSprite = nullptr;
    snug::MenuItemImage* homeItem = nullptr;
    snug::MenuItemImage* soundItem = nullptr;
    snug::Menu* levelMenu = nullptr;
    snug::Vec2 touchLocation; // the last touch, in GL (window) coordinates
    int animationPhase = 0;   // 1 while the dog shows its first picture and the cat its second
    // Both baths' first pictures, held so they are ready when the child picks a pet.
    std::vector<std::shared_ptr<snug::Texture>> bathPictures;
    bool petChosen = false; // set by the first touch on a pet; this screen leaves at the next frame
};
