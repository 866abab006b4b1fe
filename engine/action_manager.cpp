/*
 * Keeps a list of node and action pairs and steps each live pair once per update. Removal only
 * marks an entry; a sweep erases the marked ones once no update is running, so a step may add or
 * remove actions freely. The node is held as a raw pointer that update dereferences, so its
 * entries must be removed before it is freed.
 */
#include "engine/action_manager.hpp"

#include "engine/action.hpp"
#include "engine/node.hpp"

#include <algorithm>

namespace snug {

void ActionManager::addAction(std::shared_ptr<Action> action, Node* target) {
    // The node's starting values are taken here, when the action is added, not at its first step.
    action->startWithTarget(target);
    m_entries.push_back({target, std::move(action)});
}

void ActionManager::removeAction(const Action* action) {
    for (Entry& entry : m_entries) {
        if (entry.action.get() == action) {
            entry.removed = true;
            m_needsSweep = true;
        }
    }
    sweep();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    for (Entry& entry : m_entries) {
        if (entry.target == target) {
            entry.removed = true;
            m_needsSweep = true;
        }
    }
    sweep();
}

std::size_t ActionManager::actionCount(const Node* target) const {
    return static_cast<std::size_t>(
        std::count_if(m_entries.begin(), m_entries.end(),
                      [target](const Entry& e) { return e.target == target && !e.removed; }));
}

std::size_t ActionManager::totalCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.removed; }));
}

void ActionManager::update(double dt) {
    m_updating = true;
    // Actions added during this pass wait for the next frame.
    const std::size_t count = m_entries.size();
    // Indexing, not iterators: a step may add an action, and the push_back can reallocate the
    // vector.
    for (std::size_t i = 0; i < count; ++i) {
        if (m_entries[i].removed || !m_entries[i].target->isRunning()) {
            continue;
        }
        // Keep both alive through the step: a completion may stop the action or free its node.
        std::shared_ptr<Action> action = m_entries[i].action;
        std::shared_ptr<Node> keepTarget = m_entries[i].target->weak_from_this().lock();
        action->step(dt);
        // The step itself may already have marked this entry, so it is looked up again by index.
        if (action->isDone() && !m_entries[i].removed) {
            m_entries[i].removed = true;
            m_needsSweep = true;
        }
    }
    // Must be cleared first, or sweep would return without erasing.
    m_updating = false;
    sweep();
}

void ActionManager::sweep() {
    if (m_updating || !m_needsSweep) {
        return;
    }
    std::erase_if(m_entries, [](const Entry& e) { return e.removed; });
    m_needsSweep = false;
}

} // namespace snug
