// Clip-art hats: stamping, picking, dragging, turning and deleting, for both pets.
#include "engine/director.hpp"
#include "tests/game/dressup/dressup_play.hpp"

#include <algorithm>
#include <array>
#include <span>

namespace dressup_test {
namespace {

using C = DressUpCategory;

// Every node under `node`, itself included.
std::size_t countNodes(const snug::Node& node) {
    std::size_t count = 1;
    for (const auto& child : node.children()) {
        count += countNodes(*child);
    }
    return count;
}

class ClipArt : public DressUpPlay, public ::testing::WithParamInterface<PetCase> {
protected:
    void SetUp() override { start(GetParam()); }

    // Touches hat item n of page 1 (the hats are open at build).
    void stamp(int n) { play.tap(kSlot[n]); }
    snug::Sprite* clip(int k) { return scene().clipArts().clipArt(kFirstClipArtTag + k); }
    void expectControls(bool shown) {
        DressUpScene& s = scene();
        EXPECT_EQ(s.clipArts().clipArtPanel->position(), shown ? snug::Vec2(575, 710) : kParked);
        EXPECT_EQ(s.clipArts().clipArtDelete->position(), shown ? kDeleteAt : kParked);
        EXPECT_EQ(s.clipArts().clipArtRotateLeft->position(), shown ? kRotateLeftAt : kParked);
        EXPECT_EQ(s.clipArts().clipArtRotateRight->position(), shown ? kRotateRightAt : kParked);
    }
    bool isDog() const { return GetParam().pet == Pet::Dog; }
    std::string hatPicture(int n) const {
        return std::string(isDog() ? "dog_hairband" : "hairband") + std::to_string(n) + "_character_ipad.png";
    }
};

TEST_P(ClipArt, AHatItemStampsANewClipArtOverThePet) {
    stamp(3);
    DressUpScene& s = scene();
    ASSERT_EQ(s.clipArts().clipArtCount, 1);
    snug::Sprite* hat = clip(0);
    ASSERT_NE(hat, nullptr);
    EXPECT_EQ(hat, s.clipArts().lastClipArt);
    EXPECT_EQ(hat->textureName(), hatPicture(3));
    EXPECT_EQ(hat->position(), kStampAt);
    EXPECT_EQ(s.clipArts().draggedTag, 0);
    EXPECT_EQ(s.clipArts().selectedTag, 0);
    expectControls(true);
    // Drawn over the pet and its outfit, and (for the cat only) under the category column.
    const auto order = s.childrenInDrawOrder();
    const auto at = [&](const snug::Node* node) {
        return std::find(order.begin(), order.end(), node) - order.begin();
    };
    EXPECT_GT(at(hat), at(s.wardrobe().shoesSprite));
    EXPECT_EQ(at(hat) > at(s.panel().categoryMenu), isDog());
}

TEST_P(ClipArt, TheSameHatStampedTwiceIsPickedNewestFirst) {
    stamp(1);
    stamp(1);
    ASSERT_EQ(scene().clipArts().clipArtCount, 2);
    EXPECT_EQ(clip(0)->position(), clip(1)->position());
    play.press(kStampAt);
    EXPECT_EQ(scene().clipArts().selectedTag, kFirstClipArtTag + 1);
    EXPECT_EQ(scene().clipArts().draggedTag, kFirstClipArtTag + 1);
    play.drag({300, 250});
    play.release();
    EXPECT_EQ(clip(1)->position(), snug::Vec2(300, 250));
    EXPECT_EQ(clip(0)->position(), kStampAt) << "the older hat stays where it was";
    EXPECT_EQ(scene().clipArts().draggedTag, 0);
    EXPECT_EQ(scene().clipArts().selectedTag, kFirstClipArtTag + 1)
        << "the hat stays selected for the controls";

    // Now the older one is alone under the finger.
    play.tap(kStampAt);
    EXPECT_EQ(scene().clipArts().selectedTag, kFirstClipArtTag);
}

TEST_P(ClipArt, HatItemZeroClearsEveryClipArtAndTagsKeepCounting) {
    stamp(1);
    stamp(4);
    play.tap(kStampAt);
    ASSERT_NE(scene().clipArts().selectedTag, 0);
    stamp(0);
    DressUpScene& s = scene();
    EXPECT_EQ(clip(0), nullptr) << "a cleared hat leaves the layer";
    EXPECT_EQ(clip(1), nullptr);
    EXPECT_EQ(s.clipArts().lastClipArt, nullptr);
    EXPECT_EQ(s.clipArts().draggedTag, 0);
    EXPECT_EQ(s.clipArts().selectedTag, 0);
    EXPECT_EQ(s.clipArts().clipArtCount, 2);
    expectControls(true);

    stamp(2);
    EXPECT_EQ(s.clipArts().clipArtCount, 3);
    ASSERT_NE(clip(2), nullptr);
    EXPECT_EQ(clip(2)->position(), kStampAt);
    EXPECT_EQ(clip(2)->textureName(), hatPicture(2));
    EXPECT_EQ(s.clipArts().lastClipArt, clip(2));
    play.tap(kStampAt);
    EXPECT_EQ(s.clipArts().selectedTag, kFirstClipArtTag + 2) << "parked hats are never hit";
}

TEST_P(ClipArt, HatsOfLaterPagesStampTheirOwnNumber) {
    pageDown(3);
    play.tap(kSlot[4]);
    ASSERT_EQ(scene().clipArts().clipArtCount, 1);
    EXPECT_EQ(clip(0)->textureName(), hatPicture(19));
}

TEST_P(ClipArt, RotationContinuesWhileTheControlIsHeld) {
    stamp(4);
    play.tap(kStampAt);
    snug::Sprite* hat = clip(0);

    play.press(kRotateLeftAt);
    play.frames(1);
    // The angle after the first frame serves as the base, so the next ten frames must add exactly
    // 10 x 5 = 50 degrees.
    const float afterOne = hat->rotation();
    EXPECT_GT(afterOne, 0.0f);
    play.frames(10);
    EXPECT_FLOAT_EQ(hat->rotation(), afterOne + 50.0f) << "5 degrees clockwise every frame";
    play.release();
    play.frames(10);
    EXPECT_FLOAT_EQ(hat->rotation(), afterOne + 50.0f) << "stops when the finger lifts";

    play.press(kRotateRightAt);
    play.frames(20);
    play.release();
    // Twenty frames at 5 degrees take back 100, which leaves the hat 50 degrees short of the base.
    EXPECT_FLOAT_EQ(hat->rotation(), afterOne + 50.0f - 100.0f) << "the other control turns it back";
    play.frames(5);
    EXPECT_FLOAT_EQ(hat->rotation(), afterOne - 50.0f);
}

TEST_P(ClipArt, TurningIsUnboundedAndTurnsNothingWithoutASelection) {
    stamp(4);
    play.press(kRotateLeftAt);
    play.frames(10);
    play.release();
    EXPECT_FLOAT_EQ(clip(0)->rotation(), 0.0f) << "a new hat is not selected";

    play.tap(kStampAt);
    play.press(kRotateLeftAt);
    // A hundred frames at 5 degrees make about 500, so an angle wrapped at a full turn would fail
    // the check below.
    play.frames(100);
    play.release();
    EXPECT_GT(clip(0)->rotation(), 360.0f);
}

TEST_P(ClipArt, DeleteRemovesTheSelectedHatAndParksTheControls) {
    stamp(1);
    stamp(2);
    play.tap(kStampAt);
    play.tap(kDeleteAt);
    DressUpScene& s = scene();
    EXPECT_EQ(clip(1), nullptr) << "a deleted hat leaves the layer";
    EXPECT_EQ(s.clipArts().lastClipArt, nullptr);
    EXPECT_EQ(clip(0)->position(), kStampAt);
    EXPECT_EQ(s.clipArts().selectedTag, 0);
    expectControls(false);
    EXPECT_EQ(s.clipArts().clipArtCount, 2);
}

TEST_P(ClipArt, DeleteWithNothingSelectedOnlyParksTheControls) {
    stamp(1);
    play.tap(kDeleteAt);
    expectControls(false);
    EXPECT_EQ(clip(0)->position(), kStampAt);
    // "Nothing selected" is tag 0, which hat panel item 0 also carries: it must stay in its slot.
    EXPECT_EQ(scene().category(DressUpCategory::Hat).items[0]->position(), kSlot[0]);
}

TEST_P(ClipArt, AHatDeletedUnderTheFingerDoesNotFollowIt) {
    stamp(1);
    play.press(kStampAt);
    play.drag(kDeleteAt);
    play.release();
    ASSERT_EQ(clip(0)->position(), kDeleteAt);
    // This touch picks the hat lying on the bin and deletes it.
    play.press(kDeleteAt);
    play.drag({400, 300});
    play.release();
    EXPECT_EQ(clip(0), nullptr);
    EXPECT_EQ(scene().clipArts().draggedTag, 0);
}

// A child who stamps and deletes hats all afternoon: the scene must not grow with every hat.
TEST_P(ClipArt, StampAndDeleteCyclesLeaveTheSceneItsSize) {
    const auto nodes = [&] { return countNodes(scene()); };
    stamp(1);
    play.tap(kStampAt);
    play.tap(kDeleteAt);
    stamp(2);
    stamp(0);
    const std::size_t settled = nodes();
    for (int cycle = 0; cycle < 200; ++cycle) {
        stamp(1 + cycle % 4);
        play.tap(kStampAt);
        play.tap(kDeleteAt);
        stamp(3);
        stamp(0);
    }
    EXPECT_EQ(nodes(), settled);
    EXPECT_EQ(scene().clipArts().clipArtCount, 402);
    stamp(4);
    ASSERT_NE(clip(402), nullptr) << "the next hat gets the next tag";
    EXPECT_EQ(clip(402)->position(), kStampAt);
    play.tap(kStampAt);
    EXPECT_EQ(scene().clipArts().selectedTag, kFirstClipArtTag + 402);
}

TEST_P(ClipArt, DraggingLogsEveryMoveAndEndsWithTheTouch) {
    stamp(1);
    play.press(kStampAt);
    // Both numbers are exact in binary, so the six decimals in the log line hold no rounding.
    play.moveTo({300.5f, 200.25f});
    EXPECT_TRUE(play.log().contains("Moved --->  X : 300.500000  Y : 200.250000"));
    EXPECT_EQ(clip(0)->position(), snug::Vec2(300.5f, 200.25f));
    play.release();
    // Without a press before it, this move belongs to no touch and must leave the hat alone.
    play.moveTo({100, 100});
    EXPECT_EQ(clip(0)->position(), snug::Vec2(300.5f, 200.25f));
}

TEST_P(ClipArt, AHatDraggedOntoThePanelIsPickedThereWithTheItemUnderIt) {
    stamp(1);
    play.press(kStampAt);
    play.drag(kSlot[2]);
    play.release();
    openCategory(C::Sunglass);
    play.press(kSlot[2]);
    EXPECT_EQ(scene().clipArts().draggedTag, kFirstClipArtTag);
    EXPECT_EQ(petState(GetParam().pet).wardrobe.sunglass, 2);
    play.drag({600, 300});
    play.release();
    EXPECT_EQ(clip(0)->position(), snug::Vec2(600, 300));
}

// Two children at once: the drag belongs to the finger that picked the hat. Fingers that land on
// another hat or on a hat item meanwhile neither pick, stamp nor move anything, even when they move
// in one event with the dragging finger.
TEST_P(ClipArt, ASecondFingerDuringADragLeavesEveryHatAsOneFingerAlone) {
    stamp(1);
    play.press(kStampAt);
    play.drag({300, 250});
    play.release();
    stamp(2);
    ASSERT_EQ(scene().clipArts().clipArtCount, 2);

    play.press(kStampAt);
    play.drag({500, 300}, 4);
    play.press({300, 250}, 1);
    auto& director = snug::Director::instance();
    const std::array<snug::TouchPoint, 2> both{
        {{0, director.convertToView({550, 320})}, {1, director.convertToView({200, 150})}}};
    director.touchesMoved(std::span<const snug::TouchPoint>(both));
    play.moveTo({250, 100}, 1);
    play.release(1);
    play.press(kSlot[3], 2);
    play.release(2);
    play.drag({600, 300}, 4);
    play.release();

    EXPECT_EQ(scene().clipArts().clipArtCount, 2) << "no hat stamped by the other fingers";
    EXPECT_EQ(clip(0)->position(), snug::Vec2(300, 250));
    EXPECT_EQ(clip(1)->position(), snug::Vec2(600, 300));
    EXPECT_EQ(scene().clipArts().selectedTag, kFirstClipArtTag + 1);
    EXPECT_EQ(scene().clipArts().draggedTag, 0);

    // Once the first finger is up, the next one picks and drags again.
    play.press({300, 250}, 1);
    play.drag({320, 260}, 2, 1);
    play.release(1);
    EXPECT_EQ(clip(0)->position(), snug::Vec2(320, 260));
}

// A hand resting on the screen holds no hat, so it keeps no other finger out: the panel still
// stamps, and a hat is still picked and dragged, while it stays down. A finger holding a rotate
// control turns the hat and keeps the others out until it lifts.
TEST_P(ClipArt, AFingerThatHoldsNoHatKeepsNoOtherFingerOut) {
    play.press(kEmptySpace, 3);
    play.press(kSlot[1], 1);
    play.release(1);
    ASSERT_EQ(scene().clipArts().clipArtCount, 1) << "the panel stamps under a resting hand";
    play.press(kStampAt, 2);
    play.drag({400, 300}, 4, 2);
    play.release(2);
    EXPECT_EQ(clip(0)->position(), snug::Vec2(400, 300)) << "a hat is dragged under a resting hand";

    play.press(kRotateLeftAt, 1);
    play.frames(2);
    play.press(kSlot[2], 2);
    play.release(2);
    EXPECT_EQ(scene().clipArts().clipArtCount, 1) << "no stamp while a finger turns the hat";
    play.release(1);
    play.release(3);
    play.tap(kSlot[2]);
    EXPECT_EQ(scene().clipArts().clipArtCount, 2);
}

TEST_P(ClipArt, AnEmptyTouchWithTheHatsOpenRingsAndOnlyTheDogShowsTheControls) {
    play.tap(kEmptySpace);
    EXPECT_EQ(buttonSounds(), 1u);
    // The touch rings for both pets, but only with the dog does it bring the controls in from
    // their parking place.
    expectControls(isDog());
}

TEST_P(ClipArt, OnlyTheDogsHatButtonBringsUpTheControls) {
    // The hats are open at build, so another category is opened first to make the hat button a
    // real change.
    openCategory(C::Sunglass);
    openCategory(C::Hat);
    expectControls(isDog());
}

TEST_P(ClipArt, ANewSceneStartsWithoutClipArts) {
    stamp(1);
    play.director().replaceScene(dressUpScene(GetParam().pet));
    play.frames(1);
    EXPECT_EQ(scene().clipArts().clipArtCount, 0);
    EXPECT_EQ(scene().getChildByTag(kFirstClipArtTag), nullptr);
    EXPECT_EQ(scene().clipArts().clipArt(kFirstClipArtTag), nullptr);
}

// Runs each test once per pet; isDog separates the expectations where the two differ.
INSTANTIATE_TEST_SUITE_P(DressUp, ClipArt, ::testing::Values(kDog, kCat), petCaseName);

} // namespace
} // namespace dressup_test
