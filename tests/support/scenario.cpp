/*
 * Turns touches in design units into director events and runs frames on request. The last point of
 * each finger is kept, so drag and release can go on from where it was.
 */
#include "tests/support/scenario.hpp"

#include <cmath>

namespace snug::testing {

void Scenario::start(std::shared_ptr<Scene> scene) {
    director().runWithScene(std::move(scene));
    frames(1);
}

TouchPoint Scenario::point(Vec2 design, int finger) const {
    return {finger, Director::instance().convertToView(design)};
}

void Scenario::press(Vec2 at, int finger) {
    // Finger numbers run from 0 to 9; at() throws for others before any event is sent.
    m_fingers.at(static_cast<std::size_t>(finger)) = at;
    const TouchPoint p = point(at, finger);
    director().touchesBegan({&p, 1});
}

void Scenario::moveTo(Vec2 to, int finger) {
    m_fingers.at(static_cast<std::size_t>(finger)) = to;
    const TouchPoint p = point(to, finger);
    director().touchesMoved({&p, 1});
}

void Scenario::drag(Vec2 to, int steps, int finger) {
    const Vec2 from = m_fingers.at(static_cast<std::size_t>(finger));
    for (int i = 1; i <= steps; ++i) {
        // Starts at 1 because the finger is already at the first point. Ten steps give 0.1, 0.2
        // and so on up to 1.
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        moveTo(from + (to - from) * t, finger);
    }
}

void Scenario::release(int finger) {
    release(m_fingers.at(static_cast<std::size_t>(finger)), finger);
}

void Scenario::release(Vec2 at, int finger) {
    m_fingers.at(static_cast<std::size_t>(finger)) = at;
    const TouchPoint p = point(at, finger);
    director().touchesEnded({&p, 1});
}

void Scenario::tap(Vec2 at) {
    press(at);
    release(at);
    frames(1);
}

void Scenario::back() {
    director().backKey();
}

void Scenario::frames(int count) {
    for (int i = 0; i < count; ++i) {
        director().mainLoop();
    }
}

void Scenario::wait(double seconds) {
    const double interval = director().animationInterval();
    // The small subtraction absorbs rounding error: a quotient of 30.0000000000001 gives 30
    // frames, not 31.
    frames(static_cast<int>(std::ceil(seconds / interval - 1e-9)));
}

} // namespace snug::testing
