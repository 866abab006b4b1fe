/*
 * Checks when timed callbacks run, when scenes are swapped, how window points map to design units,
 * and how notifications are delivered. The tests advance a scenario by whole frames, so expected
 * call counts follow from the frame count. Several cases change the very structure being walked: a
 * callback frees its own node, replaces its own scene, or removes an observer that is still
 * waiting for its turn. A replaced scene stays alive until the next frame, which is what lets such
 * a callback finish.
 */
#include "engine/actions.hpp"
#include "engine/layer.hpp"
#include "engine/notification_center.hpp"
#include "tests/support/scenario.hpp"

#include <gtest/gtest.h>

namespace snug {
namespace {

TEST(Scheduler, EveryFrameAndAtAnInterval) {
    testing::Scenario play;
    auto scene = Scene::create();
    int frames = 0, seconds = 0;
    // An interval of 0 means once per frame: one frame from start plus the 119 below gives 120
    // calls. At 1/60 s each that is two seconds, hence two calls of the other timer.
    scene->schedule([&](float) { ++frames; }, 0, "frame");
    scene->schedule([&](float) { ++seconds; }, 1.0f, "second");
    play.start(scene); // one frame
    play.frames(119);
    EXPECT_EQ(frames, 120);
    EXPECT_EQ(seconds, 2) << "an interval of 1 s fires at 1 s and 2 s of 1/60 s frames";
}

TEST(Scheduler, StopsWhenItsNodeIsRemoved) {
    testing::Scenario play;
    auto scene = Scene::create();
    auto child = Node::create();
    int calls = 0;
    child->schedule([&](float) { ++calls; }, 0, "tick");
    scene->addChild(child);
    play.start(scene);
    ASSERT_EQ(calls, 1);
    // The test still holds child, so the timer has to stop because the node left the scene, not
    // because it was destroyed.
    scene->removeChild(child.get());
    play.frames(5);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(child->isScheduled("tick"));
}

TEST(Scheduler, ACallbackMayUnscheduleAndFreeItsOwnNode) {
    testing::Scenario play;
    auto scene = Scene::create();
    int calls = 0;
    {
        auto child = Node::create();
        // The callback captures a raw pointer because a shared one would keep the node alive from
        // inside its own callback, and the last reference would never go away.
        Node* raw = child.get();
        child->schedule(
            [&calls, raw](float) {
                ++calls;
                raw->removeFromParent(); // the last reference goes here
            },
            0, "once");
        scene->addChild(child);
    }
    // The single call happens in the frame that start runs. The three frames after it would raise
    // the count, or touch a freed node, if the timer outlived its owner.
    play.start(scene);
    play.frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(scene->children().empty());
}

// A layer that replaces its own scene from its own callbacks, as every menu button of the game does.
class SelfReplacingLayer : public Layer {
public:
    // Counts constructions through a pointer to the test's own counter, so the total survives the
    // layers themselves.
    explicit SelfReplacingLayer(int* builds) : m_builds(builds) { ++*m_builds; }
    static std::shared_ptr<Scene> scene(int* builds) {
        auto scene = Scene::create();
        scene->addChild(std::make_shared<SelfReplacingLayer>(builds));
        return scene;
    }
    void replaceFromHere() {
        // Builds the replacement at once, which raises the build count now, while the swap itself
        // waits for the next frame.
        Director::instance().replaceScene(scene(m_builds));
        // Still on the old scene: its members must be usable for the rest of the callback.
        m_touchedAfterReplace = true;
        setPosition(1, 1);
    }
    bool m_touchedAfterReplace = false;

private:
    int* m_builds;
};

TEST(Director, ReplacingTheSceneFromItsOwnCallbackIsSafe) {
    testing::Scenario play;
    int builds = 0;
    play.start(SelfReplacingLayer::scene(&builds));
    // A weak pointer, so that the test does not itself keep the old scene alive past the swap.
    std::weak_ptr<Scene> first = std::static_pointer_cast<Scene>(play.scene()->shared_from_this());
    auto* layer = play.layer<SelfReplacingLayer>();
    layer->schedule([layer](float) { layer->replaceFromHere(); }, 0, "replace");
    play.frames(1);
    EXPECT_FALSE(first.expired()) << "the swap waits for the next frame";
    // Has to be read before the next frame, because layer points into the old scene and dangles
    // after the swap.
    EXPECT_TRUE(layer->m_touchedAfterReplace);
    play.frames(1);
    EXPECT_TRUE(first.expired()) << "the old scene is released at the swap";
    // One build for the first scene and one for its replacement. A third would mean that the old
    // layer's callback ran again before the swap.
    EXPECT_EQ(builds, 2);
}

TEST(Director, SwapReleasesEveryNodeOfTheOldScene) {
    testing::Scenario play;
    // Taken before the scene exists, so the later count compares against a state without it.
    const std::size_t before = Node::liveCount();
    {
        auto scene = Scene::create();
        for (int i = 0; i < 10; ++i) {
            auto n = Node::create();
            // These actions never finish by themselves, so the action total can reach zero only if
            // the swap drops them along with their nodes.
            n->runAction(RepeatForever::create(RotateBy::create(1, 90)));
            scene->addChild(n);
        }
        play.start(scene);
    }
    play.director().replaceScene(Scene::create());
    play.frames(1);
    // The one extra node is the empty replacement scene.
    EXPECT_EQ(Node::liveCount(), before + 1);
    EXPECT_EQ(play.director().actionManager().totalCount(), 0u);
}

TEST(Director, ExactFitMapsWindowPixelsToDesignUnits) {
    testing::Scenario play;
    play.director().setFrameSize(2048, 384); // wide and short: each axis stretched on its own
    EXPECT_EQ(play.director().winSize(), (Size{1024, 768}));
    EXPECT_EQ(play.director().convertToGL({0, 0}), (Vec2{0, 768}));
    EXPECT_EQ(play.director().convertToGL({2048, 384}), (Vec2{1024, 0}));
    // The x axis is scaled by 1024/2048 and the y axis by 768/384, and y is flipped because the
    // window counts down from the top: 1024 becomes 512, and 96 becomes 192, then 768 - 192 = 576.
    EXPECT_EQ(play.director().convertToGL({1024, 96}), (Vec2{512, 576}));
    EXPECT_EQ(play.director().convertToView({512, 576}), (Vec2{1024, 96}));
}

TEST(Director, AnimationStopAndStartAreTheHostsToHonour) {
    testing::Scenario play;
    EXPECT_TRUE(play.director().isAnimating());
    play.director().stopAnimation();
    EXPECT_FALSE(play.director().isAnimating());
    play.director().startAnimation();
    EXPECT_TRUE(play.director().isAnimating());
}

TEST(NotificationCenter, PostsToObserversAndSurvivesRemovalDuringPost) {
    NotificationCenter center;
    int a = 0, b = 0;
    // Their values are unused: the addresses serve as the observers' identities.
    int owner1 = 0, owner2 = 0;
    center.addObserver(&owner1, "event", [&](void*) {
        ++a;
        // Runs while the post is still going through its observers. Owner1 registered first and is
        // called first, so owner2 has to be skipped although it was registered when the post
        // began.
        center.removeAllObservers(&owner2);
    });
    center.addObserver(&owner2, "event", [&](void*) { ++b; });
    center.addObserver(&owner2, "other", [&](void*) { ++b; });
    center.post("event");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0) << "removed before its turn";
    // Removal by owner covers each name that owner2 registered for, so the second event finds
    // nobody either.
    center.post("other");
    EXPECT_EQ(b, 0);
    EXPECT_EQ(center.observerCount("event"), 1u);
}

} // namespace
} // namespace snug
