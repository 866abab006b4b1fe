#pragma once

#include "engine/action.hpp"
#include "engine/geometry.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace snug {

class MoveTo final : public Action {
public:
    static std::shared_ptr<MoveTo> create(double duration, Vec2 to) {
        return std::make_shared<MoveTo>(duration, to);
    }
    MoveTo(double duration, Vec2 to) : Action(duration), m_to(to) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 m_from, m_to;
};

class MoveBy final : public Action {
public:
    static std::shared_ptr<MoveBy> create(double duration, Vec2 by) {
        return std::make_shared<MoveBy>(duration, by);
    }
    MoveBy(double duration, Vec2 by) : Action(duration), m_by(by) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 m_from, m_by;
};

class ScaleTo final : public Action {
public:
    static std::shared_ptr<ScaleTo> create(double duration, float scale) {
        return std::make_shared<ScaleTo>(duration, scale, scale);
    }
    static std::shared_ptr<ScaleTo> create(double duration, float sx, float sy) {
        return std::make_shared<ScaleTo>(duration, sx, sy);
    }
    ScaleTo(double duration, float sx, float sy) : Action(duration), m_toX(sx), m_toY(sy) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float m_fromX = 1, m_fromY = 1, m_toX, m_toY;
};

// Turns to an angle the short way round (at most 180 degrees).
class RotateTo final : public Action {
public:
    static std::shared_ptr<RotateTo> create(double duration, float degrees) {
        return std::make_shared<RotateTo>(duration, degrees);
    }
    RotateTo(double duration, float degrees) : Action(duration), m_to(degrees) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float m_from = 0, m_delta = 0, m_to;
};

class RotateBy final : public Action {
public:
    static std::shared_ptr<RotateBy> create(double duration, float degrees) {
        return std::make_shared<RotateBy>(duration, degrees);
    }
    RotateBy(double duration, float degrees) : Action(duration), m_by(degrees) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float m_from = 0, m_by;
};

class FadeTo final : public Action {
public:
    static std::shared_ptr<FadeTo> create(double duration, std::uint8_t opacity) {
        return std::make_shared<FadeTo>(duration, opacity);
    }
    FadeTo(double duration, std::uint8_t opacity) : Action(duration), m_to(opacity) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    std::uint8_t m_from = 255, m_to;
};

// Hops `jumps` times over `height` while travelling `by`. It sets the position to its start plus the
// jump offset, so two jumps on one node do not add up: the one updated last wins.
class JumpBy final : public Action {
public:
    static std::shared_ptr<JumpBy> create(double duration, Vec2 by, float height, int jumps) {
        return std::make_shared<JumpBy>(duration, by, height, jumps);
    }
    JumpBy(double duration, Vec2 by, float height, int jumps)
        : Action(duration), m_by(by), m_height(height), m_jumps(jumps) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 m_from, m_by;
    float m_height;
    int m_jumps;
};

class DelayTime final : public Action {
public:
    static std::shared_ptr<DelayTime> create(double duration) {
        return std::make_shared<DelayTime>(duration);
    }
    explicit DelayTime(double duration) : Action(duration) {}
    void update(float) override {}
};

// Calls a function once, when reached.
class CallFunc final : public Action {
public:
    static std::shared_ptr<CallFunc> create(std::function<void()> fn) {
        return std::make_shared<CallFunc>(std::move(fn));
    }
    explicit CallFunc(std::function<void()> fn) : Action(0), m_fn(std::move(fn)) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    std::function<void()> m_fn;
    bool m_called = false;
};

// Runs its actions one after another on the same node. Every action gets its final update before the
// next one starts, also when one frame spans several of them.
class Sequence final : public Action {
public:
    static std::shared_ptr<Sequence> create(std::vector<std::shared_ptr<Action>> actions) {
        return std::make_shared<Sequence>(std::move(actions));
    }
    explicit Sequence(std::vector<std::shared_ptr<Action>> actions);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    std::vector<std::shared_ptr<Action>> m_actions;
    std::vector<double> m_starts;
    std::size_t m_next = 0; // first action not yet finished
    bool m_runningNext = false;
};

// Restarts its action each time it ends, carrying the overshoot into the next round.
class RepeatForever final : public Action {
public:
    static std::shared_ptr<RepeatForever> create(std::shared_ptr<Action> action) {
        return std::make_shared<RepeatForever>(std::move(action));
    }
    explicit RepeatForever(std::shared_ptr<Action> action) : Action(0), m_inner(std::move(action)) {}
    void startWithTarget(Node* target) override;
    void step(double dt) override;
    [[nodiscard]] bool isDone() const override { return false; }
    void update(float) override {}
    [[nodiscard]] const Action& inner() const { return *m_inner; }

private:
    std::shared_ptr<Action> m_inner;
};

} // namespace snug
