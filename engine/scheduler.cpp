/*
 * Keeps all callbacks in one list that update walks by index, adding the frame's time to each
 * entry and calling those that are due. Removal only marks an entry; sweep erases the marked ones
 * once no update is running, so callbacks can unschedule freely without shifting the list under
 * the loop.
 */
#include "engine/scheduler.hpp"

#include "engine/node.hpp"

#include <algorithm>
#include <memory>

namespace snug {
namespace {
// Frame deltas are sums of 1/60 s; without slack an interval of 1 s could fire a frame late.
constexpr double kSlack = 1e-6;
} // namespace

void Scheduler::schedule(Node* target, std::function<void(float)> callback, float interval,
                         const std::string& key) {
    for (Entry& entry : m_entries) {
        if (!entry.removed && entry.target == target && entry.key == key) {
            // The elapsed time is kept: an entry 0.6 s into a 1 s interval, rescheduled at 2 s,
            // fires 1.4 s later.
            entry.callback = std::move(callback);
            entry.interval = interval;
            return;
        }
    }
    m_entries.push_back({target, key, std::move(callback), interval});
}

void Scheduler::unschedule(const Node* target, const std::string& key) {
    for (Entry& entry : m_entries) {
        if (entry.target == target && entry.key == key) {
            entry.removed = true;
            m_needsSweep = true;
        }
    }
    sweep();
}

void Scheduler::unscheduleAllForTarget(const Node* target) {
    for (Entry& entry : m_entries) {
        if (entry.target == target) {
            entry.removed = true;
            m_needsSweep = true;
        }
    }
    sweep();
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const Entry& e) { return !e.removed && e.target == target && e.key == key; });
}

std::size_t Scheduler::count() const {
    return static_cast<std::size_t>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.removed; }));
}

void Scheduler::update(double dt) {
    m_updating = true;
    // Entries added by callbacks lie past this count and wait for the next update. They may also
    // move the vector's storage, so the loop indexes afresh and holds no reference.
    const std::size_t count = m_entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The removed test comes first, since the target of a removed entry may already be freed.
        // Time does not count while a node is not running.
        if (m_entries[i].removed || !m_entries[i].target->isRunning()) {
            continue;
        }
        m_entries[i].elapsed += dt;
        if (m_entries[i].elapsed + kSlack < m_entries[i].interval) {
            continue;
        }
        const auto delta = static_cast<float>(m_entries[i].elapsed);
        // The overshoot carries over: 0.6 s against an interval of 0.5 passes 0.6 and keeps 0.1.
        // The slack can let an entry fire slightly early, so max stops a negative rest.
        m_entries[i].elapsed =
            m_entries[i].interval > 0 ? std::max(0.0, m_entries[i].elapsed - m_entries[i].interval) : 0;
        // The callback may unschedule itself or free its node: hold both for the call.
        std::function<void(float)> callback = m_entries[i].callback;
        std::shared_ptr<Node> keepTarget = m_entries[i].target->weak_from_this().lock();
        callback(delta);
    }
    m_updating = false;
    sweep();
}

void Scheduler::sweep() {
    if (m_updating || !m_needsSweep) {
        return;
    }
    std::erase_if(m_entries, [](const Entry& e) { return e.removed; });
    m_needsSweep = false;
}

} // namespace snug
