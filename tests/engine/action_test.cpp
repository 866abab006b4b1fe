/*
 * Tests actions by running them on a node in a live scene and stepping a simulated clock frame by
 * frame. An action's first tick applies time zero, so after n frames it stands at (n - 1)/60 s;
 * the frame counts and positions expected here rest on that. Later tests cover how actions
 * combine, stop, wait outside the running scene and survive a callback that frees their node.
 */
#include "engine/actions.hpp"
#include "engine/layer.hpp"
#include "tests/support/scenario.hpp"

#include <gtest/gtest.h>

namespace snug {
namespace {

// A running scene with one node on it, and a clock of 1/60 s frames.
class ActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto scene = Scene::create();
        node = Node::create();
        scene->addChild(node);
        play.start(scene);
    }
    testing::Scenario play;
    std::shared_ptr<Node> node;
};

TEST_F(ActionTest, FirstTickAppliesTimeZero) {
    node->setPosition(0, 0);
    node->runAction(MoveTo::create(1.0, {60, 0}));
    EXPECT_EQ(node->position().x, 0) << "nothing happens before a tick";
    play.frames(1);
    EXPECT_EQ(node->position().x, 0) << "the first tick applies t = 0";
    play.frames(1);
    // The second tick is at 1/60 s, and at 60 units per second that is 1 unit.
    EXPECT_NEAR(node->position().x, 1.0f, 1e-4f);
}

TEST_F(ActionTest, FinishesAfterItsDurationPlusAtMostOneFrame) {
    node->runAction(MoveTo::create(0.5, {100, 0}));
    play.frames(30); // t = 0 and then 29/60 s
    EXPECT_EQ(node->runningActionCount(), 1u);
    EXPECT_LT(node->position().x, 100);
    // Frame 30 left x near 96.7, which is 100 * 29/30. Frame 31 reaches 30/60 s, the full
    // duration.
    play.frames(1);
    EXPECT_EQ(node->runningActionCount(), 0u);
    EXPECT_FLOAT_EQ(node->position().x, 100);
}

struct TurnCase {
    float from, to, halfway;
};

class RotateToShortestWay : public ActionTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(RotateToShortestWay, TurnsAtMostHalfRound) {
    const TurnCase c = GetParam();
    node->setRotation(c.from);
    node->runAction(RotateTo::create(1.0, c.to));
    play.frames(31); // t = 0.5
    EXPECT_NEAR(node->rotation(), c.halfway, 1e-3f);
}

// From 0 to 270 the short way is -90, so halfway is -45. From 350 to 10 it is +20, and halfway
// reads 360 because the angle is not wrapped. 10 and -350 are the same direction, so the node does
// not turn.
INSTANTIATE_TEST_SUITE_P(Cases, RotateToShortestWay,
                         ::testing::Values(TurnCase{0, 90, 45}, TurnCase{0, 270, -45}, TurnCase{350, 10, 360},
                                           TurnCase{10, -350, 10}, TurnCase{0, -90, -45}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// A relative turn keeps its sign and size, with no shortest way: 30 - 180 = -150.
TEST_F(ActionTest, RotateByAddsToTheCurrentAngle) {
    node->setRotation(30);
    node->runAction(RotateBy::create(0.5, -180));
    play.wait(0.6);
    EXPECT_FLOAT_EQ(node->rotation(), -150);
}

TEST_F(ActionTest, ScaleToUniformAndPerAxis) {
    node->runAction(ScaleTo::create(0.25, 2.0f));
    play.wait(0.3);
    EXPECT_FLOAT_EQ(node->scaleX(), 2);
    EXPECT_FLOAT_EQ(node->scaleY(), 2);
    // Starts from the 2 left by the first action and gives the axes different ends.
    node->runAction(ScaleTo::create(0.25, 1.0f, 0.9f));
    play.wait(0.3);
    EXPECT_FLOAT_EQ(node->scaleX(), 1);
    EXPECT_FLOAT_EQ(node->scaleY(), 0.9f);
}

TEST_F(ActionTest, FadeToReachesItsOpacity) {
    node->runAction(FadeTo::create(0.5, 0));
    play.wait(0.6);
    EXPECT_EQ(node->opacity(), 0);
}

TEST_F(ActionTest, JumpByPeaksHalfwayAndLandsDisplaced) {
    node->setPosition(100, 100);
    node->runAction(JumpBy::create(1.0, {50, 0}, 40, 1));
    play.frames(31); // t = 0.5: top of the hop
    // One hop of height 40 from y = 100 peaks at 140, while x has covered half of its 50.
    EXPECT_NEAR(node->position().y, 140, 1e-3f);
    EXPECT_NEAR(node->position().x, 125, 1e-3f);
    play.wait(0.6);
    EXPECT_EQ(node->position(), (Vec2{150, 100}));
}

// Both jumps start from (0, 0) and set the position from their own start. The first would land on
// (100, 0), but the second is updated after it and writes (0, 0).
TEST_F(ActionTest, TwoJumpsOnOneNodeDoNotAddUpTheLastUpdatedWins) {
    node->setPosition(0, 0);
    node->runAction(JumpBy::create(1.0, {100, 0}, 10, 2));
    node->runAction(JumpBy::create(1.0, {0, 0}, 10, 2));
    play.wait(1.1);
    EXPECT_EQ(node->position(), (Vec2{0, 0})) << "the second jump overwrote the first";
}

TEST_F(ActionTest, SequenceRunsInOrderAndCallsItsCompletion) {
    int calls = 0;
    node->setPosition(0, 0);
    node->runAction(Sequence::create(
        {MoveTo::create(0.5, {10, 0}), MoveTo::create(0.5, {10, 10}), CallFunc::create([&] { ++calls; })}));
    // Just past the end of the first move. The second climbs 20 units per second, so in about 0.02
    // s y stays near 0.4 at most.
    play.wait(0.52);
    EXPECT_FLOAT_EQ(node->position().x, 10);
    EXPECT_LT(node->position().y, 1);
    EXPECT_EQ(calls, 0);
    play.wait(0.6);
    EXPECT_EQ(node->position(), (Vec2{10, 10}));
    EXPECT_EQ(calls, 1);
    play.wait(1);
    EXPECT_EQ(calls, 1) << "a completion runs once";
}

TEST_F(ActionTest, SequenceGivesEveryStepItsEndWhenOneFrameSpansSeveral) {
    node->setPosition(0, 0);
    // The 0.0001 s move lies inside one frame; it must still land before the next step starts from it.
    node->runAction(Sequence::create({MoveTo::create(0.0001, {5, 5}), ScaleTo::create(0.1, 0.0f)}));
    // The second frame is at 1/60 s, far past the end of the 0.0001 s move.
    play.frames(2);
    EXPECT_EQ(node->position(), (Vec2{5, 5}));
}

TEST_F(ActionTest, RepeatForeverRestartsAndKeepsTime) {
    node->setPosition(0, 0);
    node->runAction(RepeatForever::create(
        Sequence::create({MoveTo::create(0.5, {100, 0}), MoveTo::create(0.0001, {0, 0})})));
    play.wait(0.25);
    const float firstRound = node->position().x;
    play.wait(0.5);
    // A round lasts 0.5001 s, so 0.5 s later the node is almost at the same point. The tolerance
    // of 5 leaves room for one frame, about 3.3 units at 200 units per second.
    EXPECT_NEAR(node->position().x, firstRound, 5.0f) << "same point one round later";
    play.wait(30);
    EXPECT_EQ(node->runningActionCount(), 1u);
}

TEST_F(ActionTest, StopAllActionsFreezesTheNode) {
    node->runAction(MoveTo::create(1, {100, 0}));
    node->runAction(RotateBy::create(1, 90));
    play.wait(0.5);
    node->stopAllActions();
    const Vec2 at = node->position();
    play.wait(1);
    EXPECT_EQ(node->position(), at);
    EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(ActionTest, ACompletionMayStopItsOwnNodesActionsAndFreeTheNode) {
    auto victim = Node::create();
    play.scene()->addChild(victim);
    Node* raw = victim.get();
    // The callback captures a plain pointer, because a shared_ptr held by the node's own action
    // would keep the node alive.
    raw->runAction(Sequence::create({DelayTime::create(0.1), CallFunc::create([raw] {
                                         raw->stopAllActions();
                                         raw->removeFromParent();
                                     })}));
    // Drops the test's reference, so removeFromParent can free the node while its own sequence is
    // still being stepped.
    victim.reset();
    play.wait(0.3); // ASan reports any use after free here
    // The child that remains is the fixture's node.
    EXPECT_TRUE(play.scene()->children().size() == 1u);
}

TEST_F(ActionTest, ActionsWaitWhileTheNodeIsNotInTheRunningScene) {
    auto loose = Node::create();
    loose->runAction(MoveTo::create(0.1, {50, 50}));
    // Five times the action's length: it would have finished by now if it were ticked.
    play.wait(0.5);
    EXPECT_EQ(loose->position(), (Vec2{0, 0}));
    play.scene()->addChild(loose);
    play.wait(0.5);
    EXPECT_EQ(loose->position(), (Vec2{50, 50}));
}

TEST_F(ActionTest, PausedDirectorHoldsActions) {
    node->runAction(MoveTo::create(0.5, {100, 0}));
    // Leaves the node at 1/60 s, x near 3.3, so the held position is neither the start nor the
    // end.
    play.frames(2);
    const Vec2 at = node->position();
    play.director().pause();
    play.wait(1);
    EXPECT_EQ(node->position(), at);
    play.director().resume();
    play.wait(1);
    EXPECT_FLOAT_EQ(node->position().x, 100);
}

} // namespace
} // namespace snug
