/*
 * Routes touches and the back key from the host to menus and layers. A new touch is offered to the
 * menus first, and the menu that accepts it keeps that finger until it ends or is cancelled.
 * Touches no menu took are gathered and handed to the layers in one call. Touches and claims are
 * kept by finger id between events, so later moves and ends follow the route the begin took.
 */
#include "engine/touch_dispatcher.hpp"

#include "engine/layer.hpp"
#include "engine/menu.hpp"

#include <algorithm>

namespace snug {
namespace {

// Adding an item again keeps its first place in the list, so it is not called twice for one event.
// The item must already be owned by a shared_ptr, or shared_from_this throws.
template <class T> void addUnique(std::vector<std::weak_ptr<T>>& list, T* item) {
    for (const auto& weak : list) {
        if (weak.lock().get() == item) {
            return;
        }
    }
    list.push_back(std::static_pointer_cast<T>(item->shared_from_this()));
}

// Also sweeps out entries whose object has gone.
template <class T> void removeItem(std::vector<std::weak_ptr<T>>& list, const T* item) {
    std::erase_if(list, [item](const std::weak_ptr<T>& weak) {
        auto strong = weak.lock();
        return !strong || strong.get() == item;
    });
}

} // namespace

// The strong references keep the listeners alive through a delivery, and handlers may add or
// remove listeners meanwhile without disturbing the caller's loop. A listener added by a handler
// waits for the next delivery.
template <class T>
std::vector<std::shared_ptr<T>> TouchDispatcher::alive(const std::vector<std::weak_ptr<T>>& list) {
    std::vector<std::shared_ptr<T>> out;
    for (const auto& weak : list) {
        if (auto strong = weak.lock(); strong && strong->isRunning()) {
            out.push_back(std::move(strong));
        }
    }
    return out;
}

void TouchDispatcher::addMenu(Menu* menu) {
    addUnique(m_menus, menu);
}
void TouchDispatcher::removeMenu(const Menu* menu) {
    removeItem(m_menus, menu);
}
void TouchDispatcher::addLayer(Layer* layer) {
    addUnique(m_layers, layer);
}
void TouchDispatcher::removeLayer(const Layer* layer) {
    removeItem(m_layers, layer);
}
void TouchDispatcher::addBackKeyLayer(Layer* layer) {
    addUnique(m_backKeyLayers, layer);
}
void TouchDispatcher::removeBackKeyLayer(const Layer* layer) {
    removeItem(m_backKeyLayers, layer);
}

void TouchDispatcher::touchesBegan(std::span<const TouchPoint> points) {
    dispatch(Phase::Began, points);
}
void TouchDispatcher::touchesMoved(std::span<const TouchPoint> points) {
    dispatch(Phase::Moved, points);
}
void TouchDispatcher::touchesEnded(std::span<const TouchPoint> points) {
    dispatch(Phase::Ended, points);
}
void TouchDispatcher::touchesCancelled(std::span<const TouchPoint> points) {
    dispatch(Phase::Cancelled, points);
}

bool TouchDispatcher::offerToMenus(const Touch& touch) {
    // The menu drawn last sits on top, so it is asked first.
    auto menus = alive(m_menus);
    for (auto it = menus.rbegin(); it != menus.rend(); ++it) {
        if ((*it)->touchBegan(touch)) {
            // Later moves and the end go straight to this menu, wherever the finger travels.
            m_claims[touch.id()] = *it;
            return true;
        }
    }
    return false;
}

void TouchDispatcher::dispatch(Phase phase, std::span<const TouchPoint> points) {
    TouchSet unclaimed;
    // `unclaimed` holds plain pointers, so touches that are over are parked here until the layers
    // have been called.
    std::vector<std::unique_ptr<Touch>> finished;
    for (const TouchPoint& point : points) {
        auto it = m_touches.find(point.id);
        if (phase == Phase::Began) {
            if (it != m_touches.end()) {
                // A begin for a finger we think is down: the host lost its end, or named the finger twice
                // in this event. The old touch ends as cancelled and stays alive until the event is done.
                finished.push_back(std::move(it->second));
                m_touches.erase(it);
                cancelStale(*finished.back(), unclaimed);
            }
            // Each touch has its own allocation, so the pointers in `unclaimed` stay good while
            // the map grows or shrinks.
            it = m_touches.emplace(point.id, std::make_unique<Touch>(point.id, point.viewLocation)).first;
            if (!offerToMenus(*it->second)) {
                unclaimed.push_back(it->second.get());
            }
            continue;
        }
        if (it == m_touches.end()) {
            continue; // never began, or began before the listener existed
        }
        Touch& touch = *it->second;
        touch.moveTo(point.viewLocation);
        if (auto claim = m_claims.find(point.id); claim != m_claims.end()) {
            // If the claiming menu has gone, the touch goes to nobody: the layers never saw it
            // begin.
            if (auto menu = claim->second.lock()) {
                if (phase == Phase::Moved) {
                    menu->touchMoved(touch);
                } else if (phase == Phase::Ended) {
                    menu->touchEnded(touch);
                } else {
                    menu->touchCancelled(touch);
                }
            }
        } else {
            unclaimed.push_back(&touch);
        }
        if (phase == Phase::Ended || phase == Phase::Cancelled) {
            m_claims.erase(point.id);
            finished.push_back(std::move(it->second));
            m_touches.erase(it);
        }
    }
    // Runs after the loop so that layers get the event's touches together, and are not called when
    // menus took them all.
    if (!unclaimed.empty()) {
        deliverToLayers(phase, unclaimed);
    }
}

// Ends a touch whose finger has begun again, telling only those who knew of it. If finger 5 begins
// twice in one event and no menu takes it, the first touch is struck from `unclaimed` and the
// layers see just the second.
void TouchDispatcher::cancelStale(const Touch& touch, TouchSet& unclaimed) {
    if (auto claim = m_claims.find(touch.id()); claim != m_claims.end()) {
        if (auto menu = claim->second.lock()) {
            menu->touchCancelled(touch); // lets go of the item it holds
        }
        m_claims.erase(claim);
        return;
    }
    if (std::erase(unclaimed, &touch) > 0) {
        return; // began in this very event: no layer has seen it yet
    }
    // Sent at once and alone, because `unclaimed` goes out later as a begin; the layers thus hear
    // the cancel before the new begin.
    deliverToLayers(Phase::Cancelled, {&touch});
}

// Layers do not compete as menus do: each running layer gets the whole set.
void TouchDispatcher::deliverToLayers(Phase phase, const TouchSet& touches) {
    for (const auto& layer : alive(m_layers)) {
        switch (phase) {
        case Phase::Began:
            layer->onTouchesBegan(touches);
            break;
        case Phase::Moved:
            layer->onTouchesMoved(touches);
            break;
        case Phase::Ended:
            layer->onTouchesEnded(touches);
            break;
        case Phase::Cancelled:
            layer->onTouchesCancelled(touches);
            break;
        }
    }
}

void TouchDispatcher::backKey() {
    // No layer uses the key up; each running one that registered hears it, in the order they were
    // added.
    for (const auto& layer : alive(m_backKeyLayers)) {
        layer->onBackKey();
    }
}

} // namespace snug
