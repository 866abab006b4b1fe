// Faults the monkey found, each kept as the smallest case that showed it, so they stay fixed.

#include "engine/asset_path.hpp"
#include "engine/director.hpp"
#include "engine/layer.hpp"
#include "engine/menu.hpp"
#include "engine/touch.hpp"
#include "game/bath/bath_scene.hpp"
#include "game/common/game_state.hpp"
#include "tests/support/scenario.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A layer that remembers what each began event said about its touches.
class TouchLog final : public snug::Layer {
public:
    TouchLog() { setTouchEnabled(true); }
    void onTouchesBegan(const snug::TouchSet& touches) override {
        for (const snug::Touch* touch : touches) {
            began.push_back({touch->id(), touch->locationInView()});
        }
    }
    std::vector<snug::TouchPoint> began;
};

// A host (or a broken driver) that names one finger twice in one event: the dispatcher restarts the
// finger for the second point. The touch it made for the first is already in the set for the layers, so
// it must stay alive until they have seen the event (under AddressSanitizer, a heap-use-after-free).
TEST(TouchDispatcherFault, OneFingerNamedTwiceInOneBeganEventReachesTheLayerAlive) {
    snug::testing::EngineFixture engine;
    auto scene = snug::Scene::create();
    auto layer = std::make_shared<TouchLog>();
    scene->addChild(layer);
    engine.director().runWithScene(scene);
    engine.director().mainLoop();

    const snug::TouchPoint points[] = {{7, {100, 100}}, {7, {300, 200}}};
    engine.director().touchesBegan(points);

    ASSERT_FALSE(layer->began.empty());
    for (const snug::TouchPoint& p : layer->began) {
        EXPECT_EQ(p.id, 7);
        EXPECT_TRUE(p.viewLocation == points[0].viewLocation || p.viewLocation == points[1].viewLocation);
    }
    const snug::TouchPoint end{7, {300, 200}};
    engine.director().touchesEnded({&end, 1});
    EXPECT_EQ(engine.director().touchDispatcher().activeTouchCount(), 0u);
}

// A began for a finger the dispatcher thinks is down (the host lost the finger's end) must let the menu
// holding that finger go. A menu left holding its item refuses every touch after, so the screen's
// buttons are dead until the scene goes: on the home screen, whose back key stays in the game, the
// player is stuck.
TEST(TouchDispatcherFault, AMenuStillAnswersAfterAFingerBeganTwice) {
    snug::testing::EngineFixture engine;
    auto scene = snug::Scene::create();
    auto item = std::make_shared<snug::MenuItem>();
    item->setContentSize({100, 100});
    item->setAnchorPoint({0.5f, 0.5f});
    int presses = 0;
    item->setCallback([&](snug::Node*) { ++presses; });
    scene->addChild(snug::Menu::create({item}));
    engine.director().runWithScene(scene);
    engine.director().mainLoop();

    const snug::TouchPoint onItem{5, {512, 384}};
    const snug::TouchPoint elsewhere{5, {20, 20}};
    engine.director().touchesBegan({&onItem, 1});
    engine.director().touchesBegan({&elsewhere, 1}); // the end of the first touch never came
    engine.director().touchesEnded({&elsewhere, 1});
    ASSERT_EQ(presses, 0);

    const snug::TouchPoint tap{0, {512, 384}};
    engine.director().touchesBegan({&tap, 1});
    engine.director().touchesEnded({&tap, 1});
    EXPECT_EQ(presses, 1) << "the menu no longer takes touches";
}

// The bath keeps the ids 1001 to 1004 as placeholders until it first plays each kind of sound, and its
// touch-ended handler stops its sounds by id. Audio players number effects 1, 2, 3... (the recording
// fake, and the SDL player's mixer), so once a process has played about a thousand effects a
// placeholder is the id of a real effect: here the shower loop, which a touch end must leave running.
// Stopping only what was played keeps it running.
class BathPlaceholderIds : public ::testing::TestWithParam<bool> {};

TEST_P(BathPlaceholderIds, ATouchEndLeavesTheShowerRunning) {
    const bool manyEffectsPlayedBefore = GetParam();
    resetGameState();
    snug::setAssetRoot(SNUG_TEST_ASSET_DIR);
    snug::testing::Scenario play;
    play.start(Level3_Dog_Bath::scene());
    auto& audio = play.audio();
    if (manyEffectsPlayedBefore) {
        // The shower button plays its cue, then the loop: make the loop's id 1001, the happy sound's
        // placeholder.
        while (snug::effectIdValue(audio.playEffect("earlier.mp3", false)) < 999) {
        }
        audio.stopAllEffects();
    }
    play.tap({57, 534}); // the shower button: water on
    auto showerRunning = [&] {
        const auto& effects = audio.playingEffects();
        return std::any_of(effects.begin(), effects.end(),
                           [](const auto& e) { return e.second.name == "Shower.m4a"; });
    };
    ASSERT_TRUE(showerRunning());
    play.tap({700, 150}); // a touch on the tub, away from every button and the valve
    EXPECT_TRUE(showerRunning()) << "the touch end stopped the shower loop through a placeholder id";
}

INSTANTIATE_TEST_SUITE_P(EffectsPlayedBefore, BathPlaceholderIds, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "AThousand" : "None"; });

} // namespace
