/*
 * Plays simulated fingers against a running scene and checks whether each touch presses a menu
 * item or falls through to the layer that holds the menu. The fixture builds a TouchLog layer with
 * one 100 by 60 button; tests send presses, drags and releases through play, then compare the
 * fired count with what the layer recorded. A finger that lands on an item stays with the menu
 * until it ends, wherever it wanders, and the layer hears nothing of it. Points given to play are
 * in world space with y up, while those handed straight to the director must first go through
 * convertToView.
 */
#include "engine/asset_path.hpp"
#include "engine/layer.hpp"
#include "engine/menu.hpp"
#include "engine/sprite.hpp"
#include "tests/support/png_fixture.hpp"
#include "tests/support/scenario.hpp"

#include <gtest/gtest.h>

namespace snug {
namespace {

// A layer that records what reaches its own handlers.
class TouchLog : public Layer {
public:
    // Each entry is one event and its value the number of fingers in that event's set, so a test
    // can tell two events of one finger from one event of two.
    void onTouchesBegan(const TouchSet& t) override { began.push_back(t.size()); }
    void onTouchesMoved(const TouchSet& t) override { moved.push_back(t.size()); }
    void onTouchesEnded(const TouchSet& t) override { ended.push_back(t.size()); }
    void onTouchesCancelled(const TouchSet& t) override { cancelled.push_back(t.size()); }
    void onBackKey() override { ++backKeys; }
    std::vector<std::size_t> began, moved, ended, cancelled;
    int backKeys = 0;
};

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The asset root has to be set before the item is created, since the item names its
        // pictures without a folder.
        setAssetRoot(pictures.path());
        pictures.solid("button.png", 100, 60, {255, 0, 0, 255});
        pictures.solid("button_down.png", 100, 60, {0, 255, 0, 255});
        auto scene = Scene::create();
        auto l = std::make_shared<TouchLog>();
        layer = l.get();
        layer->setTouchEnabled(true);
        layer->setBackKeyEnabled(true);
        auto button = MenuItemImage::create("button.png", "button_down.png", [this](Node*) { ++fired; });
        item = button.get();
        // The menu's origin is the centre of the 1024 by 768 window, so the item's centre lands at
        // 512 + 100 and 384 - 100.
        button->setPosition(100, -100); // shown at (612, 284)
        layer->addChild(Menu::create({button}));
        scene->addChild(l);
        play.start(scene);
    }

    testing::PictureFolder pictures;
    testing::Scenario play;
    // Neither pointer owns anything: the scene holds the layer, the layer its menu and the menu
    // its item. Don't use them once a test has replaced the scene.
    TouchLog* layer = nullptr;
    MenuItemImage* item = nullptr;
    int fired = 0;
};

TEST_F(MenuTest, ItemSitsAtAnOffsetFromTheWindowCentre) {
    const Rect box = item->boundingBox();
    // The item is anchored at its centre, so its box starts half a size away from its position:
    // 100 - 50 and -100 - 30.
    EXPECT_EQ(box, (Rect{50, -130, 100, 60})) << "in the menu's space";
    EXPECT_EQ(item->convertToWorldSpace({50, 30}), (Vec2{612, 284}));
}

TEST_F(MenuTest, ATouchThatBeginsOnAnItemBelongsToTheMenuForItsWholeLife) {
    play.press({612, 284});
    EXPECT_TRUE(item->isSelected()) << "the selected picture shows while held";
    EXPECT_TRUE(item->selectedImage()->isVisible());
    EXPECT_FALSE(item->normalImage()->isVisible());
    // Still inside the item, which spans 562 to 662 across and 254 to 314 up, so the release
    // counts as a press.
    play.drag({620, 290});
    play.release();
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(layer->began.empty() && layer->moved.empty() && layer->ended.empty())
        << "nothing of a claimed touch reaches the layer";
}

TEST_F(MenuTest, EndingOutsideTheItemDoesNotFire) {
    play.press({612, 284});
    play.drag({900, 700});
    // Leaving the item drops the selected look at once, before the finger lifts.
    EXPECT_FALSE(item->isSelected());
    play.release();
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(layer->ended.empty()) << "still the menu's touch";
}

TEST_F(MenuTest, ATouchBeginningElsewhereGoesToTheLayerEvenIfItEndsOnTheItem) {
    play.press({100, 100});
    // The drag is split into three steps, which the layer must hear as three separate moves.
    play.drag({612, 284}, 3);
    play.release();
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(layer->began, (std::vector<std::size_t>{1}));
    EXPECT_EQ(layer->moved.size(), 3u);
    EXPECT_EQ(layer->ended, (std::vector<std::size_t>{1}));
}

TEST_F(MenuTest, EdgesOfAnItemCount) {
    play.tap({562, 254}); // bottom-left corner
    play.tap({662, 314}); // top-right corner
    EXPECT_EQ(fired, 2);
    // Half a unit past the right edge at 562 + 100 = 662 is already a miss.
    play.tap({662.5f, 314});
    EXPECT_EQ(fired, 2);
}

TEST_F(MenuTest, HiddenOrParkedItemsAreNotHit) {
    item->setVisible(false);
    play.tap({612, 284});
    EXPECT_EQ(fired, 0);
    item->setVisible(true);
    item->setPosition(10000, 10000);
    play.tap({612, 284});
    EXPECT_EQ(fired, 0);
    // One begin for each missed tap: with no item under the finger, the touch goes to the layer.
    EXPECT_EQ(layer->began.size(), 2u);
}

TEST_F(MenuTest, HitTestFollowsASqueezedLayer) {
    layer->setAnchorPoint({0.5f, 1.0f});
    layer->setScaleY(0.5f); // the item is drawn at y = 768 - (768 - 284) / 2 = 526
    // The squeezed item spans y 511 to 541, so a tap at 284 falls below it.
    play.tap({612, 284});
    EXPECT_EQ(fired, 0) << "the unsqueezed place is empty now";
    play.tap({612, 526});
    EXPECT_EQ(fired, 1);
}

// A layer squeezed to no height draws its items nowhere, so no point may press them: not where the
// item sat unsqueezed, not on the top edge the layer shrank toward, not in the item's own corner.
TEST_F(MenuTest, AnItemSqueezedFlatIsHitNowhere) {
    struct Case {
        const char* name;
        float scaleX, scaleY;
    };
    const Case cases[] = {{"no height", 1, 0}, {"no width", 0, 1}, {"nothing at all", 0, 0}};
    // The point (50, 30) is the item's centre in its own space and (0, 0) its corner. Both would
    // hit if a transform that can't be inverted were taken as the identity or as all zeros.
    const Vec2 taps[] = {{612, 284}, {612, 768}, {50, 30}, {0, 0}, {562, 254}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layer->setAnchorPoint({0.5f, 1.0f});
        layer->setScaleX(c.scaleX);
        layer->setScaleY(c.scaleY);
        // The log keeps growing over the cases, so each case counts from where it began.
        const std::size_t began = layer->began.size();
        for (const Vec2 at : taps) {
            play.tap(at);
        }
        EXPECT_EQ(fired, 0);
        EXPECT_EQ(layer->began.size(), began + std::size(taps)) << "every tap is the layer's";
    }
    // Sets both axes, which matters because the last case left both at zero.
    layer->setScale(1);
    play.tap({612, 284});
    EXPECT_EQ(fired, 1) << "back to full size, the item answers again";
}

TEST_F(MenuTest, SetNormalImageKeepsTheSelectedPicture) {
    pictures.solid("other.png", 40, 40, {0, 0, 255, 255});
    item->setNormalImage("other.png");
    EXPECT_EQ(item->normalImage()->textureName(), "other.png");
    EXPECT_EQ(item->selectedImage()->textureName(), "button_down.png");
    // The new picture is 40 by 40, but the touch area stays at the size the item was created with.
    EXPECT_EQ(item->contentSize(), (Size{100, 60})) << "the item keeps its size";
}

TEST_F(MenuTest, TouchesArriveAsSetsOfTheUnclaimedFingers) {
    // One event carries both fingers: the first lands on empty space and the second on the button.
    // The menu takes the second out, so the layer gets a set of one.
    const TouchPoint two[] = {{1, play.director().convertToView({100, 100})},
                              {2, play.director().convertToView({612, 284})}};
    play.director().touchesBegan(two);
    EXPECT_EQ(layer->began, (std::vector<std::size_t>{1})) << "the finger on the button is the menu's";
    play.director().touchesCancelled(two);
    EXPECT_EQ(layer->cancelled, (std::vector<std::size_t>{1}));
    EXPECT_EQ(fired, 0) << "a cancelled touch never fires";
    // Cancelling has to forget both fingers, the claimed one as well as the layer's.
    EXPECT_EQ(play.director().touchDispatcher().activeTouchCount(), 0u);
}

// The menu tracks one item at a time, but a finger that lands on an item while another is held is
// still the menu's: nothing of it reaches the layer, and it neither fires nor disturbs the held item.
TEST_F(MenuTest, ASecondFingerOnAnItemIsTheMenusWhileAnotherItemIsHeld) {
    int otherFired = 0;
    auto other = MenuItemImage::create("button.png", "button_down.png", [&](Node*) { ++otherFired; });
    other->setPosition(-100, -100); // shown at (412, 284)
    item->parent()->addChild(other);
    struct Case {
        const char* name;
        Vec2 second;
    };
    // The point (600, 280) lies within the held item's box, so the second case puts two fingers on
    // the same item.
    const Case cases[] = {{"on the other item", {412, 284}}, {"on the held item", {600, 280}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fired = otherFired = 0;
        play.press({612, 284}, 0);
        play.press(c.second, 1);
        EXPECT_FALSE(other->isSelected()) << "one item is tracked";
        // The last argument is the finger and the one before it the number of steps. Taking finger
        // 1 far off the items would deselect the held one if the menu mixed up the two fingers.
        play.drag({100, 100}, 3, 1);
        EXPECT_TRUE(item->isSelected()) << "the second finger's moves leave the held item alone";
        // Back onto an item before lifting, so that the release would fire if the menu tracked
        // this finger too.
        play.drag(c.second, 3, 1);
        play.release(c.second, 1);
        EXPECT_EQ(otherFired, 0);
        EXPECT_EQ(fired, 0);
        EXPECT_TRUE(item->isSelected());
        play.release({612, 284}, 0);
        EXPECT_EQ(fired, 1) << "the first finger's item fires when it lifts";
        EXPECT_TRUE(layer->began.empty() && layer->moved.empty() && layer->ended.empty())
            << "the layer heard nothing of either finger";
    }
    play.tap({412, 284});
    EXPECT_EQ(otherFired, 1) << "with nothing held, the other item answers";
}

TEST_F(MenuTest, AFingerThatBeginsAgainEndsItsOldTouchAsCancelled) {
    // The host lost the end of finger 4: the layer hears the old touch cancelled, then the new begin.
    play.press({100, 100}, 4);
    // A second begin without an end between them; a finger number can stand for only one live
    // touch.
    play.press({200, 200}, 4);
    EXPECT_EQ(layer->cancelled, (std::vector<std::size_t>{1}));
    EXPECT_EQ(layer->began, (std::vector<std::size_t>{1, 1}));
    // The same on the button: the menu lets go, and answers the next tap.
    play.release({200, 200}, 4);
    play.press({612, 284}, 5);
    // Finger 5 starts on the button and then begins again on empty space. The old touch must end
    // without firing, and the new one is the layer's, so only the last tap adds to the count.
    play.press({100, 100}, 5);
    play.release({100, 100}, 5);
    EXPECT_FALSE(item->isSelected());
    play.tap({612, 284});
    EXPECT_EQ(fired, 1);
}

TEST_F(MenuTest, OneFingerNamedTwiceInOneEventReachesTheLayerOnce) {
    // The second entry replaces the first before the set is delivered, so the layer gets one
    // finger in one begin and has no earlier touch to be told about.
    const TouchPoint twice[] = {{7, play.director().convertToView({100, 100})},
                                {7, play.director().convertToView({300, 200})}};
    play.director().touchesBegan(twice); // ASan: no touch is freed while the layer holds it
    EXPECT_EQ(layer->began, (std::vector<std::size_t>{1}));
    EXPECT_TRUE(layer->cancelled.empty()) << "the layer never saw the first";
    EXPECT_EQ(play.director().touchDispatcher().activeTouchCount(), 1u);
}

TEST_F(MenuTest, MovesAndEndsOfUnknownFingersAreIgnored) {
    // Finger 3 was never pressed, so there is no touch for these events to belong to.
    play.moveTo({10, 10}, 3);
    play.release({10, 10}, 3);
    EXPECT_TRUE(layer->moved.empty());
    EXPECT_TRUE(layer->ended.empty());
}

TEST_F(MenuTest, BackKeyReachesTheLayer) {
    play.back();
    play.back();
    EXPECT_EQ(layer->backKeys, 2);
}

TEST_F(MenuTest, AButtonThatReplacesTheSceneFinishesSafely) {
    // The callback replaces the scene that owns the item being pressed. The sender must stay valid
    // until the callback returns, so the old scene can't be destroyed inside replaceScene.
    item->setCallback([this](Node* sender) {
        Director::instance().replaceScene(Scene::create());
        sender->setScale(1.5f); // the old scene is still alive here
        ++fired;
    });
    play.tap({612, 284});
    EXPECT_EQ(fired, 1);
    // The new scene is empty, so finding no TouchLog shows that the replacement did take effect by
    // the end of the tap.
    EXPECT_EQ(play.layer<TouchLog>(), nullptr);
}

} // namespace
} // namespace snug
