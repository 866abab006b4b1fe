// The comb: every strand under the finger turns by as much as the drag's direction has turned since
// that strand was last combed, so strands in step with their angles point along the drag.

#include "engine/sprite.hpp"
#include "game/salon/haircut_scene.hpp"
#include "game/salon/styling_rules.hpp"

void HairCutScene::combMove() {
    const float angle = combAngle(m_dragPoint - m_touchDownPoint);
    for (int i = 0; i < kHairStrandCount; ++i) {
        if (!touchDotHits(i)) {
            continue;
        }
        const auto at = static_cast<std::size_t>(i);
        m_combAngle[at] = angle;
        snug::Sprite* lock = m_hair.longStrand(i);
        lock->setRotation(lock->rotation() + (m_combAngle[at] - m_prevCombAngle[at]));
        m_prevCombAngle[at] = m_combAngle[at];
    }
}
