// A host request without digits ("0", "abc", "") squeezes every scene to no height. Its buttons are
// then drawn nowhere, so no tap may press one; the front screens' own hit tests that work in the
// layer's space follow suit.

#include "engine/menu.hpp"
#include "game/app/host_entry.hpp"
#include "game/bath/bath_scene.hpp"
#include "game/dressup/dressup_scene.hpp"
#include "game/salon/haircut_scene.hpp"
#include "game/screens/hello_world.hpp"
#include "game/screens/level_screen.hpp"
#include "game/screens/splash_activity.hpp"
#include "tests/game/screens/front_screen_fixture.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using snug::Vec2;

// The tests build a scene after one of these requests, check that its vertical scale is 0, and
// then tap or probe points that must not reach a button. The front screen tests go through all
// three requests, while the test over all scenes uses "0" alone and asks each menu item directly
// instead of tapping.
const char* const kFlatRequests[] = {"0", "abc", ""};

// Walks the tree depth first and appends every menu item below `node`; `node` itself is not
// tested. The pointers are borrowed from the tree, so they hold only as long as the scene does.
void collectItems(const snug::Node& node, std::vector<const snug::MenuItem*>& out) {
    for (const auto& child : node.children()) {
        if (const auto* item = dynamic_cast<const snug::MenuItem*>(child.get())) {
            out.push_back(item);
        }
        // Goes on below a menu item too, so an item nested inside another one is also found.
        collectItems(*child, out);
    }
}

class FlatSqueeze : public FrontScreenTest {
protected:
    // Builds `scene` after a request that squeezes it flat, and checks that it did.
    template <class Layer> Layer& startFlat(const char* request, std::shared_ptr<snug::Scene> (*factory)()) {
        resetGameState();
        // The request has to come before the scene is built, because the scene takes on the
        // squeeze during its build.
        AndroidJNI::ScaleMyView(request);
        play.start(factory());
        auto* layer = play.layer<Layer>();
        EXPECT_NE(layer, nullptr);
        // The premise of every test here: with any height left, a button would still cover some
        // points.
        EXPECT_EQ(layer->scaleY(), 0.0f);
        return *layer;
    }
};

TEST_F(FlatSqueeze, TheSplashPlayButtonIsHitNowhere) {
    for (const char* request : kFlatRequests) {
        SCOPED_TRACE(std::string("request \"") + request + "\"");
        SplashActivity& splash = startFlat<SplashActivity>(request, &SplashActivity::scene);
        // This box is in the layer's own space, where the squeeze does not show. Only its x is
        // used, since a squeeze changes heights and not widths.
        const snug::Rect button = splash.playSprite->boundingBox();
        // The button's place in the full layout, the window's top edge straight above it, and the
        // origin.
        for (const Vec2 at : {Vec2{538, 203}, Vec2{button.midX(), 768}, Vec2{0, 0}}) {
            play.tap(at);
        }
        // Compares addresses, so the same splash object has to be running still.
        EXPECT_EQ(play.layer<SplashActivity>(), &splash) << "the splash stays";
        EXPECT_EQ(play.layer<HelloWorld>(), nullptr);
    }
}

TEST_F(FlatSqueeze, HomeStartsNothingFromTheBottomLeftCorner) {
    for (const char* request : kFlatRequests) {
        SCOPED_TRACE(std::string("request \"") + request + "\"");
        HelloWorld& home = startFlat<HelloWorld>(request, &HelloWorld::scene);
        // Forgets the calls made during the build, so that an empty list below speaks for the taps
        // alone.
        play.host().clear();
        for (const Vec2 at : {Vec2{5, 5}, Vec2{772, 204}, Vec2{927, 294}}) {
            play.tap(at);
        }
        EXPECT_EQ(play.layer<HelloWorld>(), &home) << "start was not pressed";
        EXPECT_TRUE(play.host().calls().empty()) << "no host popup call";
        // The setting is global, but startFlat() resets the game state each time, so one request
        // cannot pass a changed value on to the next.
        EXPECT_EQ(sound_On_Off, 1) << "nor the sound button";
    }
}

TEST_F(FlatSqueeze, ThePetChoiceSoundAndHomeButtonsAreHitNowhere) {
    for (const char* request : kFlatRequests) {
        SCOPED_TRACE(std::string("request \"") + request + "\"");
        LevelScreen& choice = startFlat<LevelScreen>(request, &LevelScreen::scene);
        for (const Vec2 at : {Vec2{50, 50}, Vec2{892, 634}, Vec2{652, 664}}) {
            play.tap(at);
        }
        EXPECT_EQ(sound_On_Off, 1) << "the sound stays on";
        EXPECT_EQ(play.layer<LevelScreen>(), &choice) << "home was not pressed";
    }
}

// Every button of every scene, tried at a grid over the whole window and at the place the unsqueezed
// layout gives it.
TEST_F(FlatSqueeze, NoButtonOfAnySceneContainsAnyPoint) {
    struct SceneCase {
        const char* name;
        std::shared_ptr<snug::Scene> (*factory)();
    };
    // Only scenes listed here are covered, so a new scene with buttons needs its own row.
    const SceneCase scenes[] = {
        {"splash", &SplashActivity::scene},           {"home", &HelloWorld::scene},
        {"pet choice", &LevelScreen::scene},          {"dog bath", &Level3_Dog_Bath::scene},
        {"cat bath", &Level4_Cat_Bath::scene},        {"dog salon", &Level3_Dog_HairCut::scene},
        {"cat salon", &Level4_Cat_HairCut::scene},    {"dog dress-up", &Level3_Dog_DressUp::scene},
        {"cat dress-up", &Level4_Cat_DressUp::scene},
    };
    std::size_t itemsSeen = 0;
    for (const SceneCase& c : scenes) {
        SCOPED_TRACE(c.name);
        resetGameState();
        AndroidJNI::ScaleMyView("0");
        play.start(c.factory());
        // Collected anew for each scene, since starting the next one would leave the old pointers
        // dangling.
        std::vector<const snug::MenuItem*> items;
        collectItems(*play.scene(), items);
        itemsSeen += items.size();
        for (const snug::MenuItem* item : items) {
            const snug::Size size = item->contentSize();
            // Adding the two positions leaves the layer's scale out, which gives the place in the
            // full layout. A menu at (512, 384) with an item at (100, -50) gives (612, 334).
            const Vec2 unsqueezed = item->parent()->position() + item->position();
            EXPECT_FALSE(item->containsWorldPoint(unsqueezed));
            // Steps of 16 with both edges included make 65 columns and 49 rows, so 3185 points for
            // each item.
            for (float x = 0; x <= 1024; x += 16) {
                for (float y = 0; y <= 768; y += 16) {
                    // An assertion rather than an expectation, so the first point that hits ends
                    // the test instead of printing thousands of failures.
                    ASSERT_FALSE(item->containsWorldPoint({x, y}))
                        << "(" << x << ", " << y << ") on an item of " << size.width << " x " << size.height;
                }
            }
        }
    }
    // With no items found the loops above would check nothing and still pass; this total over all
    // scenes prevents that.
    EXPECT_GT(itemsSeen, 30u) << "the scenes have their buttons";
}

} // namespace
