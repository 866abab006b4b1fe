#include "engine/action.hpp"

#include <algorithm>

namespace snug {
namespace {
// Frame deltas are sums of 1/60 s that never quite reach a round duration; without slack an action
// would end, or a loop restart, one frame late.
constexpr double kSlack = 1e-7;
} // namespace

void Action::startWithTarget(Node* target) {
    m_target = target;
    m_elapsed = 0;
    m_started = false;
}

void Action::step(double dt) {
    if (!m_started) {
        m_started = true;
        m_elapsed = 0;
    } else {
        m_elapsed += dt;
    }
    const double t = isDone() ? 1.0 : m_elapsed / m_duration;
    update(static_cast<float>(t));
}

bool Action::isDone() const {
    return m_started && m_elapsed + kSlack >= m_duration;
}

} // namespace snug
