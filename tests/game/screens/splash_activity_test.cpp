// The splash screen: its build, its play button (only a touch's end point counts, in the layer's own
// space), and the back key.

#include "engine/asset_path.hpp"
#include "engine/sprite.hpp"
#include "engine/texture.hpp"
#include "game/app/host_entry.hpp"
#include "game/common/demo_class.hpp"
#include "game/common/game_state.hpp"
#include "game/screens/hello_world.hpp"
#include "game/screens/splash_activity.hpp"
#include "tests/support/scenario.hpp"

#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

// Drives the splash screen on recording fakes through start(), which makes a new scenario and
// builds the scene, so a test can run case after case from a clean state. Tests take the play
// button's box in the layer's space, turn it into a screen point where a squeeze matters, touch
// there, and then look at which layer is running and what the log and the host recorded. `splash`
// is a borrowed pointer: once a touch has led to the home screen, it must not be followed any
// more.
class Splash : public ::testing::Test {
protected:
    Splash() {
        snug::setAssetRoot(SNUG_TEST_ASSET_DIR);
        resetGameState();
    }

    // Builds the splash, optionally after a squeeze request that the build applies at once.
    std::optional<snug::testing::Scenario>& start(const char* squeezeBeforeBuild = nullptr) {
        resetGameState();
        // The old scenario goes away together with its scene, log and recorded calls before the
        // next one is made, so counts such as "method called" start at zero in each case.
        play.reset();
        play.emplace();
        if (squeezeBeforeBuild) {
            // Requested before the scene exists, so the layer is already squeezed when its build
            // is finished.
            AndroidJNI::ScaleMyView(squeezeBeforeBuild);
        }
        play->start(SplashActivity::scene());
        splash = play->layer<SplashActivity>();
        return play;
    }

    // The play button's rectangle in the layer's space.
    [[nodiscard]] snug::Rect button() const { return splash->playSprite->boundingBox(); }
    // Where a layer point is on the screen, in design units.
    [[nodiscard]] snug::Vec2 onScreen(snug::Vec2 layerPoint) const {
        // Applies the layer's scale and position. Without a squeeze the point comes back
        // unchanged.
        return splash->convertToWorldSpace(layerPoint);
    }
    [[nodiscard]] bool atHome() const { return play->layer<HelloWorld>() != nullptr; }

    static std::string pointLine(snug::Vec2 p) {
        char line[64];
        // Rounds to whole units and pads to two characters: (5.4, 203) becomes "ccp(POSX*
        // 5,POSY*203)".
        std::snprintf(line, sizeof line, "ccp(POSX*%2.0f,POSY*%2.0f)", p.x, p.y);
        return line;
    }

    // Optional so that start() can destroy and rebuild the scenario within one test.
    std::optional<snug::testing::Scenario> play;
    SplashActivity* splash = nullptr;
};

TEST_F(Splash, BuildShowsThePictureAndThePlayButtonAndHidesTheHostsMoreButton) {
    start();
    ASSERT_NE(splash, nullptr);
    ASSERT_EQ(splash->children().size(), 2u);
    EXPECT_EQ(splash->children()[0].get(), splash->bgSprite) << "the background draws first";
    EXPECT_EQ(splash->children()[1].get(), splash->playSprite);
    EXPECT_EQ(splash->bgSprite->textureName(), "splash_tolvane_landscape.png");
    EXPECT_EQ(splash->bgSprite->position(), (snug::Vec2{512, 384}));
    EXPECT_EQ(splash->playSprite->textureName(), "play_portrait.png");
    EXPECT_EQ(splash->playSprite->position(), (snug::Vec2{538, 203}));
    for (const snug::Sprite* sprite : {splash->bgSprite, splash->playSprite}) {
        EXPECT_FLOAT_EQ(sprite->scaleX(), 1.0f);
        EXPECT_FLOAT_EQ(sprite->scaleY(), 1.0f);
    }
    EXPECT_EQ(splash->winSize, (snug::Size{1024, 768}));
    EXPECT_TRUE(splash->isTouchEnabled());
    EXPECT_TRUE(splash->isBackKeyEnabled());
    // This timer is what picks up a squeeze requested while the splash is already running.
    EXPECT_TRUE(splash->isScheduled("ScaleMyView"));

    const std::vector<snug::RecordingHostBridge::Call> hide = {
        {kHostActivityClass, "hideMore", kHostInstanceSignature}};
    // The whole list is compared, so any further host call during the build would fail here.
    EXPECT_EQ(play->host().calls(), hide);
    EXPECT_TRUE(play->audio().calls().empty()) << "no music, no effects";
    EXPECT_TRUE(play->http().sent().empty()) << "no screen hit";

    // Five seconds of play time without a touch must leave the same splash object running.
    play->wait(5.0);
    EXPECT_EQ(play->layer<SplashActivity>(), splash) << "no timer moves on";
}

TEST_F(Splash, OnlyTheEndPointOfATouchDecides) {
    enum Where { Inside, Corner, Outside };
    struct Case {
        const char* name;
        Where begin, end;
        bool home;
    };
    const Case cases[] = {
        {"tap on the button", Inside, Inside, true},
        {"tap beside the button", Outside, Outside, false},
        {"begins beside, ends on the button", Outside, Inside, true},
        {"begins on the button, ends beside", Inside, Outside, false},
        {"ends on the button's corner", Outside, Corner, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        ASSERT_NE(splash, nullptr);
        // A copy of the box, so the points can still be worked out for the log check after the
        // splash has given way to the home screen.
        const snug::Rect box = button();
        const auto at = [&](Where where) -> snug::Vec2 {
            switch (where) {
            case Inside:
                return {box.midX(), box.midY()};
            case Corner:
                // The far corner is expected to count as a hit, so the box includes its edges.
                return {box.maxX(), box.maxY()};
            case Outside:
                break;
            }
            // Three units left of the box at mid height, so only x decides. With no squeeze, layer
            // points and screen points are the same and can be pressed directly.
            return {box.minX() - 3, box.midY()};
        };
        play->press(at(c.begin));
        // Moves in four steps, so a touch that begins on one side of the edge really travels to
        // the other before it is released.
        play->drag(at(c.end), 4);
        play->release();
        // Lets the change of scene take effect before the running layer is looked at.
        play->frames(1);

        EXPECT_EQ(atHome(), c.home);
        // The line appears once when the button is hit and not at all otherwise, so it also
        // catches a button that fires twice.
        EXPECT_EQ(play->log().count("method called"), c.home ? 1u : 0u);
        EXPECT_TRUE(play->log().contains(pointLine(at(c.end)))) << "every end logs its point";
        if (!c.home) {
            EXPECT_EQ(play->layer<SplashActivity>(), splash) << "the splash stays";
        }
    }
}

// The splash converts touches into its layer's space, so under a squeeze the button answers where it
// is drawn and no longer where the unsqueezed layout had it.
TEST_F(Splash, PlayButtonAnswersWhereItIsDrawnUnderASqueeze) {
    struct Case {
        const char* name;
        const char* beforeBuild;
        const char* whileRunning;
        float scaleY;
    };
    const Case cases[] = {
        {"squeezed when built", "50", nullptr, 0.5f},
        {"squeezed while running", nullptr, "60", 0.6f},
        {"squeezed, then back to full height", "70", "100", 1.0f},
    };
    for (const Case& c : cases) {
        // The splash is rebuilt for each of the two taps, because a tap that hits leaves the
        // screen and the second one would have nothing to press.
        for (const bool tapWhereDrawn : {true, false}) {
            SCOPED_TRACE(std::string(c.name) +
                         (tapWhereDrawn ? ", tap where drawn" : ", tap where unsqueezed"));
            start(c.beforeBuild);
            ASSERT_NE(splash, nullptr);
            if (c.whileRunning) {
                AndroidJNI::ScaleMyView(c.whileRunning);
                // A request made while the splash runs waits for the timer, and 0.6 seconds is
                // enough for it to be applied.
                play->wait(0.6);
            }
            ASSERT_FLOAT_EQ(splash->scaleY(), c.scaleY);
            // The box takes its size from the picture, so an empty texture would leave no area to
            // hit.
            ASSERT_FALSE(splash->playSprite->texture()->isEmpty()) << "needs the generated pictures";
            // The box stays the same under a squeeze because it is in the layer's space; only
            // onScreen() shows the shift.
            const snug::Rect box = button();
            const snug::Vec2 centre{box.midX(), box.midY()};
            const snug::Vec2 drawn = onScreen(centre);
            if (c.scaleY == 1.0f) {
                EXPECT_EQ(drawn, centre);
            } else {
                // Keeps the two tap points well apart, so that a tap at the old place cannot land
                // on the moved button by accident.
                EXPECT_GT(drawn.y, centre.y + 100) << "the button moved up with the squeeze";
            }

            play->tap(tapWhereDrawn ? drawn : centre);
            // At full height both points coincide and either tap goes home. Under a squeeze only
            // the tap on the drawn button does.
            EXPECT_EQ(atHome(), tapWhereDrawn || c.scaleY == 1.0f);
        }
    }
}

TEST_F(Splash, BackKeyHandsOverToTheHostAndTheSplashStays) {
    start();
    ASSERT_NE(splash, nullptr);
    // Removes the hideMore call and the log lines of the build, so the exact lists below hold only
    // the back key's work.
    play->host().clear();
    play->log().clear();

    play->back();
    play->frames(2);
    // The second press shows that the first did not use the key up: each one calls the host and
    // logs again.
    play->back();
    play->frames(2);

    const snug::RecordingHostBridge::Call getInstance{kHostActivityClass, "getInstance",
                                                      kHostInstanceSignature};
    EXPECT_EQ(play->host().calls(), (std::vector<snug::RecordingHostBridge::Call>{getInstance, getInstance}));
    const std::vector<std::string> once = {"Open Web View......", "Back Key Click"};
    // The order counts as well: within each press the web view line comes before the key line.
    EXPECT_EQ(play->log().lines(), (std::vector<std::string>{once[0], once[1], once[0], once[1]}));
    EXPECT_EQ(play->layer<SplashActivity>(), splash);
}

// Without a Java host the back key's call is skipped, and nothing else changes.
TEST_F(Splash, BackKeyWithoutAHostOnlyLogs) {
    start();
    // The host is taken away only after the build, which is why hideMore is still on record below
    // while the back key adds no call.
    play->host().setPresent(false);
    play->back();
    play->frames(1);
    EXPECT_EQ(play->host().methods(), std::vector<std::string>{"hideMore"});
    EXPECT_TRUE(play->log().contains("Back Key Click"));
    EXPECT_EQ(play->layer<SplashActivity>(), splash);
}

} // namespace
