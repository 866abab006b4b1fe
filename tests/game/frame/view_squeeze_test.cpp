// The host's view squeeze, from the entry point to the scene layer's scale.

#include "engine/asset_path.hpp"
#include "game/app/host_entry.hpp"
#include "game/common/game_state.hpp"
#include "game/common/view_squeeze.hpp"
#include "game/screens/splash_activity.hpp"
#include "tests/support/scenario.hpp"

#include <climits>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<std::string> squeezeLogLines(const snug::RecordingLog& log) {
    std::vector<std::string> out;
    for (const std::string& line : log.lines()) {
        if (line.find("View Scale") != std::string::npos) {
            out.push_back(line);
        }
    }
    return out;
}

struct SqueezeCase {
    const char* name;
    // Each batch arrives from the host at once; then the running scene gets its frames (0.6 s).
    std::vector<std::vector<const char*>> batches;
    float pixels;        // ScalePixels afterwards
    float runningScaleY; // the running scene layer once its animation is over
    int animations;      // scale animations started
    float builtScaleY;   // a scene built afterwards
    std::vector<std::string> log;
};

constexpr float kIntMax = static_cast<float>(INT_MAX);
constexpr float kIntMin = static_cast<float>(INT_MIN);

const SqueezeCase kSqueezeCases[] = {
    {"90", {{"90"}}, 90, 0.9f, 1, 0.9f, {"90 View Scale"}},
    {"100 after 90", {{"90"}, {"100"}}, 100, 1.0f, 2, 1.0f, {"90 View Scale", "100 View Scale"}},
    {"letters only", {{"abc"}}, 0, 0.0f, 1, 0.0f, {"0 View Scale"}},
    {"empty", {{""}}, 0, 0.0f, 1, 0.0f, {"0 View Scale"}},
    // The animation takes the absolute value, a build keeps the sign (and so flips the scene).
    {"minus 80", {{"-80"}}, -80, 0.8f, 1, -0.8f, {"-80 View Scale"}},
    {"85 with decimals", {{"85.5"}}, 85, 0.85f, 1, 0.85f, {"85 View Scale"}},
    {"blanks, plus sign, trailing text", {{" \t+42px"}}, 42, 0.42f, 1, 0.42f, {"42 View Scale"}},
    {"two requests before one frame", {{"70", "60"}}, 60, 0.6f, 1, 0.6f, {"70 View Scale", "60 View Scale"}},
    {"no request at all", {}, 100, 1.0f, 0, 1.0f, {}},
    {"beyond int clamps",
     {{"99999999999"}},
     kIntMax,
     -kIntMin / 100,
     1,
     kIntMax / 100,
     {"2147483647 View Scale"}},
    {"below int clamps",
     {{"-99999999999"}},
     kIntMin,
     -kIntMin / 100,
     1,
     kIntMin / 100,
     {"-2147483648 View Scale"}},
    {"null text is ignored", {{nullptr}}, 100, 1.0f, 0, 1.0f, {"View Scale request without a value ignored"}},
};

TEST(ViewSqueeze, HostRequestsReachTheRunningSceneAndTheNextBuild) {
    snug::setAssetRoot(SNUG_TEST_ASSET_DIR);
    for (const SqueezeCase& c : kSqueezeCases) {
        SCOPED_TRACE(c.name);
        resetGameState();
        snug::testing::Scenario play;
        play.start(SplashActivity::scene());
        auto* layer = play.layer<SplashActivity>();
        ASSERT_NE(layer, nullptr);

        int animations = 0;
        for (const auto& batch : c.batches) {
            for (const char* text : batch) {
                AndroidJNI::ScaleMyView(text);
            }
            play.frames(1);
            animations += static_cast<int>(layer->runningActionCount());
            play.wait(0.6);
            EXPECT_EQ(layer->runningActionCount(), 0u);
        }
        EXPECT_EQ(animations, c.animations);
        EXPECT_FLOAT_EQ(ScalePixels.load(), c.pixels);
        EXPECT_FALSE(IsScaleWithAnimation.load());
        EXPECT_FLOAT_EQ(layer->scaleY(), c.runningScaleY);
        EXPECT_FLOAT_EQ(layer->scaleX(), 1.0f);
        // The layer shrinks toward its top edge, which stays at the top of the screen.
        EXPECT_EQ(layer->anchorPoint(), (snug::Vec2{0.5f, 1.0f}));
        if (c.runningScaleY <= 10) { // past that, float rounding blurs the product
            EXPECT_FLOAT_EQ(layer->convertToWorldSpace({512, 768}).y, 768.0f);
        }
        EXPECT_EQ(squeezeLogLines(play.log()), c.log);

        play.director().replaceScene(SplashActivity::scene());
        play.frames(1);
        auto* next = play.layer<SplashActivity>();
        ASSERT_NE(next, layer);
        EXPECT_FLOAT_EQ(next->scaleY(), c.builtScaleY);
        EXPECT_EQ(next->runningActionCount(), 0u) << "a build applies the squeeze without animation";
    }
}

// A request that arrives after the running scene's last frame but before the next scene is built is
// applied by that build at once, and never animated.
TEST(ViewSqueeze, ARequestJustBeforeABuildIsAppliedAtOnce) {
    snug::setAssetRoot(SNUG_TEST_ASSET_DIR);
    resetGameState();
    snug::testing::Scenario play;
    play.start(SplashActivity::scene());
    auto* first = play.layer<SplashActivity>();
    AndroidJNI::ScaleMyView("75");
    play.director().replaceScene(SplashActivity::scene());
    play.frames(1);
    auto* next = play.layer<SplashActivity>();
    ASSERT_NE(next, first);
    EXPECT_FLOAT_EQ(next->scaleY(), 0.75f);
    EXPECT_FALSE(IsScaleWithAnimation.load());
    play.wait(0.6);
    EXPECT_EQ(next->runningActionCount(), 0u);
    EXPECT_FLOAT_EQ(next->scaleY(), 0.75f);
}

// The text reading of atoi, without its undefined behaviour beyond the int range.
TEST(ViewSqueeze, PercentTextReadsLikeAtoiButClampsToTheIntRange) {
    struct Case {
        const char* text;
        int expected;
    };
    const Case cases[] = {
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"99999999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-2147483649", INT_MIN},
        {"-99999999999999999999999", INT_MIN},
        {" \t\n\v\f\r7", 7},
        {"+", 0},
        {"-", 0},
        {"- 5", 0},
        {"0x10", 0},
        {"000000000000000000000042", 42},
        {"12abc", 12},
        {"", 0},
        {nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        EXPECT_EQ(squeezePercentFromText(c.text), c.expected);
        const bool inRange = c.text && c.expected != INT_MAX && c.expected != INT_MIN;
        if (inRange) {
            EXPECT_EQ(squeezePercentFromText(c.text), std::atoi(c.text)) << "where atoi is defined, the same";
        }
    }
}

} // namespace
