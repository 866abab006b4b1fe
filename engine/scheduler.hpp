#pragma once

#include <functional>
#include <string>
#include <vector>

namespace snug {

class Node;

// Per-node callbacks every frame or at an interval. A callback runs only while its node is in the
// running scene, and never again once the node is cleaned up or freed. Unscheduling, freeing the node or
// replacing the scene from inside a callback is safe.
class Scheduler {
public:
    // interval 0 means every frame. Scheduling an existing (target, key) replaces it.
    void schedule(Node* target, std::function<void(float)> callback, float interval, const std::string& key);
    void unschedule(const Node* target, const std::string& key);
    void unscheduleAllForTarget(const Node* target);
    [[nodiscard]] bool isScheduled(const Node* target, const std::string& key) const;
    [[nodiscard]] std::size_t count() const;
    void update(double dt);

private:
    struct Entry {
        Node* target;
        std::string key;
        std::function<void(float)> callback;
        double interval;
        double elapsed = 0;
        bool removed = false;
    };
    void sweep();

    std::vector<Entry> m_entries;
    bool m_updating = false;
    bool m_needsSweep = false;
};

} // namespace snug
