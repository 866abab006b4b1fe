/*
 * Delivers named notifications to observers in the order they were added, calling them directly
 * from post. Removal only marks entries while any post is running, because erasing would shift the
 * indexes that post is walking; the outermost post erases them when it ends.
 */
#include "engine/notification_center.hpp"

#include <algorithm>

namespace snug {

void NotificationCenter::addObserver(const void* owner, const std::string& name, Observer observer) {
    m_entries.push_back({owner, name, std::move(observer)});
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
    for (Entry& entry : m_entries) {
        if (entry.owner == owner && entry.name == name) {
            entry.removed = true;
        }
    }
    if (m_posting == 0) {
        std::erase_if(m_entries, [](const Entry& e) { return e.removed; });
    }
}

void NotificationCenter::removeAllObservers(const void* owner) {
    for (Entry& entry : m_entries) {
        if (entry.owner == owner) {
            entry.removed = true;
        }
    }
    if (m_posting == 0) {
        std::erase_if(m_entries, [](const Entry& e) { return e.removed; });
    }
}

void NotificationCenter::post(const std::string& name, void* object) {
    ++m_posting;
    // Fixed at the start: if the first of two observers adds a third, that one waits for the next
    // post.
    const std::size_t count = m_entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!m_entries[i].removed && m_entries[i].name == name) {
            // Called through a copy, since an observer that adds another may make the vector
            // reallocate and move the stored function during its own call.
            Observer observer = m_entries[i].observer;
            observer(object);
        }
    }
    if (--m_posting == 0) {
        std::erase_if(m_entries, [](const Entry& e) { return e.removed; });
    }
}

std::size_t NotificationCenter::observerCount(const std::string& name) const {
    return static_cast<std::size_t>(std::count_if(
        m_entries.begin(), m_entries.end(), [&](const Entry& e) { return !e.removed && e.name == name; }));
}

} // namespace snug
