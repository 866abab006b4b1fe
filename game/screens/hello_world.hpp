#pragma once

#include "engine/geometry.hpp"
#include "game/common/scene_layer.hpp"

#include <memory>

namespace snug {
class Menu;
class MenuItemImage;
class Node;
class Sprite;
} // namespace snug

// The home screen: animated background, the two pets, the start and sound buttons. Built anew on every
// visit; the members observe children of this layer and live as long as it does.
class HelloWorld : public SceneLayer {
public:
    // A scene holding one freshly built home screen.
    static std::shared_ptr<snug::Scene> scene();
    // The whole build; true once every node exists.
    bool init();

    // Leaves for the pet choice screen, telling the store and the host first.
    void StartAction(snug::Node* sender);
    void SoundAction(snug::Node* sender);
    // The more button is parked off screen; pressing it does nothing.
    void MoreAction(snug::Node* sender);

    void onTouchesBegan(const snug::TouchSet& touches) override;
    void onTouchesMoved(const snug::TouchSet& touches) override;
    void onTouchesEnded(const snug::TouchSet& touches) override;
    // Hands over to the host and stays.
    void onBackKey() override;

    snug::Size winSize;
    snug::Sprite* bgSprite = nullptr;
    snug::Sprite* catSprite = nullptr;
    snug::Sprite* dogSprite = nullptr;
    snug::MenuItemImage* moreItem = nullptr;
    snug::MenuItemImage* soundItem = nullptr;
    snug::MenuItemImage* startItem = nullptr;
    snug::Menu* mainMenu = nullptr;
    snug::Vec2 touchLocation; // the last touch, in GL (window) coordinates
};
