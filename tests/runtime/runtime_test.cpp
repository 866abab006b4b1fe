// The runtime as every host drives it: launch and relaunch, surface sizes, the frame clock, touches
// checked once, the back key's answer, shutdown.

#include "engine/backends/fake/recording_log.hpp"
#include "engine/node.hpp"
#include "engine/scheduler.hpp"
#include "engine/sprite.hpp"
#include "engine/texture_cache.hpp"
#include "game/app/host_entry.hpp"
#include "game/common/game_state.hpp"
#include "game/common/game_thread_queue.hpp"
#include "game/common/screen.hpp"
#include "game/screens/hello_world.hpp"
#include "game/screens/level_screen.hpp"
#include "game/screens/splash_activity.hpp"
#include "runtime/runtime.hpp"
#include "tests/support/fake_services.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using snug::HostTouch;
using snug::Runtime;
using snug::TouchPhase;

// The recording services and a runtime on the generated pictures; launched at `width` x `height`
// unless told otherwise.
struct Host {
    explicit Host(bool launch = true, int width = 1024, int height = 768) {
        snug::RuntimeConfig config;
        config.services = fakes.services();
        config.assetFolder = SNUG_TEST_ASSET_DIR;
        // The callback captures this, so a Host must stay at the address where it was built.
        config.viewportChanged = [this](int w, int h) { viewports.emplace_back(w, h); };
        runtime = std::make_unique<Runtime>(std::move(config));
        if (launch) {
            EXPECT_TRUE(runtime->surfaceCreated(width, height));
            // A launched Host has already taken one step, so log lines, host calls and frame
            // counts from the launch are there before a test begins.
            runtime->step();
        }
    }
    template <class T> [[nodiscard]] T* layer() const {
        return snug::testing::runningLayer<T>(runtime->director());
    }

    // A tap of finger `id` at the view point of design point `design`, then one frame.
    void tapDesign(snug::Vec2 design, int id = 0) {
        const snug::Vec2 view = runtime->director().convertToView(design);
        tapView(view.x, view.y, id);
    }
    void tapView(float x, float y, int id = 0) {
        const HostTouch touch{id, x, y};
        // Both halves of the tap arrive before a single step, so the game sees the press and the
        // release within one frame.
        runtime->touches(TouchPhase::Began, {&touch, 1});
        runtime->touches(TouchPhase::Ended, {&touch, 1});
        runtime->step();
    }
    [[nodiscard]] snug::Vec2 playButton() const {
        // The centre is in design coordinates, as tapDesign expects. The layer isn't checked for
        // null, so call this only while the splash is running.
        const snug::Rect box = layer<SplashActivity>()->playSprite->boundingBox();
        return {box.midX(), box.midY()};
    }

    // Members are destroyed in reverse order, so the runtime goes first, while the services and
    // the viewport list it refers to still exist.
    snug::testing::FakeServices fakes;
    std::vector<std::pair<int, int>> viewports;
    std::unique_ptr<Runtime> runtime;
};

// Counts each scheduler step the game takes, as a scene's own schedule would see it.
struct StepWatch {
    explicit StepWatch(snug::Director&) {
        node = snug::Node::create();
        // The node belongs to no scene, so its enter and exit calls are made by hand.
        node->onEnter();
        node->schedule([this](float dt) { steps.push_back(dt); }, 0, "watch");
    }
    ~StepWatch() {
        // The scheduled callback writes to this object's steps, so the node is shut down before
        // they go. Declare a StepWatch after its Host, so that this runs while the runtime still
        // lives.
        node->onExit();
        node->cleanup();
    }
    std::shared_ptr<snug::Node> node;
    std::vector<float> steps;
};

TEST(RuntimeLaunch, TheFirstSurfaceLaunchesTheSplashAndADestroyedRuntimeLeavesNothingForTheNext) {
    {
        Host first;
        ASSERT_TRUE(first.runtime->launched());
        ASSERT_NE(first.layer<SplashActivity>(), nullptr);
        EXPECT_EQ(Runtime::current(), first.runtime.get());
        // Play on: the home screen, the sound switched off, a dog already styled, a host task waiting.
        first.tapDesign(first.playButton());
        ASSERT_NE(first.layer<HelloWorld>(), nullptr);
        // These are globals, not members of the Host, so leaving the scope doesn't reset them. The
        // values differ from the 1 and 0 expected after the relaunch, which shows that something
        // put them back.
        sound_On_Off = 0;
        Dog_Level_Maintain = 3;
        // No step follows, so the task is still waiting when the first runtime is destroyed.
        runOnGameThread([] { ADD_FAILURE() << "a task of the first launch ran in the second"; });
        EXPECT_EQ(pendingGameThreadTasks(), 1u);
    }
    EXPECT_EQ(Runtime::current(), nullptr);
    EXPECT_EQ(snug::Director::current(), nullptr);
    EXPECT_EQ(pendingGameThreadTasks(), 0u) << "no queue outlives its runtime";

    Host second;
    ASSERT_NE(second.layer<SplashActivity>(), nullptr) << "a relaunch starts at the splash";
    EXPECT_EQ(sound_On_Off, 1);
    EXPECT_EQ(Dog_Level_Maintain, 0);
    // The second Host has its own recorder, so the list holds only the relaunch's calls, and the
    // exact comparison also catches a repeated one.
    EXPECT_EQ(second.fakes.host.methods(), std::vector<std::string>{"hideMore"});
    // Extra steps give a task left over from the first launch the chance to run and fail the test.
    second.runtime->step();
    second.runtime->step();
    second.tapDesign(second.playButton());
    EXPECT_NE(second.layer<HelloWorld>(), nullptr) << "the relaunched game plays";
}

TEST(RuntimeLaunch, SurfaceSizesOutOfRangeAreRefusedAndDoNotLaunch) {
    // Each pair spoils one side only: zero, negative, far too large, and 32769. The other side is
    // 768 or 1024, which the default Host launches with.
    for (const auto& [w, h] :
         std::vector<std::pair<int, int>>{{0, 768}, {1024, -1}, {40000, 768}, {1024, 32769}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Host host(false);
        EXPECT_FALSE(host.runtime->surfaceCreated(w, h));
        EXPECT_FALSE(host.runtime->launched());
        EXPECT_EQ(host.runtime->director().runningScene(), nullptr);
        // A refused size must not reach the viewport callback either.
        EXPECT_TRUE(host.viewports.empty());
    }
}

TEST(RuntimeSurface, ASizeChangeMovesTheViewportAndTheTouchMapping) {
    Host host;
    // Taken before the size changes, in design coordinates, which don't depend on the surface.
    const snug::Vec2 button = host.playButton();
    host.runtime->surfaceChanged(768, 1024);
    ASSERT_EQ(host.viewports.back(), (std::pair{768, 1024}));
    EXPECT_EQ(host.runtime->director().frameSize(), (snug::Size{768, 1024}));
    // The button's view pixels in portrait: design x stretched by 768/1024, y (from the top) by 1024/768.
    const float x = button.x * 768.0f / 1024.0f;
    // Design y grows upwards and view y downwards, hence the subtraction. A button at design (512,
    // 192) would land at x = 384 and y = 576 * 1024 / 768 = 768.
    const float y = (768.0f - button.y) * 1024.0f / 768.0f;
    // The tap uses the pixels worked out by hand, not convertToView, so a wrong mapping can't
    // cancel itself out.
    host.tapView(x, y);
    EXPECT_NE(host.layer<HelloWorld>(), nullptr) << "the portrait tap reached the button";
}

TEST(RuntimeSurface, ALaterSurfaceRebuildsTheGraphicsAndKeepsTheScene) {
    Host host;
    snug::Scene* scene = host.runtime->director().runningScene();
    EXPECT_TRUE(host.runtime->surfaceCreated(800, 600));
    // Comparing the pointer shows that the same scene object survived, not merely that another
    // splash was built.
    EXPECT_EQ(host.runtime->director().runningScene(), scene);
    EXPECT_EQ(host.runtime->director().frameSize(), (snug::Size{800, 600}));
    EXPECT_EQ(host.viewports, (std::vector<std::pair<int, int>>{{1024, 768}, {800, 600}}));
}

struct TouchCase {
    const char* name;
    // A coordinate of 0 is a placeholder that the test replaces with the play button's view
    // coordinate.
    HostTouch touch;
    bool reaches;
};

TEST(RuntimeTouches, PointsThatAreNoFingerAreDroppedWithOneLineAndTheRestReachTheGame) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Every case aims at the splash's play button; only a good point may press it.
    const TouchCase cases[] = {
        {"a good point", {0, 0, 0}, true},         {"the highest id", {63, 0, 0}, true},
        {"x not a number", {0, nan, 0}, false},    {"y infinite", {0, 0, inf}, false},
        {"x minus infinity", {0, -inf, 0}, false}, {"y far beyond any screen", {0, 0, 1e9f}, false},
        {"a negative id", {-1, 0, 0}, false},      {"an id past 63", {64, 0, 0}, false},
        {"a huge id", {1 << 30, 0, 0}, false},
    };
    for (const TouchCase& c : cases) {
        SCOPED_TRACE(c.name);
        Host host;
        const snug::Vec2 view = host.runtime->director().convertToView(host.playButton());
        HostTouch touch = c.touch;
        // Only the spoiled coordinate keeps its value. In "y infinite", x becomes the button's x
        // while y stays infinite, so y alone can be the reason for the drop.
        touch.x = std::isfinite(touch.x) && touch.x == 0 ? view.x : touch.x;
        touch.y = std::isfinite(touch.y) && touch.y == 0 ? view.y : touch.y;
        // Lines logged during the launch would otherwise be counted too.
        host.fakes.log.clear();
        host.runtime->touches(TouchPhase::Began, {&touch, 1});
        host.runtime->touches(TouchPhase::Ended, {&touch, 1});
        host.runtime->step();
        EXPECT_EQ(host.layer<HelloWorld>() != nullptr, c.reaches);
        std::size_t dropLines = 0;
        for (const std::string& line : host.fakes.log.lines()) {
            dropLines += line.find("points dropped") != std::string::npos;
        }
        // The bad point is sent twice, as began and as ended, and each event logs one line, which
        // makes 2.
        EXPECT_EQ(dropLines, c.reaches ? 0u : 2u) << "one line per event";
    }
}

TEST(RuntimeTouches, AGoodPointBesideABadOneStillReachesTheGame) {
    Host host;
    const snug::Vec2 view = host.runtime->director().convertToView(host.playButton());
    // The bad point comes first, so the test fails if dropping it ends the scan of the event.
    const HostTouch points[] = {{5, std::numeric_limits<float>::quiet_NaN(), 1}, {0, view.x, view.y}};
    host.runtime->touches(TouchPhase::Began, points);
    host.runtime->touches(TouchPhase::Ended, points);
    host.runtime->step();
    EXPECT_NE(host.layer<HelloWorld>(), nullptr);
    // The match includes the wording and the limits, so changing either in the runtime means
    // changing this text.
    EXPECT_TRUE(
        host.fakes.log.contains("runtime: touches began: 1 of 2 points dropped (an id outside 0..63, or "
                                "coordinates not finite or beyond 65536 pixels)"));
}

TEST(RuntimeFrames, TheStepIsTheHostsTimeSinceTheLastFrameClampedSoAPauseDoesNotJump) {
    Host host(true);
    // Created after the launch step, so that step isn't in the list. The launch used step() and
    // not frame(), so the clock has no previous time when frame(100.0) arrives.
    StepWatch watch(host.runtime->director());
    Runtime& runtime = *host.runtime;
    runtime.frame(100.0);   // the first frame of the clock: one interval
    runtime.frame(100.025); // 25 ms later
    runtime.frame(160.0);   // a minute away without a pause: at most the clamp
    runtime.frame(159.0);   // a clock that went back: no time
    runtime.pause();
    runtime.frame(170.0); // in the background: no frame at all
    runtime.resume();
    runtime.frame(500.0); // the first frame after a resume: one interval, whatever the clock says
    runtime.frame(500.008);
    // Seven frame calls give six steps, because the one at 170.0 falls inside the pause. The count
    // is asserted first, since the loop below indexes by it.
    ASSERT_EQ(watch.steps.size(), 6u);
    const std::vector<double> expected = {1.0 / 60, 0.025, Runtime::kMaxFrameStep, 0.0, 1.0 / 60, 0.008};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(watch.steps[i], expected[i], 1e-5) << "frame " << i;
    }
}

TEST(RuntimeFrames, TheSameTimeSpanGivesTheSameGameAtAnyFrameRate) {
    // The splash's squeeze animation at 30 and at 120 frames a second, for the same fifth of a second.
    // Were every frame one interval, the 30 would have played a quarter of the 120's time.
    std::vector<float> scales;
    for (const int rate : {30, 120}) {
        Host host;
        AndroidJNI::ScaleMyView("50");
        // The first frame counts as 1/60 s at either rate, so the loop runs one frame more than a
        // fifth of a second needs. At 30 that is 1/60 + 6/30, at 120 it is 1/60 + 24/120, both
        // about 0.217 s.
        for (int i = 0; i <= rate / 5; ++i) {
            host.runtime->frame(10.0 + static_cast<double>(i) / rate);
        }
        scales.push_back(host.layer<SplashActivity>()->scaleY());
    }
    EXPECT_NEAR(scales[0], scales[1], 0.05f);
    // Without this, two animations that never started would both stay at 1 and pass the comparison
    // above.
    EXPECT_LT(scales[0], 1.0f) << "the animation ran";
}

// One screen, and whether back() should report the key as taken there; false leaves it to the
// host.
struct BackCase {
    Screen screen;
    bool taken;
};

TEST(RuntimeBack, TheGameTakesTheKeyExceptWhereItSendsThePlayerToTheHost) {
    const BackCase cases[] = {
        {Screen::Splash, false},  {Screen::Home, false},      {Screen::PetChoice, true},
        {Screen::DogBath, true},  {Screen::CatBath, true},    {Screen::DogSalon, true},
        {Screen::CatSalon, true}, {Screen::DogDressUp, true}, {Screen::CatDressUp, true},
    };
    for (const BackCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.screen));
        Host host;
        // The launch already shows the splash. Other screens need a step after goTo before the key
        // is tried.
        if (c.screen != Screen::Splash) {
            goTo(c.screen);
            host.runtime->step();
        }
        EXPECT_EQ(host.runtime->back(), c.taken);
    }
    Host unlaunched(false);
    EXPECT_FALSE(unlaunched.runtime->back()) << "nothing to take the key before launch";
}

TEST(RuntimeMemory, EveryPressureLevelDropsThePicturesNoSceneUses) {
    for (const snug::MemoryPressure level :
         {snug::MemoryPressure::Background, snug::MemoryPressure::Moderate, snug::MemoryPressure::Critical}) {
        SCOPED_TRACE(static_cast<int>(level));
        Host host;
        snug::TextureCache& cache = host.runtime->director().textureCache();
        const std::size_t splashOnly = cache.count();
        // With an empty cache, the later check that the splash's pictures stay would prove
        // nothing.
        ASSERT_GT(splashOnly, 0u);
        // A picture nobody holds any more stays cached until a purge.
        (void)cache.addImage("bg_ipad.png");
        // The count rises by exactly one, so this picture wasn't among the splash's own and the
        // purge has something to drop.
        ASSERT_EQ(cache.count(), splashOnly + 1);
        host.runtime->trimMemory(level);
        EXPECT_EQ(cache.count(), splashOnly) << "the splash's own pictures stay";
        EXPECT_NE(host.layer<SplashActivity>(), nullptr);
    }
}

TEST(RuntimeShutdown, SoundStopsSettingsAreWrittenAndEveryLaterCallIsIgnoredWithOneLine) {
    Host host;
    host.fakes.audio.playBackgroundMusic("LevelBgSound.mp3", true);
    host.fakes.store.setBool("somekey", true);
    // Forgets the play call made above, so the list compared below holds only what shutdown asks
    // of the audio.
    host.fakes.audio.clearCalls();
    const std::uint64_t frames = host.runtime->director().frameCount();

    host.runtime->shutdown();
    EXPECT_TRUE(host.runtime->isShutDown());
    std::vector<std::string> ops;
    for (const auto& call : host.fakes.audio.calls()) {
        ops.push_back(call.op);
    }
    // The order is part of the check: effects stop before the music.
    EXPECT_EQ(ops, (std::vector<std::string>{"stopAllEffects", "stopMusic"}));
    // The test only sets the value and never flushes it, so a flushed copy must come from the
    // shutdown.
    EXPECT_EQ(host.fakes.store.flushedValue("somekey"), true);

    // Five different calls follow, the second shutdown among them, and together they may log just
    // one line. The step comes first and is the one that triggers it.
    host.fakes.log.clear();
    host.runtime->step();
    host.runtime->frame(1.0);
    EXPECT_FALSE(host.runtime->surfaceCreated(1024, 768));
    EXPECT_FALSE(host.runtime->back());
    host.runtime->shutdown();
    EXPECT_EQ(host.runtime->director().frameCount(), frames);
    EXPECT_EQ(host.fakes.log.lines(),
              std::vector<std::string>{"runtime: a frame after shutdown, ignored (and every later call)"});
}

TEST(RuntimeLog, TheConfiguredSinkHearsTheGameForTheRuntimesLifeOnly) {
    snug::testing::FakeServices fakes; // its log is the sink in force before
    // Declared outside the inner scope, so the sink outlives the runtime that is configured with
    // it.
    snug::RecordingLog mine;           // installs itself too: put the fakes' back
    snug::setLogSink(&fakes.log);
    {
        snug::RuntimeConfig config;
        config.services = fakes.services();
        config.assetFolder = SNUG_TEST_ASSET_DIR;
        config.logSink = &mine;
        Runtime runtime(std::move(config));
        snug::log("while the runtime lives");
    }
    // The runtime is gone by now, so this line must go to the sink that was in force before it was
    // built.
    snug::log("after it");
    EXPECT_TRUE(mine.contains("while the runtime lives"));
    EXPECT_FALSE(mine.contains("after it"));
    EXPECT_TRUE(fakes.log.contains("after it"));
}

} // namespace
