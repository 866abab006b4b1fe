// Two children at once: a stroke belongs to the finger that began it, so a second finger that lands
// meanwhile leaves the hair exactly as the first finger alone would.

#include "engine/director.hpp"
#include "tests/game/salon/salon_fixture.hpp"

#include <array>
#include <gtest/gtest.h>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace {

// What a tool leaves on every strand: the lock's turn, length, place and picture, and the working
// style and colour.
struct StrandState {
    float rotation, scaleY;
    snug::Vec2 position;
    std::string lock, stub;
    int style, colour;
    bool operator==(const StrandState&) const = default;
};

struct FingerCase {
    const char* name;
    HairCutScene::Tool tool;
};
void PrintTo(const FingerCase& c, std::ostream* out) {
    *out << c.name;
}

class Fingers : public SalonTest, public ::testing::WithParamInterface<FingerCase> {
protected:
    std::vector<StrandState> strands() {
        std::vector<StrandState> all;
        HairCutScene& s = salon();
        for (int i = 0; i < kHairStrandCount; ++i) {
            const auto at = static_cast<std::size_t>(i);
            all.push_back({lock(i).rotation(), lock(i).scaleY(), lock(i).position(), lock(i).textureName(),
                           stub(i).textureName(), s.workingStyle()[at], s.workingColour()[at]});
        }
        return all;
    }
    // Both fingers moving in one event, as a host reports them.
    void moveBoth(snug::Vec2 first, snug::Vec2 second) {
        auto& director = snug::Director::instance();
        const std::array<snug::TouchPoint, 2> points{
            {{0, director.convertToView(first)}, {1, director.convertToView(second)}}};
        director.touchesMoved(std::span<const snug::TouchPoint>(points));
    }

    // A stroke across strand 0; with `second`, another finger lands on strand 50 mid-stroke, moves
    // with it and alone, and lifts before the first.
    std::vector<StrandState> stroke(bool second) {
        if (play.scene() == nullptr) {
            startSalon();
        } else {
            resetGameState();
            rebuildSalon();
        }
        if (GetParam().tool != HairCutScene::Comb) {
            pick(GetParam().tool);
        }
        const snug::Vec2 start = root(0) + snug::Vec2(0, 10);
        const snug::Vec2 other = root(50) + snug::Vec2(0, 10);
        play.press(start);
        play.moveTo(start + snug::Vec2(10, 0));
        if (second) {
            play.press(other, 1);
            moveBoth(start + snug::Vec2(20, 0), other + snug::Vec2(-30, 5));
            play.moveTo(other + snug::Vec2(-40, -20), 1);
        } else {
            play.moveTo(start + snug::Vec2(20, 0));
        }
        if (second) {
            play.release(1);
        }
        play.moveTo(start + snug::Vec2(30, 0));
        play.release();
        play.frames(2);
        return strands();
    }
};

TEST_P(Fingers, ASecondFingerDuringAStrokeLeavesTheStrandsAsOneFingerAlone) {
    const std::vector<StrandState> alone = stroke(false);
    const std::vector<StrandState> two = stroke(true);
    ASSERT_EQ(alone.size(), two.size());
    for (std::size_t i = 0; i < alone.size(); ++i) {
        EXPECT_EQ(two[i], alone[i]) << "strand " << i;
    }
}

// After the first finger lifts, or the system takes it away, the next finger to land styles again: the
// claim does not outlive its finger.
TEST_P(Fingers, TheNextFingerStylesOnceTheFirstHasLiftedOrBeenCancelled) {
    for (const bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled ? "cancelled" : "lifted");
        resetGameState();
        if (play.scene() == nullptr) {
            startSalon();
        } else {
            rebuildSalon();
        }
        if (GetParam().tool != HairCutScene::Comb) {
            pick(GetParam().tool);
        }
        const std::vector<StrandState> before = strands();
        const snug::Vec2 first = root(0) + snug::Vec2(0, 10);
        play.press(first);
        if (cancelled) {
            const snug::TouchPoint lost{0, snug::Director::instance().convertToView(first)};
            snug::Director::instance().touchesCancelled({&lost, 1});
        } else {
            play.release();
        }
        const snug::Vec2 other = root(50) + snug::Vec2(0, 10);
        play.press(other, 1);
        play.moveTo(other + snug::Vec2(-30, 0), 1);
        play.release(1);
        EXPECT_NE(strands()[50], before[50]);
    }
}

INSTANTIATE_TEST_SUITE_P(Salon, Fingers,
                         ::testing::Values(FingerCase{"Comb", HairCutScene::Comb},
                                           FingerCase{"Roller", HairCutScene::Roller},
                                           FingerCase{"HairOil", HairCutScene::HairOil}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
