#pragma once

#include "engine/touch.hpp"

#include <map>
#include <memory>
#include <span>
#include <vector>

namespace snug {

class Layer;
class Menu;

// Hands touches to menus first and to layers after. A touch that begins on a menu item belongs to that
// menu for its whole life; the rest go to every touch-enabled layer as one set per event.
class TouchDispatcher {
public:
    void addMenu(Menu* menu);
    void removeMenu(const Menu* menu);
    void addLayer(Layer* layer);
    void removeLayer(const Layer* layer);
    void addBackKeyLayer(Layer* layer);
    void removeBackKeyLayer(const Layer* layer);

    void touchesBegan(std::span<const TouchPoint> points);
    void touchesMoved(std::span<const TouchPoint> points);
    void touchesEnded(std::span<const TouchPoint> points);
    void touchesCancelled(std::span<const TouchPoint> points);
    void backKey();

    [[nodiscard]] std::size_t activeTouchCount() const { return m_touches.size(); }

private:
    enum class Phase { Began, Moved, Ended, Cancelled };
    void dispatch(Phase phase, std::span<const TouchPoint> points);
    bool offerToMenus(const Touch& touch);
    void deliverToLayers(Phase phase, const TouchSet& touches);
    // Ends a touch whose finger began again before its end arrived.
    void cancelStale(const Touch& touch, TouchSet& unclaimed);

    template <class T>
    static std::vector<std::shared_ptr<T>> alive(const std::vector<std::weak_ptr<T>>& list);

    std::vector<std::weak_ptr<Menu>> m_menus;
    std::vector<std::weak_ptr<Layer>> m_layers;
    std::vector<std::weak_ptr<Layer>> m_backKeyLayers;
    std::map<int, std::unique_ptr<Touch>> m_touches;
    std::map<int, std::weak_ptr<Menu>> m_claims;
};

} // namespace snug
