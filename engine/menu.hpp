#pragma once

#include "engine/node.hpp"

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

namespace snug {

class Sprite;
class Touch;

// A pressable node. Its callback receives the item itself.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Node* sender)>;

    MenuItem();
    void setCallback(Callback callback) { m_callback = std::move(callback); }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    [[nodiscard]] bool isSelected() const { return m_selected; }

    virtual void selected() { m_selected = true; }
    virtual void unselected() { m_selected = false; }
    // Runs the callback.
    void activate();
    // Whether a point in design units (window space) lies on the item, edges included.
    [[nodiscard]] bool containsWorldPoint(Vec2 point) const;

private:
    Callback m_callback;
    bool m_enabled = true;
    bool m_selected = false;
};

// An item drawn with a normal picture and, while a finger holds it, a selected picture.
class MenuItemImage : public MenuItem {
public:
    static std::shared_ptr<MenuItemImage> create(const std::string& normal, const std::string& selected,
                                                 Callback callback);

    // Replaces the normal picture only; the item keeps its size and its selected picture.
    void setNormalImage(const std::string& name);
    [[nodiscard]] Sprite* normalImage() const { return m_normal; }
    [[nodiscard]] Sprite* selectedImage() const { return m_selectedImage; }

    void selected() override;
    void unselected() override;

private:
    void showSelected(bool selected);

    Sprite* m_normal = nullptr;
    Sprite* m_selectedImage = nullptr;
};

// Holds menu items and takes the touches that begin on them. Its origin sits at the window centre, so
// item positions are offsets from the centre.
class Menu : public Node {
public:
    Menu();
    static std::shared_ptr<Menu> create(std::initializer_list<std::shared_ptr<MenuItem>> items);
    static std::shared_ptr<Menu> create() { return create({}); }

    void setEnabled(bool enabled) { m_enabled = enabled; }
    [[nodiscard]] bool isEnabled() const { return m_enabled; }

    // Touch handling, called by the touch dispatcher. touchBegan returns true when the menu takes the
    // touch: every touch that begins on one of its items. The menu tracks one of them at a time; a
    // touch that lands on an item while another is tracked is the menu's too, and does nothing.
    bool touchBegan(const Touch& touch);
    void touchMoved(const Touch& touch);
    void touchEnded(const Touch& touch);
    void touchCancelled(const Touch& touch);

    void onEnter() override;
    void onExit() override;

private:
    [[nodiscard]] MenuItem* itemAt(Vec2 point) const;
    [[nodiscard]] bool isShown() const;

    [[nodiscard]] MenuItem* held() const;

    // The item under the tracked finger; weak, since the scene may remove the item meanwhile.
    std::weak_ptr<Node> m_held;
    // The finger the menu follows, from its begin on an item to its end.
    std::optional<int> m_tracked;
    bool m_enabled = true;
};

} // namespace snug
