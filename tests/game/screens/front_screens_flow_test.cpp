/*
 * Goes back and forth between the home and pet choice screens by tapping their real buttons, and
 * checks what outlives a single screen: the sound switch, the stored isMainScreen value, host
 * calls and screen hits. Each change builds a new layer, so the tests ask the scenario for the
 * current one after a tap and keep no old pointer. The recording fakes gather calls across
 * screens, so a test clears them when it wants only the later ones.
 */
#include "engine/menu.hpp"
#include "game/screens/hello_world.hpp"
#include "game/screens/level_screen.hpp"
#include "tests/game/screens/front_screen_fixture.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

class FrontScreens : public FrontScreenTest {
protected:
    // Both helpers look the layer up at the moment of the tap, and need their own screen to be the
    // one running.
    void tapStart() { play.tap(centreOf(*play.layer<HelloWorld>()->startItem)); }
    void tapHome() { play.tap(centreOf(*play.layer<LevelScreen>()->homeItem)); }
};

TEST_F(FrontScreens, SwitchTurnedOffAtHomeCarriesOverToEveryScreenBuiltAfter) {
    play.start(HelloWorld::scene());
    play.tap(centreOf(*play.layer<HelloWorld>()->soundItem));
    ASSERT_EQ(sound_On_Off, 0);

    // Drops the calls from the first home build, which ran with the sound on and so started music
    // at full volume.
    play.audio().clearCalls();
    tapStart();
    ASSERT_NE(play.layer<LevelScreen>(), nullptr);
    EXPECT_EQ(normalPicture(*play.layer<LevelScreen>()->soundItem), "soundoff_ipad.png");

    tapHome();
    ASSERT_NE(play.layer<HelloWorld>(), nullptr);
    EXPECT_EQ(normalPicture(*play.layer<HelloWorld>()->soundItem), "soundoff_ipad.png");

    EXPECT_TRUE(play.audio().callsOf("playMusic").empty()) << "no screen built while off starts music";
    // Looks at each volume call as well as the final level, so a screen that unmutes briefly while
    // it is built fails too.
    for (const auto& call : play.audio().calls()) {
        if (call.op == "musicVolume" || call.op == "effectsVolume") {
            EXPECT_EQ(call.volume, 0.0f) << call.op;
        }
    }
    EXPECT_EQ(play.audio().backgroundMusicVolume(), 0.0f);
    EXPECT_EQ(play.audio().effectsVolume(), 0.0f);
    EXPECT_EQ(play.audio().music(), "LevelBgSound.mp3") << "the old track goes on, silently";
}

TEST_F(FrontScreens, StartStoresIsMainScreenFalseBeforeThePetChoiceScreenIsBuilt) {
    play.start(HelloWorld::scene());
    play.host().clear();
    // Stays empty if the probe does not run, and an empty optional is not equal to false, so the
    // check below also proves that the log line was seen.
    std::optional<bool> storedWhenPetChoiceBuilt;
    std::size_t eventsWhenPetChoiceBuilt = 0;
    {
        // "SD Show More called" is logged by the pet choice build, before any of its nodes exist.
        LogProbe probe(play.log(), "SD Show More called", [&] {
            storedWhenPetChoiceBuilt = play.store().flushedValue("isMainScreen");
            eventsWhenPetChoiceBuilt = play.store().events().size();
        });
        tapStart();
    }
    ASSERT_NE(play.layer<LevelScreen>(), nullptr);
    EXPECT_EQ(storedWhenPetChoiceBuilt, false) << "flushed as false before the build";
    const auto events = play.store().events();
    ASSERT_EQ(events.size(), 4u) << "true and flush at home, false and flush at start";
    EXPECT_EQ(eventsWhenPetChoiceBuilt, 4u) << "nothing stored during the pet choice build";
    EXPECT_EQ(events[2].key, "isMainScreen");
    EXPECT_FALSE(events[2].value);
    EXPECT_TRUE(events[3].isFlush());

    EXPECT_EQ(play.host().methods(),
              (std::vector<std::string>{"mainScreenFalse", "showInterstitialAd", "showMore"}));
    const auto lines = play.log().lines();
    const auto hidden = std::find(lines.begin(), lines.end(), "SD Mainscreen false called");
    // The home build logs this same line earlier, so the search starts from `hidden` to find the
    // one written by the pet choice build.
    const auto built = std::find(hidden, lines.end(), "SD Show More called");
    EXPECT_NE(hidden, lines.end());
    EXPECT_NE(built, lines.end()) << "the popup is hidden before the pet choice build";
}

TEST_F(FrontScreens, TwoVisitsToThePetChoiceScreenSendTwoHits) {
    play.start(HelloWorld::scene());
    tapStart();
    tapHome();
    tapStart();
    ASSERT_NE(play.layer<LevelScreen>(), nullptr);
    EXPECT_EQ(hitsFor("Level_Screen"), 2u);
    EXPECT_EQ(hitsFor("Helloworld"), 2u);
    // The path is home, pet choice, home, pet choice: four builds with one hit each.
    EXPECT_EQ(play.http().sent().size(), 4u);
    EXPECT_EQ(hostCalls("showInterstitialAd"), 2u) << "one full-screen ad per visit";
}

} // namespace
