#pragma once

#include <memory>

namespace snug {

class Node;

// Something that changes a node over time. Every action has a duration (RepeatForever's is endless).
// The first step applies t = 0; each later step adds the frame's delta; an action of duration d is done
// after d seconds plus at most one frame.
class Action {
public:
    virtual ~Action() = default;

    // Binds the action to its node and records the node's starting values.
    virtual void startWithTarget(Node* target);
    // Advances by `dt` seconds (the first step after a start ignores dt and applies t = 0).
    virtual void step(double dt);
    [[nodiscard]] virtual bool isDone() const;
    // Applies progress t in 0..1.
    virtual void update(float t) = 0;

    [[nodiscard]] Node* target() const { return m_target; }
    [[nodiscard]] double duration() const { return m_duration; }
    [[nodiscard]] double elapsed() const { return m_elapsed; }

protected:
    explicit Action(double duration) : m_duration(duration < 0 ? 0 : duration) {}

    Node* m_target = nullptr;
    double m_duration = 0;
    double m_elapsed = 0;
    bool m_started = false;
};

} // namespace snug
