/*
 * Builds the home screen on recording fakes and checks its layout, background animation, sound
 * switch, back key, touch log and the way out to the pet choice screen. The screen reads global
 * state such as sound_On_Off and ScalePixels when it is built, so a test that needs other values
 * sets them before play.start. Later input goes through the scenario, and the results are read
 * from the fakes for audio, host, store, log and HTTP. Where only the effect of an input matters,
 * the fakes are cleared after the build, which leaves entries of its own.
 */
#include "engine/director.hpp"
#include "engine/menu.hpp"
#include "engine/sprite.hpp"
#include "game/screens/hello_world.hpp"
#include "game/screens/level_screen.hpp"
#include "tests/game/screens/front_screen_fixture.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using snug::Vec2;

class HomeScreen : public FrontScreenTest {
protected:
    // Looks the layer up on each call, so a test reads the screen that is running now and not one
    // from before a change.
    HelloWorld& home() {
        auto* layer = play.layer<HelloWorld>();
        EXPECT_NE(layer, nullptr) << "the home screen is not running";
        return *layer;
    }
};

TEST_F(HomeScreen, BuildMarksTheMainScreenThenShowsTheHostPopupAndMoreButton) {
    play.start(HelloWorld::scene());

    const auto events = play.store().events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].key, "isMainScreen");
    EXPECT_TRUE(events[0].value);
    EXPECT_TRUE(events[1].isFlush()) << "the write is flushed at once";
    EXPECT_EQ(play.store().flushedValue("isMainScreen"), true);

    // Compares the whole list, so an extra host call or a different order fails as well.
    EXPECT_EQ(play.host().calls(), (std::vector<snug::RecordingHostBridge::Call>{
                                       mainActivityCall("mainScreenTrue"), mainActivityCall("showMore")}));
    const auto lines = play.log().lines();
    const auto popup = std::find(lines.begin(), lines.end(), "SD Mainscreen True called");
    const auto more = std::find(lines.begin(), lines.end(), "SD Show More called");
    // Both lines must exist before their order is compared: a missing one would give end(), which
    // comes after every real entry.
    ASSERT_NE(popup, lines.end());
    ASSERT_NE(more, lines.end());
    EXPECT_LT(popup, more);
}

TEST_F(HomeScreen, NodesSitWhereTheLayoutPutsThem) {
    play.start(HelloWorld::scene());
    HelloWorld& h = home();
    struct Placed {
        const char* what;
        const snug::Node* node;
        Vec2 centre;
        float scale;
    };
    const Placed table[] = {
        {"background", h.bgSprite, {512, 384}, 1.0f}, {"cat", h.catSprite, {200, 250}, 0.8f},
        {"dog", h.dogSprite, {850, 565}, 0.8f},       {"sound", h.soundItem, {927, 294}, 1.0f},
        {"start", h.startItem, {772, 204}, 1.0f},     {"more", h.moreItem, {100000512, 314}, 1.0f},
    };
    for (const Placed& p : table) {
        SCOPED_TRACE(p.what);
        ASSERT_NE(p.node, nullptr);
        // Relative: the parked button sits so far out that floats there are 8 units apart.
        const Vec2 at = centreOf(*p.node);
        // The tolerance grows with x: about 0.0015 at 512, and about 100 units for the button
        // parked near 100000512, where a fixed small one would be finer than floats can express.
        EXPECT_NEAR(at.x, p.centre.x, 1e-3f + 1e-6f * p.centre.x);
        EXPECT_NEAR(at.y, p.centre.y, 1e-3f);
        EXPECT_FLOAT_EQ(p.node->scaleX(), p.scale);
        EXPECT_FLOAT_EQ(p.node->scaleY(), p.scale);
    }
    EXPECT_EQ(h.catSprite->textureName(), "cat1_ipad.png");
    EXPECT_EQ(h.dogSprite->textureName(), "dog1_ipad.png");
    EXPECT_EQ(normalPicture(*h.startItem), "start_ipad.png");
    EXPECT_EQ(h.startItem->selectedImage()->textureName(), "start_ipad.png");
    EXPECT_EQ(normalPicture(*h.moreItem), "more_ipad.png");

    // Drawn in the order added: background, cat, dog, menu (more, sound, start).
    const auto order = h.childrenInDrawOrder();
    // Stops here if nodes are missing, because the lines below index the first four directly.
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ(order[0], h.bgSprite);
    EXPECT_EQ(order[1], h.catSprite);
    EXPECT_EQ(order[2], h.dogSprite);
    EXPECT_EQ(order[3], h.mainMenu);
    const auto items = h.mainMenu->childrenInDrawOrder();
    EXPECT_EQ(items, (std::vector<snug::Node*>{h.moreItem, h.soundItem, h.startItem}));
}

TEST_F(HomeScreen, MoreButtonIsParkedWhereNoFingerCanReachIt) {
    play.start(HelloWorld::scene());
    const snug::Rect box = home().moreItem->boundingBox();
    // The item's box is in the menu's coordinates, so the menu's position is added to get the
    // window's. With its left edge beyond 1024, the whole button lies right of the window.
    EXPECT_GT(box.minX() + home().mainMenu->position().x, 1024.0f);
}

TEST_F(HomeScreen, BackgroundAlternatesItsTwoPicturesEveryTwoSeconds) {
    play.start(HelloWorld::scene());
    snug::Sprite* bg = home().bgSprite;
    // (seconds since the build, picture shown): just before and after each two-second step.
    const std::pair<double, const char*> timeline[] = {
        {0.0, "mainbg1_ipad.png"}, {1.9, "mainbg1_ipad.png"},  {2.1, "mainbg2_ipad.png"},
        {3.9, "mainbg2_ipad.png"}, {4.1, "mainbg1_ipad.png"},  {5.9, "mainbg1_ipad.png"},
        {6.1, "mainbg2_ipad.png"}, {20.1, "mainbg1_ipad.png"},
    };
    double now = 0;
    for (const auto& [at, picture] : timeline) {
        // The table holds times since the build while wait takes a duration, so the time already
        // spent is subtracted. The checks stay 0.1 s away from each step: at 2.1 s one step has
        // passed and the second picture shows; at 20.1 s ten have passed and the first is back.
        play.wait(at - now);
        now = at;
        EXPECT_EQ(bg->textureName(), picture) << "at " << at << " s";
    }
}

TEST_F(HomeScreen, SwitchOffAtBuildShowsTheOffPictureStartsNoMusicAndMutes) {
    // Set before the build, because the screen picks its picture, music and volumes from the
    // switch at that point.
    sound_On_Off = 0;
    play.start(HelloWorld::scene());
    EXPECT_EQ(normalPicture(*home().soundItem), "soundoff_ipad.png");
    // The selected picture is the opposite one: with the sound off, the button shows the on
    // picture while it is held.
    EXPECT_EQ(home().soundItem->selectedImage()->textureName(), "sound_ipad.png");
    EXPECT_TRUE(play.audio().callsOf("playMusic").empty());
    EXPECT_EQ(play.audio().backgroundMusicVolume(), 0.0f);
    EXPECT_EQ(play.audio().effectsVolume(), 0.0f);
}

TEST_F(HomeScreen, SwitchOnAtBuildStartsTheMenuMusicAtFullVolume) {
    play.start(HelloWorld::scene());
    EXPECT_EQ(normalPicture(*home().soundItem), "sound_ipad.png");
    const auto music = play.audio().callsOf("playMusic");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].name, "LevelBgSound.mp3");
    EXPECT_TRUE(music[0].loop);
    EXPECT_EQ(play.audio().backgroundMusicVolume(), 1.0f);
    EXPECT_EQ(play.audio().effectsVolume(), 1.0f);
}

TEST_F(HomeScreen, SwitchingOffAndOnAgainRestartsTheMusicAtFullVolume) {
    play.start(HelloWorld::scene());
    const Vec2 sound = centreOf(*home().soundItem);

    play.tap(sound);
    EXPECT_EQ(sound_On_Off, 0);
    EXPECT_EQ(normalPicture(*home().soundItem), "soundoff_ipad.png");
    EXPECT_EQ(play.audio().backgroundMusicVolume(), 0.0f);
    EXPECT_EQ(play.audio().effectsVolume(), 0.0f);
    EXPECT_TRUE(play.audio().isMusicPlaying()) << "muted, neither stopped nor paused";

    // From here on, the recorded calls belong to the second tap alone, so they can be checked by
    // index.
    play.audio().clearCalls();
    play.tap(sound);
    EXPECT_EQ(sound_On_Off, 1);
    EXPECT_EQ(normalPicture(*home().soundItem), "sound_ipad.png");
    const auto& calls = play.audio().calls();
    // Exactly three calls in a fixed order: the track is started again first, then the music and
    // effects volumes go back up.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].op, "playMusic");
    EXPECT_EQ(calls[0].name, "LevelBgSound.mp3");
    EXPECT_TRUE(calls[0].loop);
    EXPECT_EQ(calls[1].op, "musicVolume");
    EXPECT_EQ(calls[1].volume, 1.0f);
    EXPECT_EQ(calls[2].op, "effectsVolume");
    EXPECT_EQ(calls[2].volume, 1.0f);
    EXPECT_TRUE(play.audio().callsOf("playEffect").empty()) << "the menu button makes no sound of its own";
}

TEST_F(HomeScreen, BackKeyCallsTheHostEachTimeAndTheScreenStays) {
    play.start(HelloWorld::scene());
    HelloWorld* before = play.layer<HelloWorld>();
    play.host().clear();
    play.log().clear();
    // A looping effect does not end by itself, so if none is playing at the end, the back key
    // stopped it.
    play.director().audio().playEffect("BtnpressSound.mp3", true);

    for (int press = 1; press <= 3; ++press) {
        play.back();
        // Gives a scene change two frames to happen, so the check that the screen stays is a real
        // one.
        play.frames(2);
        EXPECT_EQ(hostCalls("getInstance"), static_cast<std::size_t>(press));
    }
    // Round brackets matter here: this builds a vector of three equal calls, one per press.
    EXPECT_EQ(play.host().calls(),
              std::vector<snug::RecordingHostBridge::Call>(3, mainActivityCall("getInstance")));
    EXPECT_TRUE(play.audio().playingEffects().empty()) << "effects stop first";
    EXPECT_EQ(play.audio().callsOf("stopAllEffects").size(), 3u);
    EXPECT_EQ(play.log().lines(),
              (std::vector<std::string>{"Open Web View......", "Back Key Click", "Open Web View......",
                                        "Back Key Click", "Open Web View......", "Back Key Click"}));
    EXPECT_EQ(play.layer<HelloWorld>(), before);
    // The same layer could still be running with a change queued behind it, so the pending scene
    // is checked too.
    EXPECT_EQ(play.director().pendingScene(), nullptr);
}

TEST_F(HomeScreen, TouchesAreOnlyLoggedInWindowCoordinates) {
    // Must be set before the build to have an effect. The test presses at y = 700 and expects 700
    // in the log, not a value converted to the squeezed layer.
    ScalePixels = 50; // squeezed: the logged point is still the window point
    play.start(HelloWorld::scene());
    play.log().clear();
    play.press({100, 700});
    play.moveTo({120, 650});
    play.release({130, 640});
    play.frames(1);
    EXPECT_EQ(play.log().lines(), (std::vector<std::string>{"Began --->  X : 100.000000  Y : 700.000000",
                                                            "Moved --->  X : 120.000000  Y : 650.000000",
                                                            "Ended --->  X : 130.000000  Y : 640.000000"}));
    // After the touch, the field holds the release point, not the last move.
    EXPECT_EQ(home().touchLocation, (Vec2{130, 640}));
    EXPECT_NE(play.layer<HelloWorld>(), nullptr);
}

TEST_F(HomeScreen, StartLeavesForThePetChoiceScreen) {
    play.start(HelloWorld::scene());
    play.tap(centreOf(*home().startItem));
    EXPECT_NE(play.layer<LevelScreen>(), nullptr);
    // The value has already been flushed by the time the next screen runs, so it does not depend
    // on a later write.
    EXPECT_EQ(play.store().flushedValue("isMainScreen"), false);
    EXPECT_EQ(hostCalls("mainScreenFalse"), 1u);
    EXPECT_TRUE(play.log().contains("SD Mainscreen false called"));
}

TEST_F(HomeScreen, EachBuildSendsOneHelloworldHit) {
    play.start(HelloWorld::scene());
    ASSERT_EQ(play.http().sent().size(), 1u);
    EXPECT_EQ(play.http().sent()[0].tag, "POST test1");
    EXPECT_EQ(hitsFor("Helloworld"), 1u);
}

} // namespace
