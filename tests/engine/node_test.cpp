/*
 * Checks the geometry and ownership of the node tree. The geometry tests place nodes by position,
 * anchor, scale and rotation, then compare boxes and converted points, including transforms that
 * have no inverse and so yield an empty optional. The tree tests cover the order in which children
 * draw, how a parent keeps them alive and what happens when a child is offered a second parent.
 * Tests that create nodes set up an EngineFixture first, so it is destroyed after them.
 */
#include "engine/layer.hpp"
#include "engine/node.hpp"
#include "tests/support/fake_services.hpp"

#include <gtest/gtest.h>
#include <optional>

namespace snug {
namespace {

// Rotation goes through sines and cosines, so results are compared within a small tolerance rather
// than exactly.
constexpr float kEps = 1e-3f;

void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.minX(), x, kEps);
    EXPECT_NEAR(r.minY(), y, kEps);
    EXPECT_NEAR(r.size.width, w, kEps);
    EXPECT_NEAR(r.size.height, h, kEps);
}

// One setting of a 100 by 50 node at (200, 300), with the box expected in its parent's space.
struct BoxCase {
    const char* name;
    Vec2 anchor;
    float scaleX, scaleY, rotation;
    Rect expected;
};

class BoundingBox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(BoundingBox, FollowsAnchorScaleAndRotation) {
    testing::EngineFixture engine;
    const BoxCase& c = GetParam();
    auto node = Node::create();
    node->setContentSize({100, 50});
    node->setPosition(200, 300);
    node->setAnchorPoint(c.anchor);
    node->setScaleX(c.scaleX);
    node->setScaleY(c.scaleY);
    node->setRotation(c.rotation);
    expectRect(node->boundingBox(), c.expected.minX(), c.expected.minY(), c.expected.size.width,
               c.expected.size.height);
}

// The anchor stays at (200, 300) while the size changes around it. Scaling by 2 and 0.5 gives 200
// by 25, starting at 200 - 100 and 300 - 12.5. A quarter turn swaps the sides to 50 by 100,
// starting at 200 - 25 and 300 - 50.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoundingBox,
    ::testing::Values(BoxCase{"origin_anchor", {0, 0}, 1, 1, 0, {200, 300, 100, 50}},
                      BoxCase{"centre_anchor", {0.5f, 0.5f}, 1, 1, 0, {150, 275, 100, 50}},
                      BoxCase{"scaled_about_anchor", {0.5f, 0.5f}, 2, 0.5f, 0, {100, 287.5f, 200, 25}},
                      BoxCase{"quarter_turn", {0.5f, 0.5f}, 1, 1, 90, {175, 250, 50, 100}},
                      BoxCase{"negative_scale_flips_in_place", {0.5f, 0.5f}, -1, 1, 0, {150, 275, 100, 50}},
                      BoxCase{"zero_scale_is_a_point", {0.5f, 0.5f}, 0, 0, 0, {200, 300, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Rotation, IsClockwiseInAYUpSpace) {
    testing::EngineFixture engine;
    auto node = Node::create();
    node->setRotation(90);
    // A clockwise quarter turn takes the point from the right of the origin to below it, and with
    // y up, below is negative.
    const Vec2 p = node->convertToWorldSpace({10, 0});
    EXPECT_NEAR(p.x, 0, kEps);
    EXPECT_NEAR(p.y, -10, kEps);
}

TEST(Rect, EdgesAreInside) {
    const Rect r{10, 20, 30, 40};
    EXPECT_TRUE(r.containsPoint({10, 20}));
    // The far corner is 10 + 30 and 20 + 40, and it belongs to the rectangle just as the near one
    // does.
    EXPECT_TRUE(r.containsPoint({40, 60}));
    EXPECT_FALSE(r.containsPoint({40.01f, 60}));
    EXPECT_TRUE(r.intersectsRect({40, 60, 5, 5})) << "touching boxes meet";
    EXPECT_FALSE(r.intersectsRect({40.5f, 60, 5, 5}));
}

TEST(LayerAnchorRule, PositionIgnoresAnchorButScalePivotsAboutIt) {
    testing::EngineFixture engine;
    auto layer = Layer::create();
    ASSERT_EQ(layer->contentSize(), (Size{1024, 768}));
    // On a plain node this anchor would shift the box by half its width and its full height; a
    // layer uses it only as the pivot for scaling.
    layer->setAnchorPoint({0.5f, 1.0f});
    EXPECT_EQ(layer->convertToWorldSpace({0, 0}), (Vec2{0, 0})) << "position places the origin";
    layer->setScaleY(0.5f);
    // The top edge stays; the content squeezes toward it.
    EXPECT_NEAR(layer->convertToWorldSpace({512, 768}).y, 768, kEps);
    // The bottom edge is 768 below the pivot, and half of that leaves it at 384.
    EXPECT_NEAR(layer->convertToWorldSpace({512, 0}).y, 384, kEps);
    EXPECT_NEAR(layer->convertToWorldSpace({100, 0}).x, 100, kEps) << "x untouched";
}

TEST(WorldTransform, ComposesParentsAndInvertsBack) {
    testing::EngineFixture engine;
    auto parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2);
    auto child = Node::create();
    child->setPosition(10, 5);
    child->setRotation(30);
    parent->addChild(child);
    const Vec2 world = child->convertToWorldSpace({3, 4});
    const std::optional<Vec2> back = child->convertToNodeSpace(world);
    ASSERT_TRUE(back.has_value());
    EXPECT_NEAR(back->x, 3, kEps);
    EXPECT_NEAR(back->y, 4, kEps);
    // The child's own rotation doesn't move its origin, so only the parent counts: 100 + 2 * 10.
    EXPECT_NEAR(child->convertToWorldSpace({0, 0}).x, 120, kEps);
}

// A node squeezed flat, by itself or by a parent, covers no point: there is no way back into its space.
TEST(WorldTransform, ANodeSqueezedFlatHasNoSpaceToConvertInto) {
    struct Case {
        const char* name;
        float parentScaleX, parentScaleY, childScaleX, childScaleY;
        bool flat;
    };
    // Two scales of 1e-20 multiply to 1e-40, below the smallest normal float of about 1.2e-38, so
    // that node counts as flat although neither scale is zero. Scales of 1e-3 on different axes
    // still leave an inverse, as do negative ones.
    const Case cases[] = {
        {"no height above", 1, 0, 1, 1, true},         {"no width above", 0, 1, 1, 1, true},
        {"no height itself", 1, 1, 1, 0, true},        {"below a float's reach", 1e-20f, 1, 1e-20f, 1, true},
        {"tiny but whole", 1e-3f, 1, 1, 1e-3f, false}, {"mirrored", -1, 1, 1, -2, false},
    };
    testing::EngineFixture engine;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto parent = Node::create();
        parent->setScaleX(c.parentScaleX);
        parent->setScaleY(c.parentScaleY);
        auto child = Node::create();
        child->setPosition(10, 5);
        child->setRotation(30);
        child->setScaleX(c.childScaleX);
        child->setScaleY(c.childScaleY);
        parent->addChild(child);
        const std::optional<Vec2> local = child->convertToNodeSpace({0, 0});
        EXPECT_EQ(local.has_value(), !c.flat);
        if (local) {
            // The tolerance is wider here because a scale of 1e-3 pushes local coordinates into
            // the thousands, where rounding errors grow with them.
            EXPECT_NEAR(child->convertToWorldSpace(*local).x, 0, 1e-2);
        }
    }
}

TEST(Affine, OnlyAFlatteningTransformHasNoInverse) {
    struct Case {
        const char* name;
        Affine transform;
        bool invertible;
    };
    // The first four numbers are the linear part and the last two the offset, which has no say in
    // whether an inverse exists. The shear has determinant 1 * 1 - 0 * 2 = 1, while "onto a line"
    // gives 1 * 1 - 1 * 1 = 0.
    const Case cases[] = {
        {"identity", {}, true},
        {"moved", Affine::translation(5, -3), true},
        {"shear", {1, 0, 2, 1, 0, 0}, true},
        {"zero height", Affine::scaling(1, 0), false},
        {"zero width", Affine::scaling(0, 1), false},
        {"onto a line", {1, 1, 1, 1, 4, 4}, false},
        {"nothing", {0, 0, 0, 0, 7, 7}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Affine> inverse = c.transform.inverted();
        ASSERT_EQ(inverse.has_value(), c.invertible);
        if (inverse) {
            const Vec2 p = inverse->apply(c.transform.apply({3, 4}));
            EXPECT_NEAR(p.x, 3, kEps);
            EXPECT_NEAR(p.y, 4, kEps);
        }
    }
}

// Tags stand in for the nodes, so a draw order can be compared as a plain list of numbers.
std::vector<int> drawTags(const Node& parent) {
    std::vector<int> tags;
    for (Node* n : parent.childrenInDrawOrder()) {
        tags.push_back(n->tag());
    }
    return tags;
}

TEST(ZOrder, ChildrenDrawByZThenArrival) {
    testing::EngineFixture engine;
    auto parent = Node::create();
    // The second argument is z and the third the tag. Tags follow arrival, so the two children at
    // z 1 must come out as 1 before 3.
    parent->addChild(Node::create(), 1, 1);
    parent->addChild(Node::create(), 0, 2);
    parent->addChild(Node::create(), 1, 3);
    parent->addChild(Node::create(), -1, 4);
    EXPECT_EQ(drawTags(*parent), (std::vector<int>{4, 2, 1, 3}));
}

TEST(ZOrder, RelayeringToTheSameZMakesAChildTheNewest) {
    testing::EngineFixture engine;
    auto parent = Node::create();
    parent->addChild(Node::create(), 2, 1);
    parent->addChild(Node::create(), 2, 2);
    parent->addChild(Node::create(), 2, 3);
    // The z stays at 2, yet the call counts as a fresh arrival and moves tag 1 behind its equals.
    // Lowering tag 3 to z 1 afterwards puts it ahead of both.
    parent->reorderChild(parent->getChildByTag(1), 2);
    EXPECT_EQ(drawTags(*parent), (std::vector<int>{2, 3, 1}));
    parent->reorderChild(parent->getChildByTag(3), 1);
    EXPECT_EQ(drawTags(*parent), (std::vector<int>{3, 2, 1}));
}

TEST(Tree, ParentHoldsChildrenAndRemovalReleasesThem) {
    testing::EngineFixture engine;
    // The count covers every live node, so the test compares with a starting value instead of
    // expecting zero.
    const std::size_t before = Node::liveCount();
    auto parent = Node::create();
    // A weak pointer watches the child without keeping it alive. Once the inner block ends, the
    // parent has the only lasting reference, so removal must destroy the child.
    std::weak_ptr<Node> weakChild;
    {
        auto child = Node::create();
        weakChild = child;
        parent->addChild(child, 0, 7);
    }
    ASSERT_FALSE(weakChild.expired()) << "the parent holds it";
    EXPECT_EQ(parent->getChildByTag(7), weakChild.lock().get());
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    parent->removeChildByTag(7);
    EXPECT_TRUE(weakChild.expired());
    parent.reset();
    EXPECT_EQ(Node::liveCount(), before);
}

TEST(Tree, AChildCannotHaveTwoParents) {
    testing::EngineFixture engine;
    auto a = Node::create();
    auto b = Node::create();
    auto child = Node::create();
    a->addChild(child);
    // The second parent is refused: the child stays where it was, and moving it would take a
    // removal first.
    b->addChild(child);
    EXPECT_EQ(child->parent(), a.get());
    EXPECT_TRUE(b->children().empty());
}

} // namespace
} // namespace snug
