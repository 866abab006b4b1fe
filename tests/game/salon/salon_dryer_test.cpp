// The blow dryer: rows away from the head, the diagonal rule and the fan on it, the blow animation,
// and the straightening lift.

#include "game/salon/salon_pets.hpp"
#include "tests/game/salon/salon_fixture.hpp"

#include <gtest/gtest.h>
#include <optional>

namespace {

// Drives the blow dryer through whole touches and checks strand rotations, comb angles, textures,
// running actions and recorded sounds. Away from the head, one angle chosen by the finger's place
// applies to every strand; on the head, each strand is turned by its own root, and those under the
// nozzle are then fanned out. The tests rebuild both choices as expected values, so a change of
// layout or picture size shows up in their preconditions first. Pressing starts the animation and
// lifting ends it, straightens the hair and plays the happy reaction.
class Dryer : public SalonPets {
protected:
    const SalonPet& row() const { return pet() == Pet::Dog ? kDogSalon : kCatSalon; }
    std::vector<float> rotations() {
        std::vector<float> all;
        for (int i = 0; i < kHairStrandCount; ++i) {
            all.push_back(lock(i).rotation());
        }
        return all;
    }
    // Only the sprites are turned upright; the comb angles kept by the scene stay as they were, so
    // the two can differ afterwards.
    void standAllUp() {
        for (int i = 0; i < kHairStrandCount; ++i) {
            lock(i).setRotation(0);
        }
    }
};
INSTANTIATE_TEST_SUITE_P(Salon, Dryer, ::testing::Values(kDog, kCat), petCaseName);

TEST_P(Dryer, PickedByItsIconItBlowsEveryStrandAwayAtOnceAndTheLiftStraightensAndPleases) {
    HairCutScene& s = startSalon();
    play.audio().clearCalls();
    // A press rather than a tap keeps the finger down, so the same touch that picks the dryer
    // already blows from the icon's position.
    play.press(s.toolIcon(HairCutScene::BlowDryer)->position());

    for (int i = 0; i < kHairStrandCount; ++i) {
        EXPECT_EQ(lock(i).rotation(), 112.5f) << i;
        EXPECT_EQ(s.currentCombAngle()[static_cast<std::size_t>(i)], 112.5f) << i;
        EXPECT_EQ(s.previousCombAngle()[static_cast<std::size_t>(i)], 112.5f) << i;
        EXPECT_EQ(lock(i).runningActionCount(), 1u) << i;
    }
    const auto plays = play.audio().callsOf("playEffect");
    // Three sounds in order: the button, the looping dryer and the pet's reaction to being blown.
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[0].name, "BtnpressSound.mp3");
    EXPECT_EQ(plays[1].name, "HairDryer.m4a");
    EXPECT_TRUE(plays[1].loop);
    EXPECT_EQ(plays[2].name, row().blow.sound);
    EXPECT_TRUE(eachPlayFollowsStopAll());
    // The yelp's stop-all ended the dryer loop that had just started.
    EXPECT_EQ(play.audio().playingEffects().count(plays[1].id), 0u);
    // The slot still holds the id of the loop although that loop no longer sounds, so a filled
    // slot does not prove a playing effect.
    EXPECT_EQ(s.effectInSlot(HairCutScene::DryerSound), plays[1].id);

    play.frames(1);
    EXPECT_EQ(lock(30).textureName(), "cat_Blow_Animation1_ipad.png");
    play.wait(0.05);
    EXPECT_EQ(lock(30).textureName(), "cat_Blow_Animation2_ipad.png");

    play.audio().clearCalls();
    play.release();
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{row().happy.sound});
    for (int i = 0; i < kHairStrandCount; ++i) {
        EXPECT_EQ(lock(i).runningActionCount(), 0u) << i;
        EXPECT_EQ(lock(i).textureName(), "cat_hair_ipad.png") << i;
        // The lift resets the picture but not the direction: the strands stay where the dryer blew
        // them.
        EXPECT_EQ(lock(i).rotation(), 112.5f) << i;
    }
    play.frames(1);
    EXPECT_EQ(s.face()->textureName(), row().happy.frame1);
}

struct RowCase {
    snug::Vec2 finger;
    std::optional<float> rotation; // nullopt: no row matches, every strand keeps its rotation
};

TEST_P(Dryer, AwayFromTheHeadEveryStrandPointsAwayFromTheFinger) {
    // Rotation runs clockwise from upright, with y growing upwards. A finger at (250, 400), left
    // of the head, gives 90, so the strands point right; one at (512, 700), above it, gives 180,
    // so they point down.
    const RowCase cases[] = {
        {{512, 200}, 0.0f},
        {{512, 700}, 180.0f},
        {{250, 400}, 90.0f},
        {{800, 400}, 270.0f},
        {{300, 100}, 22.5f},
        {{170, 230}, 67.5f},
        {{170, 500}, 112.5f},
        {{300, 700}, 157.5f},
        {{780, 650}, 202.5f},
        {{850, 600}, 247.5f},
        {{1000, 200}, 292.5f},
        {{700, 100}, 337.5f},
        {{250, 250}, 45.0f},
        {{250, 560}, 135.0f},
        {{760, 560}, 225.0f},
        {{760, 200}, 315.0f},
        // On the lines between the rows, and the very centre: no row.
        {{512, 384}, std::nullopt},
        {{640, 100}, std::nullopt},
        {{384, 600}, std::nullopt},
    };
    HairCutScene& s = startSalon();
    pick(HairCutScene::BlowDryer);
    for (const RowCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "finger at " << c.finger.x << ", " << c.finger.y);
        // A case without a row is compared with whatever the case before it left: (512, 384)
        // follows (760, 200), so every strand must still stand at 315.
        const std::vector<float> before = rotations();
        play.press(c.finger);
        ASSERT_TRUE(s.isToolSelected(HairCutScene::BlowDryer)) << "the finger landed on something else";
        // The row table applies only while the touch dot misses the head; if the boxes met, the
        // diagonal rule would decide instead.
        ASSERT_FALSE(s.largeTouchDot()->boundingBox().intersectsRect(s.headRegion()->boundingBox()));
        if (c.rotation) {
            EXPECT_EQ(rotations(), std::vector<float>(kHairStrandCount, *c.rotation));
            EXPECT_EQ(s.currentCombAngle()[60], *c.rotation);
            EXPECT_EQ(lock(60).runningActionCount(), 1u);
        } else {
            EXPECT_EQ(rotations(), before);
            EXPECT_EQ(lock(60).runningActionCount(), 0u);
        }
        // The lift ends the animation, so the next case counts actions from zero.
        play.release();
    }
}

// The diagonal rule for a finger at (X, Y) and a strand rooted at (x, y).
std::optional<float> diagonal(snug::Vec2 finger, snug::Vec2 root) {
    // All four comparisons are strict, so a root level with the finger or straight above or below
    // it matches none and yields nullopt. A finger at (523, 459) and a root at (400, 300) reach
    // the third test and give 225, down and to the left, away from the finger.
    if (finger.x < root.x && finger.y < root.y) {
        return 45.0f;
    }
    if (finger.x < root.x && finger.y > root.y) {
        return 135.0f;
    }
    if (finger.x > root.x && finger.y > root.y) {
        return 225.0f;
    }
    if (finger.x > root.x && finger.y < root.y) {
        return 315.0f;
    }
    return std::nullopt;
}

TEST_P(Dryer, OnTheHeadStrandsTurnDiagonallyAwayAndThoseUnderTheNozzleFanOut) {
    HairCutScene& s = startSalon();
    pick(HairCutScene::BlowDryer);
    // From upright, a strand the rule leaves alone shows 0, which differs from all four diagonal
    // angles.
    standAllUp();
    // Shares its x with strand 15's root and its y with strand 23's.
    const snug::Vec2 finger{523, 459};
    // These two guard the choice of finger: if the layout moved, strands 15 and 23 would no longer
    // be the ones the rule skips.
    ASSERT_EQ(root(15).x, finger.x);
    ASSERT_EQ(root(23).y, finger.y);

    // Which strands the nozzle covers once the diagonal rule has turned them, measured on stand-ins.
    const snug::Size nozzle = pictureSize("hide_dot_large.png");
    const snug::Rect nozzleBox{finger.x - nozzle.width / 2, finger.y - nozzle.height / 2, nozzle.width,
                               nozzle.height};
    std::vector<int> fanned;
    for (int i = 0; i < kHairStrandCount; ++i) {
        auto probe = snug::Sprite::create("cat_hair_ipad.png");
        probe->setAnchorPoint({0.5f, 0.0f});
        probe->setPosition(root(i));
        probe->setRotation(diagonal(finger, root(i)).value_or(0.0f));
        if (probe->boundingBox().intersectsRect(nozzleBox)) {
            fanned.push_back(i);
        }
    }
    // With fewer than two covered strands the step between fan angles would go untested.
    ASSERT_GE(fanned.size(), 2u);

    // Taken before the press, since a strand the rule skips must keep its comb angle, which need
    // not be the 0 its sprite was set to.
    const HairFloats combBefore = s.currentCombAngle();
    play.press(finger);
    ASSERT_TRUE(s.largeTouchDot()->boundingBox().intersectsRect(s.headRegion()->boundingBox()));
    float fan = 0;
    for (int i = 0; i < kHairStrandCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const std::optional<float> turned = diagonal(finger, root(i));
        // The fan's angles are not the comb's; a strand the rule leaves keeps both.
        const float comb = turned.value_or(combBefore[at]);
        EXPECT_EQ(s.currentCombAngle()[at], comb) << i;
        EXPECT_EQ(s.previousCombAngle()[at], comb) << i;
        // The fan counts covered strands in index order, whatever their place under the nozzle:
        // the first gets 0, the second 45, the third 90. It overrides the diagonal rotation of the
        // sprite but not the comb angle.
        if (std::find(fanned.begin(), fanned.end(), i) != fanned.end()) {
            EXPECT_EQ(lock(i).rotation(), fan) << "fanned strand " << i;
            fan += 45;
        } else {
            EXPECT_EQ(lock(i).rotation(), turned.value_or(0.0f)) << i;
        }
        // Only a strand the diagonal rule turned is animated.
        EXPECT_EQ(lock(i).runningActionCount(), turned ? 1u : 0u) << i;
    }
    EXPECT_EQ(lock(15).rotation(), 0.0f);
    EXPECT_EQ(lock(23).rotation(), 0.0f);
    EXPECT_EQ(lock(0).rotation(), 225.0f);

    // A move fans in half steps, plays the dryer once and starts no animation.
    play.audio().clearCalls();
    // Moving to the same point keeps the geometry equal, so the covered strands found for the
    // press still hold and only the step changes: 0, 22.5, 45 and so on.
    play.moveTo(finger);
    const auto plays = play.audio().callsOf("playEffect");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].name, "HairDryer.m4a");
    EXPECT_FALSE(plays[0].loop);
    EXPECT_EQ(s.effectInSlot(HairCutScene::DryerSound), plays[0].id);
    std::vector<float> fanAngles;
    for (const int i : fanned) {
        fanAngles.push_back(lock(i).rotation());
    }
    EXPECT_EQ(fanAngles.front(), 0.0f);
    for (std::size_t k = 1; k < fanAngles.size(); ++k) {
        EXPECT_EQ(fanAngles[k] - fanAngles[k - 1], 22.5f) << k;
    }
    // Strand 15 was not animated by the press, so a count of 0 shows that the move started
    // nothing.
    EXPECT_EQ(lock(15).runningActionCount(), 0u);
    play.release();
}

TEST_P(Dryer, DyedAndCurledStrandsBlowInTheirColourAndComeOutStraight) {
    HairCutScene& s = startSalon();
    const snug::Vec2 onStrand0 = root(0) + snug::Vec2(0, 10);
    pick(HairCutScene::Roller);
    // The roller curls strand 0 first and the dye then goes over the curl, which gives the curly
    // picture of colour 4.
    strokeAt(onStrand0);
    pickColour(4);
    strokeAt(onStrand0);
    ASSERT_EQ(lock(0).textureName(), "Character_CurlyHair4_ipad.png");

    play.press(s.toolIcon(HairCutScene::BlowDryer)->position());
    play.frames(1);
    EXPECT_EQ(lock(0).textureName(), "Color4_Blow_Animation1_ipad.png");
    play.wait(0.1);
    EXPECT_EQ(lock(0).textureName(), "Color4_Blow_Animation4_ipad.png");
    play.release();
    // Only the curl is lost: the style returns to 0 while colour 4 stays, on the long and the
    // short strand alike.
    EXPECT_EQ(lock(0).textureName(), "Character_Hair4_ipad.png");
    EXPECT_EQ(stub(0).textureName(), "Short_Hair4_ipad.png");
    EXPECT_EQ(s.workingStyle()[0], 0);
    EXPECT_EQ(s.workingColour()[0], 4);
}

TEST_P(Dryer, EveryDryerTouchEndsHappyAndReloadsNoPicture) {
    startSalon();
    pick(HairCutScene::BlowDryer);
    // Counted after the pick, because that tap is itself a full dryer touch and has already loaded
    // the blowing and happy pictures. A later increase would mean a picture was loaded again
    // during play.
    const std::uint64_t loads = snug::Director::instance().textureCache().loadCount();
    for (int touch = 0; touch < 3; ++touch) {
        play.audio().clearCalls();
        play.press({250, 400});
        play.drag({250, 300}, 5);
        play.frames(3);
        play.release();
        const auto played = effectsPlayed();
        ASSERT_FALSE(played.empty());
        // Only the last sound is compared, since the drag adds dryer sounds before it.
        EXPECT_EQ(played.back(), row().happy.sound) << touch;
    }
    EXPECT_EQ(snug::Director::instance().textureCache().loadCount(), loads);
}

} // namespace
