// The camera of the dress-up corner: where it stands, what a tap keeps and what it leaves alone, with
// and without an album on the host, for both pets.
#include "engine/menu.hpp"
#include "game/dressup/scene_photo.hpp"
#include "tests/game/dressup/dressup_play.hpp"

#include <algorithm>
#include <functional>
#include <typeinfo>
#include <vector>

namespace dressup_test {
namespace {

using snug::Node;
using snug::Rect;

// Compared with the name of the only effect the camera tap plays.
constexpr const char* kShutter = "CameraShutter.mp3";
// Least width and height, in design units, that the camera may take on screen.
constexpr float kThumb = 90;

// The content rectangle of a node in design units, wherever it sits in the tree.
Rect worldBox(const Node& node) {
    // A turned node has no upright edges, so all four corners are converted and the upright box
    // around them is returned: a 100 x 40 node turned by 90 degrees gives 40 x 100.
    const snug::Size size = node.contentSize();
    const snug::Vec2 corners[4] = {
        node.convertToWorldSpace({0, 0}), node.convertToWorldSpace({size.width, 0}),
        node.convertToWorldSpace({0, size.height}), node.convertToWorldSpace({size.width, size.height})};
    // Seeded from a corner and not from zero, which would stretch the box to the origin.
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const snug::Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// Visits parents before their descendants and never the root itself, so a visited node always has
// a parent. The children are walked in place, so fn must not add or remove any.
void forEachNode(Node& root, const std::function<void(Node&)>& fn) {
    for (const auto& child : root.children()) {
        fn(*child);
        forEachNode(*child, fn);
    }
}

// Everything about a node that the corner's design fixes, to see that a photo changes none of it.
struct NodeState {
    // Identifies the node by address. The failure message also reads through it, so the node must
    // still be alive then.
    const Node* node;
    snug::Vec2 position;
    float rotation;
    int z;
    long drawIndex; // among its siblings
    bool visible;
    // Floats are compared exactly: even the smallest move or turn counts as a change.
    bool operator==(const NodeState&) const = default;
};

// Lists the nodes in tree order, so two lists of an unchanged tree match index by index. Skipping
// a node does not skip its descendants; the caller has to list those too.
std::vector<NodeState> stateOf(Node& root, const std::vector<const Node*>& skip) {
    std::vector<NodeState> out;
    forEachNode(root, [&](Node& node) {
        if (std::find(skip.begin(), skip.end(), &node) == skip.end()) {
            // Skipped siblings still take a place in this order. A node added underneath others
            // would therefore shift their index even when it is itself skipped.
            const std::vector<Node*> order = node.parent()->childrenInDrawOrder();
            const long index = std::find(order.begin(), order.end(), &node) - order.begin();
            out.push_back({&node, node.position(), node.rotation(), node.zOrder(), index, node.isVisible()});
        }
    });
    return out;
}

class Camera : public DressUpPlay, public ::testing::WithParamInterface<PetCase> {
protected:
    void SetUp() override { start(GetParam()); }

    // Every node the corner has on screen, except the camera, its flash and the backdrop under it all.
    [[nodiscard]] std::vector<Node*> cornerNodes() {
        DressUpScene& s = scene();
        std::vector<Node*> out;
        forEachNode(s, [&](Node& node) {
            const Rect box = worldBox(node);
            const bool empty = box.size.width <= 0 || box.size.height <= 0;
            // A box starts at its lower left corner, which can lie below the node's position, so
            // half the parking coordinate is the limit. Passing it on either axis is enough.
            const bool parked = box.minX() >= kParked.x / 2 || box.minY() >= kParked.y / 2;
            bool ours = &node == s.cameraFlash;
            // The climb starts at the node itself, so the menu and everything inside it count as
            // the camera's.
            for (const Node* up = &node; up != nullptr; up = up->parent()) {
                ours = ours || up == s.cameraMenu;
            }
            // What a child sees are pictures; menus and the analytics sender span the screen unseen.
            const bool picture = dynamic_cast<snug::Sprite*>(&node) != nullptr;
            if (picture && !empty && !parked && !ours && &node != s.wardrobe().background) {
                out.push_back(&node);
            }
        });
        return out;
    }

    // Compares upright boxes, not pixels, so a turned picture claims its whole surrounding box.
    // The text in `when` tells the two calls of the test apart in a failure.
    void expectCameraCoversNothing(const char* when) {
        const Rect camera = worldBox(*scene().cameraItem);
        for (Node* node : cornerNodes()) {
            const Rect box = worldBox(*node);
            EXPECT_FALSE(camera.intersectsRect(box))
                << when << ": the camera meets a node at (" << box.minX() << ", " << box.minY() << ") "
                << box.size.width << " x " << box.size.height << ", a " << typeid(*node).name();
        }
    }

    void tapCamera() { tapButton(scene().cameraItem); }
};

TEST_P(Camera, IsThumbSizedAndCoversNothingTheCornerShows) {
    const Rect camera = worldBox(*scene().cameraItem);
    EXPECT_GE(camera.size.width, kThumb);
    EXPECT_GE(camera.size.height, kThumb);
    // Without this count, an almost empty list would let the overlap check pass having compared
    // next to nothing.
    EXPECT_GE(cornerNodes().size(), 200u) << "the pet, its 190 strands, the buttons and the panel";
    expectCameraCoversNothing("at build");

    // Everything that waits parked, at its places: a hat stamped, its controls, the up arrow.
    play.tap(kSlot[1]);
    pageDown();
    // These two must have left their parking place, or cornerNodes() would drop them and the
    // second check would not cover them.
    ASSERT_EQ(scene().panel().upArrow->position(), kUpArrowAt);
    ASSERT_EQ(scene().clipArts().clipArtDelete->position(), kDeleteAt);
    expectCameraCoversNothing("with the controls, a hat and both arrows shown");
}

TEST_P(Camera, ATapKeepsOneFramedPhotoWithAFlashAndAClick) {
    play.tap(kSlot[2]);
    // Forgets the sound of the hat just stamped, so the counts below belong to the camera tap
    // alone.
    play.audio().clearCalls();
    tapCamera();

    ASSERT_EQ(play.photos().photos().size(), 1u);
    const snug::Photo& photo = play.photos().photos()[0];
    EXPECT_EQ(photo.width, kPhotoWidth);
    EXPECT_EQ(photo.height, kPhotoHeight);
    // Four bytes for each pixel, with no padding between rows.
    EXPECT_EQ(photo.rgba.size(), static_cast<std::size_t>(kPhotoWidth) * kPhotoHeight * 4);

    const auto effects = play.audio().callsOf("playEffect");
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].name, kShutter);
    EXPECT_EQ(buttonSounds(), 0u) << "the touch was the camera's, not the hat panel's";

    DressUpScene& s = scene();
    EXPECT_TRUE(s.cameraFlash->isVisible());
    EXPECT_TRUE(s.cameraItem->isVisible() && s.cameraMenu->isVisible());
    play.wait(0.4);
    EXPECT_FALSE(s.cameraFlash->isVisible()) << "the flash is short";
    EXPECT_EQ(s.cameraFlash->opacity(), 0);
}

TEST_P(Camera, APhotoMovesNothingAndPlaysNothingOfTheCorner) {
    DressUpScene& s = scene();
    play.tap(kSlot[1]);
    play.frames(1);
    // The tap makes the flash visible, which would otherwise count as a change.
    std::vector<const Node*> skip = {s.cameraFlash};
    const std::vector<NodeState> before = stateOf(s, skip);
    const std::size_t clipArts = static_cast<std::size_t>(s.clipArts().clipArtCount);
    const int selected = s.clipArts().selectedTag;
    // No frame passes, so only the tap itself could have changed anything.
    play.press(centreOf(*s.cameraItem));
    play.release();
    // The photo shown back is the only node the tap adds.
    Node* shown = s.getChildByTag(kPhotoThumbnailTag);
    ASSERT_NE(shown, nullptr);
    skip.push_back(shown);
    // Adds the descendants one by one, since stateOf() does not leave out whole subtrees.
    forEachNode(*shown, [&](Node& node) { skip.push_back(&node); });
    const std::vector<NodeState> after = stateOf(s, skip);
    // Equal sizes show that nothing else was added or removed, and keep the loop below within both
    // lists.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_TRUE(after[i] == before[i]) << "node " << i << " (a " << typeid(*before[i].node).name() << ")";
    }
    EXPECT_EQ(static_cast<std::size_t>(s.clipArts().clipArtCount), clipArts);
    EXPECT_EQ(s.clipArts().selectedTag, selected);
    EXPECT_EQ(buttonSounds(), 1u) << "only the hat's";
    play.wait(0.5);
    tapCamera();
    EXPECT_EQ(play.photos().photos().size(), 2u) << "every tap is a new photo";
}

TEST_P(Camera, ThePhotoHasOneSizeOnEveryWindow) {
    // Changed before the tap, so a photo sized by the window would miss the fixed width and
    // height.
    play.director().setFrameSize(800, 600);
    tapCamera();
    ASSERT_EQ(play.photos().photos().size(), 1u);
    EXPECT_EQ(play.photos().photos()[0].width, kPhotoWidth);
    EXPECT_EQ(play.photos().photos()[0].height, kPhotoHeight);
}

TEST_P(Camera, ThePhotoIsShownBackAndFliesIntoTheCamera) {
    DressUpScene& s = scene();
    tapCamera();
    Node* shown = s.getChildByTag(kPhotoThumbnailTag);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->position(), snug::Vec2(512, 384));
    // The waits add up: at 0.6 s the photo still rests in the middle, at 1.4 s it is under way, at
    // 1.9 s it is gone.
    play.wait(0.6);
    ASSERT_EQ(s.getChildByTag(kPhotoThumbnailTag), shown) << "it stays a moment";
    EXPECT_FLOAT_EQ(shown->scaleX(), 0.6f);
    EXPECT_EQ(shown->position(), snug::Vec2(512, 384));
    play.wait(0.8);
    ASSERT_EQ(s.getChildByTag(kPhotoThumbnailTag), shown);
    const Rect camera = worldBox(*s.cameraItem);
    const snug::Vec2 at = shown->position();
    // Only asks that the photo is nearer to the camera than its starting point was, so the exact
    // path and speed stay free.
    EXPECT_LT(std::hypot(at.x - camera.midX(), at.y - camera.midY()),
              std::hypot(512 - camera.midX(), 384 - camera.midY()))
        << "on its way to the camera";
    play.wait(0.5);
    // The node has left the scene, so `shown` must not be used from here on.
    EXPECT_EQ(s.getChildByTag(kPhotoThumbnailTag), nullptr) << "gone into the camera";
}

TEST_P(Camera, ASecondPhotoReplacesTheOneStillShown) {
    DressUpScene& s = scene();
    tapCamera();
    // Shorter than the 0.6 s after which a photo is still shown, so the second tap finds the first
    // one in place.
    play.wait(0.5);
    tapCamera();
    int shown = 0;
    // Counted by hand, because getChildByTag() returns a single node and would not reveal a second
    // one.
    for (const auto& child : s.children()) {
        shown += child->tag() == kPhotoThumbnailTag ? 1 : 0;
    }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(play.photos().photos().size(), 2u);
}

TEST_P(Camera, AFullAlbumGetsTheSameFlashAndNothingElse) {
    play.photos().setFull(true);
    play.log().clear();
    tapCamera();
    // One attempt with no photo stored: the album was asked and refused, and the tap did not try
    // again.
    EXPECT_EQ(play.photos().attempts(), 1);
    EXPECT_TRUE(play.photos().photos().empty());
    EXPECT_TRUE(scene().cameraFlash->isVisible());
    EXPECT_TRUE(play.messageBoxes().shown().empty()) << "nothing alarming for the child";
    EXPECT_EQ(play.log().lines().size(), 1u) << "the album's one line";
}

INSTANTIATE_TEST_SUITE_P(Pets, Camera, ::testing::Values(kDog, kCat), petCaseName);

class CameraWithoutAlbum : public DressUpPlay, public ::testing::WithParamInterface<PetCase> {
public:
    // The kind of host is settled in the constructor, because SetUp() already starts the scene on
    // it.
    CameraWithoutAlbum() : DressUpPlay(snug::testing::HostPhotos::None) {}

protected:
    void SetUp() override { start(GetParam()); }
};

TEST_P(CameraWithoutAlbum, ATapOnlyLogsOneLine) {
    play.audio().clearCalls();
    play.log().clear();
    tapButton(scene().cameraItem);
    // Compares the whole log, so a second line would fail as well as a different text.
    EXPECT_EQ(play.log().lines(), std::vector<std::string>{"photo: this host keeps no photos"});
    EXPECT_TRUE(play.audio().calls().empty());
    EXPECT_FALSE(scene().cameraFlash->isVisible());
    // Unlike a full album, which is asked once and still gets the flash, a missing one is not
    // asked at all.
    EXPECT_EQ(play.photos().attempts(), 0);
}

INSTANTIATE_TEST_SUITE_P(Pets, CameraWithoutAlbum, ::testing::Values(kDog, kCat), petCaseName);

} // namespace
} // namespace dressup_test
