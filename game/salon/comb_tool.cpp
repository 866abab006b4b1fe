// The comb: every strand under the finger turns by as much as the drag's direction has turned since
// that strand was last combed, so strands in step with their angles point along the drag.

#include "engine/sprite.hpp"
#include "game/salon/salon_context.hpp"
#include "game/salon/salon_tool.hpp"
#include "game/salon/styling_rules.hpp"

namespace {

class Comb final : public SalonTool {
public:
    using SalonTool::SalonTool;

    void move() override {
        SalonContext& s = m_salon;
        const float angle = combAngle(s.touchPoint - s.touchDownPoint);
        s.forEachStrandUnderTouch([&s, angle](int i, std::size_t at) {
            s.combAngle[at] = angle;
            snug::Sprite* lock = s.hair.longStrand(i);
            lock->setRotation(lock->rotation() + (s.combAngle[at] - s.prevCombAngle[at]));
            s.prevCombAngle[at] = s.combAngle[at];
        });
    }
};

} // namespace

std::unique_ptr<SalonTool> makeComb(SalonContext& salon) {
    return std::make_unique<Comb>(salon);
}
