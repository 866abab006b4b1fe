// Start-up through the one path every host takes, surface re-creation, background and foreground.

#include "engine/backends/fake/recording_renderer.hpp"
#include "engine/backends/null/null_renderer.hpp"
#include "engine/sprite.hpp"
#include "game/app/host_entry.hpp"
#include "game/common/demo_class.hpp"
#include "game/common/game_state.hpp"
#include "game/screens/hello_world.hpp"
#include "game/screens/splash_activity.hpp"
#include "tests/game/frame/app_fixture.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using snug::testing::LaunchFixture;

// Holds no state of its own: the tests build their LaunchFixture themselves, as one needs its own
// renderer and another needs a new launch for each screen size.
class AppLifecycle : public ::testing::Test {};

TEST_F(AppLifecycle, AFreshProcessStartsAtTheSplashWithTheInitialState) {
    LaunchFixture app;
    auto& director = *app.director;
    // Whatever a host may have set before, the launch decides these.
    director.setDisplayStats(true);
    // Both values differ from what the launch should leave, 1/60 of a second and no statistics, so
    // the later checks can't pass on values that were already there.
    director.setAnimationInterval(0.5);
    // Creating the runtime must not launch the game; that waits for the first surfaceCreated.
    ASSERT_FALSE(director.hasView());
    ASSERT_FALSE(app.runtime->launched());

    app.runtime->surfaceCreated(1920, 1080);

    EXPECT_TRUE(app.runtime->launched());
    EXPECT_TRUE(director.hasView());
    EXPECT_EQ(director.frameSize(), (snug::Size{1920, 1080}));
    // The frame size follows the surface in pixels, while the game keeps working in a fixed design
    // space of 1024 by 768.
    EXPECT_EQ(director.winSize(), (snug::Size{1024, 768}));
    EXPECT_DOUBLE_EQ(director.animationInterval(), 1.0 / 60.0);
    EXPECT_FALSE(director.displayStats());
    EXPECT_FALSE(director.isPaused());
    EXPECT_TRUE(director.isAnimating());

    auto* splash = app.layer<SplashActivity>();
    ASSERT_NE(splash, nullptr);
    // The whole list is compared, so any further host call made while the splash is built would
    // fail here.
    EXPECT_EQ(app.fakes.host.methods(), std::vector<std::string>{"hideMore"});
    EXPECT_TRUE(app.fakes.audio.calls().empty()) << "the splash plays nothing";
    EXPECT_TRUE(app.fakes.http.sent().empty()) << "the splash sends no screen hit";

    EXPECT_EQ(sound_On_Off, 1);
    // The value is a percentage: 100 stands for a layer scale of 1.0, and a request for 50 ends at
    // 0.5.
    EXPECT_FLOAT_EQ(ScalePixels.load(), 100.0f);
    EXPECT_FALSE(IsScaleWithAnimation.load());
    EXPECT_FLOAT_EQ(splash->scaleY(), 1.0f);
    EXPECT_EQ(Dog_Level_Maintain, 0);
    EXPECT_EQ(Level_Maintain, 0);
    for (const HairInts* hair :
         {&Dog_Character_HairStyle, &Dog_Character_HairColor, &Character_HairStyle, &Character_HairColor}) {
        EXPECT_EQ(*hair, HairInts{});
    }
    for (const HairFloats* hair :
         {&Dog_Character_HairRotate, &Dog_Character_HairScaleX, &Dog_Character_HairScaleY,
          &Character_HairRotate, &Character_HairScaleX, &Character_HairScaleY}) {
        EXPECT_EQ(*hair, HairFloats{});
    }
    // The backgrounds start at 1, unlike the other dress-up items below, which start at 0.
    EXPECT_EQ(dog_dressup_background, 1);
    EXPECT_EQ(cat_dressup_background, 1);
    for (int item :
         {dog_dressup_dress, dog_dressup_sunglass, dog_dressup_toy, dog_dressup_scaf, dog_dressup_shoes,
          cat_dressup_dress, cat_dressup_sunglass, cat_dressup_toy, cat_dressup_scaf, cat_dressup_shoes}) {
        EXPECT_EQ(item, 0);
    }
}

// Exact fit: whatever the screen, the splash's play button is reached at the same design point.
TEST_F(AppLifecycle, EveryScreenShowsTheWholeDesignSpaceStretched) {
    // Width and height are scaled separately. On 1920 by 1080 a design unit is 1920 / 1024 = 1.875
    // pixels wide but 1080 / 768 = 1.40625 pixels high. The list also has a portrait screen and
    // one that matches the design size exactly.
    const snug::Size screens[] = {{1920, 1080}, {800, 1280}, {1024, 768}, {2960, 1440}};
    for (const snug::Size screen : screens) {
        SCOPED_TRACE(std::to_string(int(screen.width)) + "x" + std::to_string(int(screen.height)));
        // A new launch is needed for each size, because the touch below leaves the splash.
        LaunchFixture app;
        app.runtime->surfaceCreated(static_cast<int>(screen.width), static_cast<int>(screen.height));
        auto& director = *app.director;
        // View coordinates start at the top left with y going down, and design coordinates start
        // at the bottom left with y going up. View point (0, 0) therefore becomes (0, 768), and
        // the far corner becomes (1024, 0).
        const snug::Vec2 topLeft = director.convertToGL({0, 0});
        const snug::Vec2 bottomRight = director.convertToGL({screen.width, screen.height});
        EXPECT_NEAR(topLeft.x, 0, 1e-3);
        EXPECT_NEAR(topLeft.y, 768, 1e-3);
        EXPECT_NEAR(bottomRight.x, 1024, 1e-3);
        EXPECT_NEAR(bottomRight.y, 0, 1e-3);

        auto* splash = app.layer<SplashActivity>();
        ASSERT_NE(splash, nullptr);
        const snug::Rect button = splash->playSprite->boundingBox();
        // The button's centre is turned back into view pixels, since touches arrive in those. The
        // same design point thus gives a different finger position on each screen.
        const snug::TouchPoint finger{0, director.convertToView({button.midX(), button.midY()})};
        director.touchesBegan({&finger, 1});
        director.touchesEnded({&finger, 1});
        // The touch only asks for the next scene; a frame has to run before the new layer can be
        // found.
        app.runtime->step();
        EXPECT_NE(app.layer<HelloWorld>(), nullptr);
    }
}

TEST_F(AppLifecycle, SurfaceRecreationRebuildsGraphicsAndPostsTheNotificationOnceEach) {
    snug::NullRenderer null;
    // The recorder wraps the null renderer and both are declared before the fixture, so they are
    // destroyed after the runtime that uses them.
    snug::RecordingRenderer renderer(null);
    LaunchFixture app(&renderer);
    app.runtime->surfaceCreated(1280, 800);
    AppDelegate* application = &app.runtime->application();
    auto& director = *app.director;
    director.audio().playBackgroundMusic("LevelBgSound.mp3", true);
    app.runtime->step();
    snug::Scene* scene = director.runningScene();
    auto* splash = app.layer<SplashActivity>();
    int posted = 0;
    // The address of the counter serves as the observer's identity. The callback also writes a
    // note into the renderer's record, which places the notification in order among the graphics
    // calls.
    director.notificationCenter().addObserver(&posted, "event_come_to_foreground", [&](void* object) {
        EXPECT_EQ(object, nullptr);
        ++posted;
        renderer.note("notification");
    });
    // Clears what the launch and the music start recorded, so the checks below see the two
    // re-creations alone.
    app.fakes.audio.clearCalls();
    renderer.clearCalls();

    app.runtime->surfaceCreated(1280, 800);
    app.runtime->surfaceCreated(1280, 800);

    EXPECT_EQ(posted, 2);
    // The order matters: graphics are restored before observers hear of it, so a callback may
    // already use them, and the window is bound last.
    const std::vector<std::string> once = {"context lost", "context restored", "notification", "bind window"};
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(renderer.calls(), twice);

    app.runtime->step();
    EXPECT_EQ(&app.runtime->application(), application) << "one application object per launch";
    // Comparing addresses shows that the scene and its layer were kept, not replaced by equal new
    // ones.
    EXPECT_EQ(director.runningScene(), scene);
    EXPECT_EQ(app.layer<SplashActivity>(), splash);
    EXPECT_EQ(director.frameSize(), (snug::Size{1280, 800}));
    EXPECT_EQ(app.fakes.host.methods(), std::vector<std::string>{"hideMore"}) << "no scene was built again";
    EXPECT_TRUE(app.fakes.audio.calls().empty()) << "the music is left alone";
    EXPECT_EQ(app.fakes.audio.music(), "LevelBgSound.mp3");
    // The callback refers to local variables, so it is removed before they go out of scope.
    director.notificationCenter().removeAllObservers(&posted);
}

TEST_F(AppLifecycle, BackgroundAndForegroundPauseAndResumeTheSceneAndTheMusicOnly) {
    LaunchFixture app;
    app.runtime->surfaceCreated(1024, 768);
    auto& director = *app.director;
    auto& audio = app.fakes.audio;
    // A scene with its music silenced by the sound switch and a looping effect.
    audio.playBackgroundMusic("LevelBgSound.mp3", true);
    audio.setBackgroundMusicVolume(0.0f);
    const snug::EffectId effect = audio.playEffect("Shower.mp3", true);
    // A squeeze animation under way: it must stand still in the background and go on afterwards.
    AndroidJNI::ScaleMyView("50");
    app.runtime->step();
    // These frames carry the squeeze part of the way from 1.0 to 0.5. The two bounds below make
    // sure it is really under way, as a finished one would prove nothing about pausing.
    for (int i = 0; i < 12; ++i) {
        app.runtime->step();
    }
    auto* splash = app.layer<SplashActivity>();
    ASSERT_NE(splash, nullptr);
    const float midway = splash->scaleY();
    ASSERT_GT(midway, 0.5f);
    ASSERT_LT(midway, 1.0f);
    audio.clearCalls();

    app.runtime->pause();
    EXPECT_TRUE(director.isPaused());
    EXPECT_FALSE(director.isAnimating());
    // Exactly one call is expected, so a pause that also touched the effects or the volume would
    // fail.
    ASSERT_EQ(audio.calls().size(), 1u);
    EXPECT_EQ(audio.calls()[0].op, "pauseMusic");
    const std::uint64_t framesBefore = director.frameCount();
    // A paused runtime must not pass its steps on to the director. The second loop goes round the
    // runtime and calls the director itself, which has to hold the scene still on its own.
    for (int i = 0; i < 60; ++i) {
        app.runtime->step();
    }
    EXPECT_EQ(director.frameCount(), framesBefore) << "the host draws no frames in the background";
    for (int i = 0; i < 60; ++i) {
        director.mainLoop(); // a host that draws anyway
    }
    EXPECT_FLOAT_EQ(splash->scaleY(), midway) << "the scene stands still while paused";

    app.runtime->resume();
    EXPECT_FALSE(director.isPaused());
    EXPECT_TRUE(director.isAnimating());
    ASSERT_EQ(audio.calls().size(), 2u);
    EXPECT_EQ(audio.calls()[1].op, "resumeMusic");
    EXPECT_TRUE(audio.playingEffects().contains(effect)) << "effects are neither paused nor stopped";
    EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 0.0f) << "the switched-off music resumes silently";

    // Enough frames to finish the squeeze. Ending at exactly 0.5 shows that the animation was
    // neither dropped nor restarted with another target.
    for (int i = 0; i < 40; ++i) {
        app.runtime->step();
    }
    EXPECT_FLOAT_EQ(splash->scaleY(), 0.5f) << "the scene goes on where it paused";
    EXPECT_EQ(app.layer<SplashActivity>(), splash);
}

TEST_F(AppLifecycle, HostCallsBeforeTheFirstSurfaceDoNothing) {
    LaunchFixture app;
    // The runtime and director already exist, but there is no scene yet. Pausing now must not
    // leave the director paused for the later launch, and a step must not count as a frame.
    app.runtime->pause();
    app.runtime->resume();
    app.runtime->step();
    EXPECT_FALSE(app.director->isPaused());
    EXPECT_EQ(app.director->frameCount(), 0u);
    EXPECT_EQ(app.director->runningScene(), nullptr);
    EXPECT_TRUE(app.fakes.audio.calls().empty());
    EXPECT_FALSE(app.runtime->launched());
}

} // namespace
