/*
 * Turns progress from 0 to 1 into changes on a node. Starting an action records the node's current
 * value, and updates compute from that record rather than from the previous frame, so rounding
 * does not build up. startWithTarget must therefore come before update. Sequence drives its
 * children through update on its own clock, while RepeatForever steps its inner action and so
 * relies on that action's elapsed time.
 */
#include "engine/actions.hpp"

#include "engine/node.hpp"

#include <cmath>

namespace snug {
namespace {

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// An angle folded into (-180, 180].
float shortestTurn(float degrees) {
    // fmod keeps the sign and leaves less than a full turn, so one correction is enough: 350
    // becomes -10, and -180 becomes 180.
    float turn = std::fmod(degrees, 360.0f);
    if (turn > 180.0f) {
        turn -= 360.0f;
    } else if (turn <= -180.0f) {
        turn += 360.0f;
    }
    return turn;
}

} // namespace

void MoveTo::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_from = target->position();
}

void MoveTo::update(float t) {
    m_target->setPosition(lerp(m_from.x, m_to.x, t), lerp(m_from.y, m_to.y, t));
}

void MoveBy::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_from = target->position();
}

void MoveBy::update(float t) {
    m_target->setPosition(m_from + m_by * t);
}

void ScaleTo::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_fromX = target->scaleX();
    m_fromY = target->scaleY();
}

void ScaleTo::update(float t) {
    m_target->setScaleX(lerp(m_fromX, m_toX, t));
    m_target->setScaleY(lerp(m_fromY, m_toY, t));
}

void RotateTo::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_from = target->rotation();
    // From 350 to 10 the difference of -340 folds to 20, so the rotation runs up to 370 instead of
    // turning back.
    m_delta = shortestTurn(m_to - m_from);
}

void RotateTo::update(float t) {
    m_target->setRotation(m_from + m_delta * t);
}

void RotateBy::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_from = target->rotation();
}

void RotateBy::update(float t) {
    m_target->setRotation(m_from + m_by * t);
}

void FadeTo::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_from = target->opacity();
}

void FadeTo::update(float t) {
    const float value = lerp(static_cast<float>(m_from), static_cast<float>(m_to), t);
    m_target->setOpacity(static_cast<std::uint8_t>(std::lround(value)));
}

void JumpBy::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_from = target->position();
}

void JumpBy::update(float t) {
    const float hop = std::fmod(t * static_cast<float>(m_jumps), 1.0f);
    // A parabola that is 0 at both ends of a hop and m_height at its middle. With two jumps, t =
    // 0.25 gives hop 0.5, the first peak; at t = 1 hop wraps to 0, so the node lands without lift.
    const float lift = m_height * 4.0f * hop * (1.0f - hop);
    m_target->setPosition(m_from.x + m_by.x * t, m_from.y + m_by.y * t + lift);
}

void CallFunc::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_called = false;
}

void CallFunc::update(float t) {
    if (t >= 1.0f && !m_called && m_fn) {
        // Set before the call, so a callback that leads back here does not run twice.
        m_called = true;
        m_fn();
    }
}

Sequence::Sequence(std::vector<std::shared_ptr<Action>> actions) : Action(0), m_actions(std::move(actions)) {
    // Nulls go first so that m_starts and m_actions share indices.
    std::erase(m_actions, nullptr);
    double total = 0;
    for (const auto& action : m_actions) {
        m_starts.push_back(total);
        total += action->duration();
    }
    m_duration = total;
}

void Sequence::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_next = 0;
    m_runningNext = false;
}

void Sequence::update(float t) {
    // With durations 1 and 2, t = 0.5 gives now = 1.5: the first action is finished and the second
    // gets 0.25.
    const double now = static_cast<double>(t) * m_duration;
    while (m_next < m_actions.size()) {
        Action& action = *m_actions[m_next];
        const double start = m_starts[m_next];
        const double end = start + action.duration();
        if (!m_runningNext) {
            // Started only when reached, so it records the values the previous action left behind.
            action.startWithTarget(m_target);
            m_runningNext = true;
        }
        // The test on t finishes every action even if rounding leaves now just short of the last
        // end. A zero-length action always ends here, so the division below never sees a zero
        // duration.
        if (t >= 1.0f || now >= end) {
            action.update(1.0f);
            ++m_next;
            m_runningNext = false;
            continue;
        }
        action.update(static_cast<float>((now - start) / action.duration()));
        break;
    }
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void RepeatForever::step(double dt) {
    if (!m_started) {
        m_started = true;
        m_inner->step(0);
        return;
    }
    m_inner->step(dt);
    if (!m_inner->isDone()) {
        return;
    }
    // The restart's first step ignores its delta, so the overshoot needs a second step. A
    // zero-length inner action skips that and runs one round a frame.
    const double overshoot = m_inner->elapsed() - m_inner->duration();
    m_inner->startWithTarget(m_target);
    m_inner->step(0);
    if (overshoot > 0 && m_inner->duration() > 0) {
        m_inner->step(overshoot);
    }
}

} // namespace snug
