/*
 * Lets one finger at a time pick an item of a menu. Between onEnter and onExit the menu is
 * registered with the touch dispatcher. touchBegan starts tracking a finger that lands on an item,
 * touchMoved shifts the highlight to the item now under it, and touchEnded activates the item held
 * at the end. m_tracked names the finger and m_held weakly refers to the highlighted item; m_held
 * is empty while the tracked finger is off every item.
 */
#include "engine/menu.hpp"

#include "engine/director.hpp"
#include "engine/sprite.hpp"
#include "engine/touch.hpp"
#include "engine/touch_dispatcher.hpp"

namespace snug {

MenuItem::MenuItem() {
    setAnchorPoint({0.5f, 0.5f});
}

void MenuItem::activate() {
    if (m_enabled && m_callback) {
        // The callback may free the menu, and so this item, by replacing the scene or removing nodes.
        auto keep = shared_from_this();
        // Calling a copy lets the callback replace this item's m_callback without destroying the
        // function that is running.
        Callback callback = m_callback;
        callback(this);
    }
}

bool MenuItem::containsWorldPoint(Vec2 point) const {
    // In the item's own space, so the test follows every scale and rotation above it. An item squeezed
    // flat is drawn nowhere and so is hit nowhere.
    const std::optional<Vec2> local = convertToNodeSpace(point);
    const Size size = contentSize();
    return local && Rect{0, 0, size.width, size.height}.containsPoint(*local);
}

std::shared_ptr<MenuItemImage> MenuItemImage::create(const std::string& normal, const std::string& selected,
                                                     Callback callback) {
    auto item = std::make_shared<MenuItemImage>();
    auto normalSprite = Sprite::create(normal);
    auto selectedSprite = Sprite::create(selected);
    // Touches are tested against the content size, so the normal picture alone sets the hit area.
    item->setContentSize(normalSprite->contentSize());
    for (Sprite* sprite : {normalSprite.get(), selectedSprite.get()}) {
        sprite->setAnchorPoint({0, 0});
    }
    item->m_normal = normalSprite.get();
    item->m_selectedImage = selectedSprite.get();
    item->addChild(normalSprite);
    item->addChild(selectedSprite);
    item->setCallback(std::move(callback));
    item->showSelected(false);
    return item;
}

void MenuItemImage::setNormalImage(const std::string& name) {
    auto sprite = Sprite::create(name);
    sprite->setAnchorPoint({0, 0});
    // Keeps the look of a held item: the new normal picture stays hidden while the selected one
    // shows.
    sprite->setVisible(m_normal ? m_normal->isVisible() : true);
    // Read before removeChild, which may free the old sprite.
    const int z = m_normal ? m_normal->zOrder() : 0;
    if (m_normal) {
        removeChild(m_normal);
    }
    m_normal = sprite.get();
    addChild(sprite, z);
    // The normal picture must stay below the selected one whatever the arrival order says.
    reorderChild(m_selectedImage, 0);
}

void MenuItemImage::showSelected(bool selected) {
    if (m_normal) {
        m_normal->setVisible(!selected);
    }
    if (m_selectedImage) {
        m_selectedImage->setVisible(selected);
    }
}

void MenuItemImage::selected() {
    MenuItem::selected();
    showSelected(true);
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    showSelected(false);
}

Menu::Menu() {
    if (Director* director = Director::current()) {
        const Size win = director->winSize();
        // Item positions thus count from the window's centre, (512, 384) for a 1024 x 768 design
        // size.
        setPosition(win.width / 2, win.height / 2);
    }
}

std::shared_ptr<Menu> Menu::create(std::initializer_list<std::shared_ptr<MenuItem>> items) {
    auto menu = std::make_shared<Menu>();
    for (const auto& item : items) {
        menu->addChild(item);
    }
    return menu;
}

bool Menu::isShown() const {
    // A hidden ancestor hides the menu too, though the menu's own flag stays set.
    for (const Node* node = this; node; node = node->parent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

MenuItem* Menu::itemAt(Vec2 point) const {
    const auto order = childrenInDrawOrder();
    // The item drawn last lies on top, so it is tried first. A hidden or disabled item is passed
    // over and lets one below it be hit.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(point)) {
            return item;
        }
    }
    return nullptr;
}

// Gives nullptr once the item has been freed or has left this menu. m_held is set only from items
// that itemAt found, which makes the cast valid.
MenuItem* Menu::held() const {
    auto node = m_held.lock();
    return node && node->parent() == this ? static_cast<MenuItem*>(node.get()) : nullptr;
}

bool Menu::touchBegan(const Touch& touch) {
    if (!m_enabled || !isShown()) {
        return false;
    }
    MenuItem* item = itemAt(touch.location());
    if (!item) {
        return false;
    }
    if (m_tracked) {
        return true; // on an item, so not the layer's; the tracked finger keeps its item
    }
    m_tracked = touch.id();
    m_held = item->weak_from_this();
    item->selected();
    return true;
}

void Menu::touchMoved(const Touch& touch) {
    if (m_tracked != touch.id()) {
        return;
    }
    MenuItem* under = itemAt(touch.location());
    MenuItem* current = held();
    if (under == current) {
        return;
    }
    if (current) {
        current->unselected();
    }
    // A finger that slides off its item stays tracked, so sliding onto an item again selects that
    // one.
    m_held.reset();
    if (under) {
        m_held = under->weak_from_this();
        under->selected();
    }
}

void Menu::touchEnded(const Touch& touch) {
    if (m_tracked != touch.id()) {
        return;
    }
    // The point where the finger lifts decides, so lifting it off every item activates nothing.
    touchMoved(touch);
    MenuItem* item = held();
    // Tracking ends before the callback runs, so the callback finds the menu idle.
    m_held.reset();
    m_tracked.reset();
    if (item) {
        auto keepMenu = shared_from_this();
        auto keepItem = item->shared_from_this();
        // Unselected first, so the item has its normal look again by the time its callback runs.
        item->unselected();
        item->activate();
    }
}

void Menu::touchCancelled(const Touch& touch) {
    if (m_tracked != touch.id()) {
        return;
    }
    if (MenuItem* item = held()) {
        item->unselected();
    }
    m_held.reset();
    m_tracked.reset();
}

void Menu::onEnter() {
    Director::instance().touchDispatcher().addMenu(this);
    Node::onEnter();
}

void Menu::onExit() {
    if (Director* director = Director::current()) {
        director->touchDispatcher().removeMenu(this);
    }
    // Without this, a finger still down when the menu leaves would count as tracked on the next
    // entry, and a new touch could not select an item.
    m_held.reset();
    m_tracked.reset();
    Node::onExit();
}

} // namespace snug
