/*
 * Runs the pet choice screen in a scripted game and checks its layout, pet animation, touches,
 * buttons, back key and sound switch. A test starts LevelScreen::scene(), takes the running layer
 * through choice(), feeds in touches, keys or waiting time, and then reads the recorded host
 * calls, log lines, audio calls and hits. Globals such as ScalePixels and sound_On_Off have to be
 * set before start(), because the build acts on them. A pet touch first leaves a pending scene,
 * which becomes the running layer only once a frame has passed.
 */
#include "engine/asset_path.hpp"
#include "engine/director.hpp"
#include "engine/menu.hpp"
#include "engine/sprite.hpp"
#include "engine/texture.hpp"
#include "engine/texture_cache.hpp"
#include "game/bath/bath_scene.hpp"
#include "game/screens/hello_world.hpp"
#include "game/screens/level_screen.hpp"
#include "tests/game/screens/front_screen_fixture.hpp"
#include "tests/support/png_fixture.hpp"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

using snug::Rect;
using snug::Vec2;

class PetChoice : public FrontScreenTest {
protected:
    // Refers to the layer of the scene that runs now, so a test that starts the screen again must
    // call this again, as the two-finger test does in its loop.
    LevelScreen& choice() {
        auto* layer = play.layer<LevelScreen>();
        EXPECT_NE(layer, nullptr) << "the pet choice screen is not running";
        return *layer;
    }
    // A point of the window that no pet and no button covers.
    [[nodiscard]] static Vec2 emptySpot() { return {505, 40}; }
};

TEST_F(PetChoice, BuildShowsTheFullScreenAdThenTheMoreButton) {
    play.start(LevelScreen::scene());
    // The whole list is compared, so a swapped order or one extra host call during the build fails
    // too.
    EXPECT_EQ(play.host().calls(),
              (std::vector<snug::RecordingHostBridge::Call>{{kHostAdsClass, "showInterstitialAd", "()V"},
                                                            mainActivityCall("showMore")}));
    EXPECT_TRUE(play.log().contains("SD Show More called"));
    EXPECT_TRUE(play.store().events().empty()) << "only the home screen writes isMainScreen";
}

TEST_F(PetChoice, BuildForgetsBothKeptHaircuts) {
    // Both start at 1, so the zeros read after start() can only have been written by the build.
    Dog_Level_Maintain = 1;
    Level_Maintain = 1;
    play.start(LevelScreen::scene());
    EXPECT_EQ(Dog_Level_Maintain, 0);
    EXPECT_EQ(Level_Maintain, 0);
}

TEST_F(PetChoice, NodesSitWhereTheLayoutPutsThem) {
    play.start(LevelScreen::scene());
    LevelScreen& c = choice();
    // The pointers are to Node, so sprites and menu items can share one table and one set of
    // checks.
    const std::pair<const snug::Node*, Vec2> table[] = {
        {c.bgSprite, {512, 384}},  {c.homeItem, {652, 664}},  {c.soundItem, {892, 634}},
        {c.catSprite, {250, 420}}, {c.dogSprite, {750, 395}},
    };
    for (const auto& [node, centre] : table) {
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(centreOf(*node), centre);
        EXPECT_EQ(node->scaleX(), 1.0f);
        EXPECT_EQ(node->scaleY(), 1.0f);
    }
    EXPECT_EQ(c.bgSprite->textureName(), "bg_ipad.png");
    EXPECT_EQ(normalPicture(*c.homeItem), "home_ipad.png");
    EXPECT_EQ(normalPicture(*c.soundItem), "sound_ipad.png");
    const auto order = c.childrenInDrawOrder();
    // Guards the begin() + 4 below, which would run past the end of a shorter list. Only the first
    // four children are fixed; more may follow them.
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ((std::vector<snug::Node*>(order.begin(), order.begin() + 4)),
              (std::vector<snug::Node*>{c.bgSprite, c.levelMenu, c.catSprite, c.dogSprite}));
    // The buttons are children of the menu, not of the layer, which is why they are missing from
    // the order checked above.
    EXPECT_EQ(c.levelMenu->childrenInDrawOrder(), (std::vector<snug::Node*>{c.homeItem, c.soundItem}));
}

TEST_F(PetChoice, PetsSwapPicturesEverySecondInOppositePhaseKeepingTheirFirstRectangle) {
    // Second pictures of other sizes than the first, so a swap that took the picture's own rectangle
    // would change the pets' size and hit area.
    snug::testing::PictureFolder pictures;
    pictures.solid("cat1_ipad.png", 300, 400, {200, 120, 40, 255});
    pictures.solid("cat2_ipad.png", 120, 90, {200, 120, 40, 255});
    pictures.solid("dog1_ipad.png", 360, 340, {90, 60, 30, 255});
    pictures.solid("dog2_ipad.png", 80, 70, {90, 60, 30, 255});
    // Must come before start(), since the build takes its pictures from this folder.
    snug::setAssetRoot(pictures.path().string());
    play.start(LevelScreen::scene());
    LevelScreen& c = choice();

    struct Shown {
        double at;
        const char* dog;
        const char* cat;
    };
    // Times are seconds since the start, set 0.1 s to either side of a swap: 0.9 is before the
    // first and 1.1 after it. An even number of swaps shows dog1 with cat2, an odd number dog2
    // with cat1, so 3.1 (three swaps) gives dog2 and 10.1 (ten) gives dog1. The last row would
    // show a drift that the early rows miss.
    const Shown timeline[] = {
        {0.0, "dog1_ipad.png", "cat2_ipad.png"},  {0.9, "dog1_ipad.png", "cat2_ipad.png"},
        {1.1, "dog2_ipad.png", "cat1_ipad.png"},  {1.9, "dog2_ipad.png", "cat1_ipad.png"},
        {2.1, "dog1_ipad.png", "cat2_ipad.png"},  {3.1, "dog2_ipad.png", "cat1_ipad.png"},
        {10.1, "dog1_ipad.png", "cat2_ipad.png"},
    };
    double now = 0;
    for (const Shown& s : timeline) {
        // wait() takes a duration while the table holds absolute times, so going from 0.9 to 1.1
        // waits 0.2.
        play.wait(s.at - now);
        now = s.at;
        SCOPED_TRACE(s.at);
        EXPECT_EQ(c.dogSprite->textureName(), s.dog);
        EXPECT_EQ(c.catSprite->textureName(), s.cat);
        // Already telling at 0.0, where the cat shows the 120 x 90 picture but must keep the 300 x
        // 400 of its first one.
        EXPECT_EQ(c.catSprite->contentSize(), (snug::Size{300, 400}));
        EXPECT_EQ(c.catSprite->textureRect(), (Rect{0, 0, 300, 400}));
        EXPECT_EQ(c.dogSprite->contentSize(), (snug::Size{360, 340}));
        // Follows from the centre (250, 420) and the first picture's size: 250 - 150 = 100 and 420
        // - 200 = 220.
        EXPECT_EQ(c.catSprite->boundingBox(), (Rect{100, 220, 300, 400}));
    }
}

// Where a touch begins, and which bath it starts.
enum class Picked { Nothing, Cat, Dog };
struct TouchCase {
    const char* name;
    Picked expected;
};
// Test names show the case name, not its bytes.
void PrintTo(const TouchCase& c, std::ostream* os) {
    *os << c.name;
}

// Adds the parameter to the PetChoice fixture, so the one test body below runs once for each
// TouchCase.
class PetChoiceTouch : public PetChoice, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(PetChoiceTouch, APetIsChosenTheMomentTheFingerGoesDown) {
    play.start(LevelScreen::scene());
    LevelScreen& c = choice();
    const TouchCase& t = GetParam();
    const Vec2 at = t.expected == Picked::Cat   ? centreOf(*c.catSprite)
                    : t.expected == Picked::Dog ? centreOf(*c.dogSprite)
                                                : emptySpot();
    // Drops the ad and showMore calls made by the build, so that front() below is the first call
    // caused by the touch.
    play.host().clear();
    std::size_t hitsBeforeHidden = 0;
    // Notes how many hits had been sent at the moment the line was logged, so it has to be in
    // place before the press. If the line never comes, the count stays 0 and the check for 1
    // fails.
    LogProbe probe(play.log(), "SD Hide More called", [&] { hitsBeforeHidden = play.http().sent().size(); });
    play.press(at);
    // Chosen on the way down: the bath is already waiting before the finger is lifted.
    EXPECT_EQ(play.director().pendingScene() != nullptr, t.expected != Picked::Nothing);
    play.release();
    // The pending scene takes over in this frame; before it, the pet choice would still be the
    // running layer.
    play.frames(1);
    EXPECT_EQ(play.layer<Level4_Cat_Bath>() != nullptr, t.expected == Picked::Cat);
    EXPECT_EQ(play.layer<Level3_Dog_Bath>() != nullptr, t.expected == Picked::Dog);
    EXPECT_EQ(play.layer<LevelScreen>() != nullptr, t.expected == Picked::Nothing);
    if (t.expected == Picked::Nothing) {
        EXPECT_TRUE(play.host().calls().empty());
    } else {
        // Stops here on an empty list, because front() on an empty vector is undefined.
        ASSERT_FALSE(play.host().calls().empty());
        EXPECT_EQ(play.host().calls().front(), mainActivityCall("hideMore")) << "before the bath is built";
        EXPECT_TRUE(play.log().contains("SD Hide More called"));
        // The one hit is the pet choice screen's own, sent when it was built. A bath built before
        // the host call would have made it 2.
        EXPECT_EQ(hitsBeforeHidden, 1u) << "the bath is built (and sends its hit) after the host was told";
    }
}

// The last argument turns the case name into the test name's suffix, which must be unique and may
// not contain spaces.
INSTANTIATE_TEST_SUITE_P(Touches, PetChoiceTouch,
                         ::testing::Values(TouchCase{"Cat", Picked::Cat}, TouchCase{"Dog", Picked::Dog},
                                           TouchCase{"Elsewhere", Picked::Nothing}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PetChoice, TheCatIsTestedFirstWhereBothPetsCoverThePoint) {
    play.start(LevelScreen::scene());
    LevelScreen& c = choice();
    // The dog is drawn after the cat and so lies on top here. The cat winning shows that the order
    // of the hit tests decides, not the drawing order.
    c.dogSprite->setPosition(c.catSprite->position());
    const Vec2 at = centreOf(*c.catSprite);
    ASSERT_TRUE(c.dogSprite->boundingBox().containsPoint(at));
    ASSERT_TRUE(c.catSprite->boundingBox().containsPoint(at));
    play.tap(at);
    EXPECT_NE(play.layer<Level4_Cat_Bath>(), nullptr);
}

// Two fingers landing on both pets before the next frame: the first choice wins, and the later one
// builds nothing (no second bath, no second hit, no second call to the host).
TEST_F(PetChoice, WhenBothPetsAreTouchedInOneFrameTheFirstChoiceWins) {
    struct Case {
        const char* name;
        Picked first;
    };
    for (const Case c : {Case{"cat first", Picked::Cat}, Case{"dog first", Picked::Dog}}) {
        SCOPED_TRACE(c.name);
        play.start(LevelScreen::scene());
        LevelScreen& screen = choice();
        const Vec2 cat = centreOf(*screen.catSprite), dog = centreOf(*screen.dogSprite);
        // Adds up the hits of both baths, so a second bath of either kind raises the count.
        const auto bathHits = [&] { return hitsFor("Level4_Cat_Both") + hitsFor("Level3_Dog_Bath"); };
        // The same scenario serves both cases and its hits are not cleared, so the second case
        // must count from where the first one ended.
        const std::size_t hitsBefore = bathHits();
        play.host().clear();
        play.log().clear();
        // No frame runs between the three presses, so the first choice is still pending when the
        // others arrive. The third finger repeats the losing pet.
        play.press(c.first == Picked::Cat ? cat : dog, 0);
        play.press(c.first == Picked::Cat ? dog : cat, 1);
        play.press(c.first == Picked::Cat ? dog : cat, 2);
        play.release(0);
        play.release(1);
        play.release(2);
        play.frames(1);
        EXPECT_EQ(play.layer<Level4_Cat_Bath>() != nullptr, c.first == Picked::Cat);
        EXPECT_EQ(play.layer<Level3_Dog_Bath>() != nullptr, c.first == Picked::Dog);
        EXPECT_EQ(bathHits() - hitsBefore, 1u) << "one bath was built";
        EXPECT_EQ(hostCalls("hideMore"), 1u);
        EXPECT_EQ(play.log().count("SD Hide More called"), 1u);
    }
}

TEST_F(PetChoice, ATouchThatBeginsOnAButtonIsTheMenusAndChoosesNoPet) {
    play.start(LevelScreen::scene());
    LevelScreen& c = choice();
    // The dog slid under the sound button: the finger lands on both.
    const Vec2 at = centreOf(*c.soundItem);
    c.dogSprite->setPosition(at);
    ASSERT_TRUE(c.dogSprite->boundingBox().containsPoint(at));
    play.host().clear();
    play.tap(at);
    // The switch at 0 shows that the button acted on the tap; the checks after it show that the
    // dog under it did not.
    EXPECT_EQ(sound_On_Off, 0) << "the button got the touch";
    EXPECT_NE(play.layer<LevelScreen>(), nullptr);
    EXPECT_EQ(play.layer<Level3_Dog_Bath>(), nullptr);
    EXPECT_TRUE(play.host().calls().empty());
}

TEST_F(PetChoice, UnderASqueezeThePetsHitAreasStayWhereTheUnsqueezedLayoutHasThem) {
    // A percentage of the full height: 50 gives the layer a vertical scale of 0.5.
    ScalePixels = 50;
    play.start(LevelScreen::scene());
    LevelScreen& c = choice();
    ASSERT_FLOAT_EQ(c.scaleY(), 0.5f);
    const Rect box = c.catSprite->boundingBox();
    ASSERT_GT(box.size.height, 0.0f) << "needs the generated pictures";
    // The cat as drawn: its box through the squeezed layer, in window coordinates.
    const Vec2 drawnBottom = c.convertToWorldSpace({box.midX(), box.minY()});
    const Vec2 drawnTop = c.convertToWorldSpace({box.midX(), box.maxY()});
    ASSERT_LT(box.maxY(), drawnTop.y) << "the squeeze pulls the drawn cat up toward the top edge";

    // Drawn there, but outside the unsqueezed box: nothing happens.
    const Vec2 drawnOnly{box.midX(), (box.maxY() + drawnTop.y) / 2};
    // The dog must not cover this point, or the tap would choose it and the test would fail for
    // another reason.
    ASSERT_FALSE(c.dogSprite->boundingBox().containsPoint(drawnOnly));
    play.tap(drawnOnly);
    EXPECT_NE(play.layer<LevelScreen>(), nullptr);

    // Not drawn there any more, but inside the unsqueezed box: the cat is chosen.
    const Vec2 layoutOnly{box.midX(), box.minY() + 1};
    ASSERT_LT(layoutOnly.y, drawnBottom.y);
    play.tap(layoutOnly);
    EXPECT_NE(play.layer<Level4_Cat_Bath>(), nullptr);
}

TEST_F(PetChoice, BackKeyStopsEffectsGoesHomeAndLogs) {
    play.start(LevelScreen::scene());
    // An effect has to be running first, or the empty list after the back key would prove nothing.
    play.director().audio().playEffect("BtnpressSound.mp3", true);
    play.log().clear();
    play.back();
    EXPECT_TRUE(play.audio().playingEffects().empty());
    const auto lines = play.log().lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Tested OK") << "after the home screen was built";
    EXPECT_TRUE(play.log().contains("SD Mainscreen True called"));
    // The home screen was already built while the key was handled, but it becomes the running
    // layer only with the next frame.
    play.frames(1);
    EXPECT_NE(play.layer<HelloWorld>(), nullptr);
}

TEST_F(PetChoice, HomeButtonGoesHomeWithoutStoppingEffects) {
    play.start(LevelScreen::scene());
    play.director().audio().playEffect("BtnpressSound.mp3", true);
    play.tap(centreOf(*choice().homeItem));
    EXPECT_NE(play.layer<HelloWorld>(), nullptr);
    EXPECT_TRUE(play.audio().callsOf("stopAllEffects").empty());
    // Together with the check above, this shows the effect survived the change of screen, unlike
    // with the back key.
    EXPECT_EQ(play.audio().playingEffects().size(), 1u);
}

TEST_F(PetChoice, SwitchOffAtBuildShowsTheOffPictureStartsNoMusicAndMutes) {
    sound_On_Off = 0;
    play.start(LevelScreen::scene());
    EXPECT_EQ(normalPicture(*choice().soundItem), "soundoff_ipad.png");
    EXPECT_TRUE(play.audio().callsOf("playMusic").empty());
    // Muting is separate from not starting the music: both volumes must be 0 as well.
    EXPECT_EQ(play.audio().backgroundMusicVolume(), 0.0f);
    EXPECT_EQ(play.audio().effectsVolume(), 0.0f);
}

TEST_F(PetChoice, EachBuildSendsOneLevelScreenHit) {
    play.start(LevelScreen::scene());
    // The total excludes a hit under another name, and the next check fixes the name of the one
    // that was sent.
    ASSERT_EQ(play.http().sent().size(), 1u);
    EXPECT_EQ(hitsFor("Level_Screen"), 1u);
}

} // namespace
