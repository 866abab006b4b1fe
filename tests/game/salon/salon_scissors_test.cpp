// The scissors: the distance table and its float edges, the pet's reactions, and the falling hair.

#include "engine/node.hpp"
#include "game/salon/salon_pets.hpp"
#include "game/salon/styling_rules.hpp"
#include "tests/game/salon/salon_fixture.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

class Scissors : public SalonPets {
protected:
    void SetUp() override {
        startSalon();
        pick(HairCutScene::Scissors);
        play.audio().clearCalls();
    }

    // Lays the outer strand at one end of the head flat, pointing away from every other strand, so a
    // finger beside it along its length touches it alone. Returns the strand.
    int isolate(int strand, float scale) {
        lock(strand).setRotation(strand == 0 ? 270.0f : 90.0f);
        lock(strand).setScaleY(scale);
        return strand;
    }
    // A point `distance` from the strand's root along the flat strand, a hair's breadth below it and
    // clear of the next arc: 4 units where that still truncates to the distance, 1 unit nearer the root.
    snug::Vec2 along(int strand, int distance) {
        const float direction = strand == 0 ? -1.0f : 1.0f;
        const float below = distance < 8 ? -1.0f : -4.0f;
        return root(strand) + snug::Vec2(direction * static_cast<float>(distance), below);
    }
    // One touch with `moves` cuts at one point.
    void cutAt(snug::Vec2 at, int moves = 1) {
        play.press(at);
        for (int i = 0; i < moves; ++i) {
            play.moveTo(at);
        }
        play.release();
    }
    void expectOthersUncut(int strand) {
        for (int i = 0; i < kHairStrandCount; ++i) {
            if (i != strand) {
                ASSERT_EQ(lock(i).scaleY(), 1.0f) << "strand " << i << " was touched too";
            }
        }
    }
    [[nodiscard]] std::size_t locksFallenFrom(int strand) {
        const snug::Vec2 r = root(strand);
        const snug::Vec2 gravity{r.x < 462 ? -r.x : r.x, -r.y};
        std::size_t n = 0;
        for (snug::ParticleEmitter* e : fallingHair()) {
            n += e->gravity() == gravity ? 1 : 0;
        }
        return n;
    }
};
INSTANTIATE_TEST_SUITE_P(Salon, Scissors, ::testing::Values(kDog, kCat), petCaseName);

// The distance as the scissors measure it: from the root to the finger, truncated.
int measured(snug::Vec2 root, snug::Vec2 finger) {
    return static_cast<int>(
        std::hypot(static_cast<double>(finger.x - root.x), static_cast<double>(finger.y - root.y)));
}

struct DistanceCase {
    int distance;
    float leaves; // on a strand of 1.5; 1.5 itself where the scissors take nothing
};

TEST_P(Scissors, DistanceFromTheRootDecidesTheLengthLeftAndRoundTensOfThirtyCutNothing) {
    // As far as a flat lock at the oil's longest reaches under the touch dot; the bands beyond are
    // the rule's alone (ScissorsRule below).
    const DistanceCase cases[] = {
        {1, 0.1f},   {29, 0.1f},  {30, 1.5f},  {31, 0.2f},  {59, 0.2f},  {60, 1.5f},  {61, 0.3f},
        {89, 0.3f},  {90, 1.5f},  {91, 0.4f},  {120, 1.5f}, {121, 0.5f}, {150, 1.5f}, {151, 0.6f},
        {180, 1.5f}, {181, 0.7f}, {209, 0.7f}, {210, 1.5f}, {211, 0.8f},
    };
    const int strand = pet() == Pet::Dog ? 0 : 28;
    for (const DistanceCase& c : cases) {
        isolate(strand, 1.5f);
        const snug::Vec2 at = along(strand, c.distance);
        ASSERT_EQ(measured(root(strand), at), c.distance);
        const std::size_t fallen = locksFallenFrom(strand);
        cutAt(at);
        EXPECT_EQ(lock(strand).scaleY(), c.leaves) << "at " << c.distance;
        // A lock falls whether or not anything was cut.
        EXPECT_EQ(locksFallenFrom(strand), fallen + 1) << "at " << c.distance;
    }
    expectOthersUncut(strand);
}

TEST_P(Scissors, TouchingTheRootItselfCutsNothingButStillDropsALock) {
    const snug::Vec2 at = root(40);
    cutAt(at);
    EXPECT_EQ(lock(40).scaleY(), 1.0f);
    EXPECT_EQ(locksFallenFrom(40), 1u);
}

struct ThresholdCase {
    const char* what;
    float start;
    int distance;
    float leaves;
};

TEST(ScissorsRule, EveryBandOfDistancesLeavesItsLengthAndRoundTensOfThirtyCutNothing) {
    const DistanceCase cases[] = {
        {0, 1.5f},   {1, 0.1f},   {29, 0.1f},  {30, 1.5f},  {31, 0.2f},  {180, 1.5f},
        {181, 0.7f}, {211, 0.8f}, {240, 1.5f}, {241, 0.9f}, {270, 1.5f}, {271, 1.0f},
        {300, 1.5f}, {301, 1.1f}, {330, 1.5f}, {331, 1.2f}, {360, 1.5f}, {361, 1.3f},
        {389, 1.3f}, {390, 1.5f}, {391, 1.4f}, {409, 1.4f}, {410, 1.5f}, {440, 1.5f},
    };
    for (const DistanceCase& c : cases) {
        EXPECT_EQ(scissorsCut(c.distance, 1.5f), c.leaves) << "at " << c.distance;
    }
}

TEST(ScissorsRule, LengthThresholdsAreComparedInDoublePrecision) {
    const ThresholdCase cases[] = {
        {"0.2 is still longer than 0.2 and is cut to 0.1", 0.2f, 15, 0.1f},
        {"0.1 cannot be cut", 0.1f, 15, 0.1f},
        {"0.1 cannot be cut at any distance", 0.1f, 45, 0.1f},
        {"0.7 is not at least 0.7, so not cut to 0.6", 0.7f, 165, 0.7f},
        {"but 0.7 is cut to 0.5", 0.7f, 135, 0.5f},
        {"or shorter", 0.7f, 45, 0.2f},
        {"0.9 is not at least 0.9 either", 0.9f, 225, 0.9f},
        {"1.0 is exactly 1.0 and is cut to 0.9", 1.0f, 255, 0.9f},
        {"0.2 is not 0.3 long", 0.2f, 45, 0.2f},
    };
    for (const ThresholdCase& c : cases) {
        EXPECT_EQ(scissorsCut(c.distance, c.start), c.leaves) << c.what;
    }
}

struct FallingCase {
    float length;
    float emitterScale;
};

TEST(ScissorsRule, AFallingLockGrowsWithTheLengthItHad) {
    const FallingCase cases[] = {
        {std::nextafter(1.5f, 2.0f), 7}, {1.5f, 5}, {1.0f, 3}, {0.5f, 2}, {0.2f, 1}, {0.1f, 1}};
    for (const FallingCase& c : cases) {
        EXPECT_EQ(fallingHairScale(c.length), c.emitterScale) << c.length;
    }
}

TEST_P(Scissors, AFingerWithinTheLockCutsInDoublePrecision) {
    // The float edges that a finger on a lock still reaches.
    const ThresholdCase cases[] = {
        {"0.2 is still longer than 0.2 and is cut to 0.1", 0.2f, 15, 0.1f},
        {"0.1 cannot be cut", 0.1f, 15, 0.1f},
        {"0.7 is cut to 0.2", 0.7f, 45, 0.2f},
        {"1.0 is exactly 1.0 and is cut to 0.4", 1.0f, 105, 0.4f},
    };
    const int strand = pet() == Pet::Dog ? 0 : 28;
    for (const ThresholdCase& c : cases) {
        isolate(strand, c.start);
        cutAt(along(strand, c.distance));
        EXPECT_EQ(lock(strand).scaleY(), c.leaves) << c.what;
    }
    expectOthersUncut(strand);
}

struct ReactionCase {
    const char* what;
    int distance;
    float leaves;
    bool sad, weird;
};

TEST_P(Scissors, ShortCutsMakeThePetSadOrWeirdOncePerTouch) {
    const SalonPet& row = pet() == Pet::Dog ? kDogSalon : kCatSalon;
    const ReactionCase cases[] = {
        {"cut to 0.2", 45, 0.2f, true, false},
        {"cut to 0.3", 75, 0.3f, true, false},
        {"cut to 0.1", 15, 0.1f, false, true},
        {"cut to 0.4", 105, 0.4f, false, false},
    };
    for (const ReactionCase& c : cases) {
        isolate(0, 1.0f);
        play.audio().clearCalls();
        // Two cuts in one touch: the second takes nothing more and reacts no more.
        cutAt(along(0, c.distance), 2);
        EXPECT_EQ(lock(0).scaleY(), c.leaves) << c.what;
        std::vector<std::string> expected{"Scissor.m4a"};
        if (c.sad) {
            expected.push_back(row.sad.sound);
        }
        if (c.weird) {
            expected.push_back(row.weird.sound);
        }
        expected.push_back("Scissor.m4a");
        EXPECT_EQ(effectsPlayed(), expected) << c.what;
        EXPECT_TRUE(eachPlayFollowsStopAll()) << c.what;
    }
    expectOthersUncut(0);
}

TEST_P(Scissors, ANewTouchOnAShortStrandIsSadAgainAndShowsTheSadFace) {
    const SalonPet& row = pet() == Pet::Dog ? kDogSalon : kCatSalon;
    isolate(0, 1.0f);
    cutAt(along(0, 75));
    play.audio().clearCalls();
    // The lock left at 0.3 still reaches under a finger 45 out, which cuts it to 0.2.
    cutAt(along(0, 45));
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"Scissor.m4a", row.sad.sound}));
    EXPECT_EQ(salon().effectInSlot(HairCutScene::SadSound), play.audio().callsOf("playEffect").back().id);
    play.frames(1);
    EXPECT_EQ(salon().face()->textureName(), row.sad.frame1);
    EXPECT_EQ(salon().face()->runningActionCount(), 1u);
}

TEST_P(Scissors, TheFallingLockIsTheStrandsPictureSizedByItsLength) {
    // A lock at 0.1 (13 long) no longer reaches a finger 30 out; ScissorsRule covers its size.
    const FallingCase cases[] = {
        {std::nextafter(1.5f, 2.0f), 7},
        {1.5f, 5},
        {1.1f, 5},
        {1.0f, 3},
        {0.6f, 3},
        {0.5f, 2},
        {0.4f, 2},
        {0.3f, 2},
        {0.2f, 1},
    };
    for (const FallingCase& c : cases) {
        isolate(0, c.length);
        const std::size_t before = fallingHair().size();
        // 30 out the scissors cut nothing, so the lock falls at the length it had.
        cutAt(along(0, 30));
        const auto all = fallingHair();
        ASSERT_EQ(all.size(), before + 1) << c.length;
        snug::ParticleEmitter& fallen = *all.back();
        EXPECT_EQ(fallen.scaleX(), c.emitterScale) << c.length;
        EXPECT_EQ(fallen.zOrder(), 4);
        EXPECT_EQ(fallen.position(), along(0, 30));
        EXPECT_EQ(fallen.duration(), 2.0f);
        EXPECT_EQ(fallen.gravity(), snug::Vec2(-root(0).x, -root(0).y));
        ASSERT_NE(fallen.texture(), nullptr);
        EXPECT_EQ(fallen.texture()->name(), "cat_hair_ipad.png");
    }
}

TEST_P(Scissors, LocksFallTowardsTheirOwnSideWithTheStrandsCurlAndColour) {
    pick(HairCutScene::Roller);
    strokeAt(along(28, 20) + snug::Vec2(0, 4));
    pickColour(6);
    strokeAt(along(28, 20) + snug::Vec2(0, 4));
    pick(HairCutScene::Scissors);
    isolate(28, 1.0f);
    cutAt(along(28, 30));
    const auto all = fallingHair();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.back()->gravity(), snug::Vec2(root(28).x, -root(28).y));
    ASSERT_NE(all.back()->texture(), nullptr);
    EXPECT_EQ(all.back()->texture()->name(), "Character_CurlyHair6_ipad.png");
}

TEST_P(Scissors, AFallenLockIsGoneWithinAFewSeconds) {
    cutAt(root(40) + snug::Vec2(0, 100));
    const auto all = fallingHair();
    ASSERT_FALSE(all.empty());
    std::weak_ptr<snug::Node> first = all.front()->shared_from_this();
    play.frames(1);
    EXPECT_EQ(all.front()->particleCount(), 1u);
    play.wait(4.0);
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(fallingHair().empty());
}

TEST_P(Scissors, AMinuteOfCuttingLeavesNoDeadLocksBehind) {
    // A minute of play at 60 frames a second, the finger circling over the hair and cutting on every
    // fourth frame (the benchmark cuts on every frame; here the sanitizers make that slow).
    constexpr int kFrames = 60 * 60;
    constexpr int kFramesPerCut = 4;
    const std::size_t nodesAfterBuild = snug::Node::liveCount();
    std::uint64_t loadsAfterFiveSeconds = 0;
    std::size_t mostPerMove = 0, mostAlive = 0;
    play.press({512, 610});
    for (int frame = 0; frame < kFrames; ++frame) {
        if (frame == 5 * 60) {
            // By now every reaction of the touch has had its one turn and loaded its pictures.
            loadsAfterFiveSeconds = snug::Director::instance().textureCache().loadCount();
        }
        if (frame % kFramesPerCut == 0) {
            const double t = frame / 60.0;
            const snug::Vec2 at{512 + 90 * static_cast<float>(std::cos(t * std::numbers::pi)),
                                560 + 50 * static_cast<float>(std::sin(t * 2 * std::numbers::pi))};
            const std::size_t before = fallingHair().size();
            play.moveTo(at);
            const std::size_t alive = fallingHair().size();
            mostPerMove = std::max(mostPerMove, alive - before);
            mostAlive = std::max(mostAlive, alive);
        }
        play.frames(1);
    }
    play.release();
    ASSERT_GT(mostPerMove, 0u);
    // A lock lasts at most about three seconds, so only the last few seconds' locks are ever alive.
    EXPECT_LE(mostAlive, mostPerMove * (4 * 60 / kFramesPerCut));
    // The same pictures came back move after move: nothing was decoded again.
    EXPECT_EQ(snug::Director::instance().textureCache().loadCount(), loadsAfterFiveSeconds);

    play.wait(4.0);
    EXPECT_TRUE(fallingHair().empty());
    EXPECT_EQ(snug::Node::liveCount(), nodesAfterBuild);
}

} // namespace
