#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace snug {

class Action;
class Node;

// Runs the actions of every node. An action advances only while its node is in the running scene.
// Stopping an action, or freeing its node, from inside an action's own step is safe.
class ActionManager {
public:
    void addAction(std::shared_ptr<Action> action, Node* target);
    void removeAction(const Action* action);
    void removeAllActionsFromTarget(const Node* target);
    [[nodiscard]] std::size_t actionCount(const Node* target) const;
    [[nodiscard]] std::size_t totalCount() const;
    void update(double dt);

private:
    struct Entry {
        Node* target;
        std::shared_ptr<Action> action;
        bool removed = false;
    };
    void sweep();

    std::vector<Entry> m_entries;
    bool m_updating = false;
    bool m_needsSweep = false;
};

} // namespace snug
