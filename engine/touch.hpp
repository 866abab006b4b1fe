#pragma once

#include "engine/geometry.hpp"

#include <vector>

namespace snug {

// One finger. Locations are window pixels with the origin at the top left, as the host reports them;
// Director::convertToGL turns them into design units.
class Touch {
public:
    Touch(int id, Vec2 viewLocation) : m_id(id), m_location(viewLocation) {}

    [[nodiscard]] int id() const { return m_id; }
    [[nodiscard]] Vec2 locationInView() const { return m_location; }
    // The location in design units.
    [[nodiscard]] Vec2 location() const;

    void moveTo(Vec2 viewLocation) { m_location = viewLocation; }

private:
    int m_id;
    Vec2 m_location;
};

// The touches of one event, delivered together. Valid for the duration of the handler call.
using TouchSet = std::vector<const Touch*>;

// A touch as a host reports it.
struct TouchPoint {
    int id = 0;
    Vec2 viewLocation;
};

} // namespace snug
