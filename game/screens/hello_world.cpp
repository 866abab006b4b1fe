/*
 * Builds the home screen and answers its buttons, touches and back key. init() adds the
 * background, the two pets and the menu to the layer and keeps plain pointers to them for later
 * calls. The stored isMainScreen flag and the host's popup setting change together: true while
 * building, false when the start button leads to the pet choice. Touches on the layer are just
 * recorded and logged, so leaving for another screen goes through the menu.
 */
#include "game/screens/hello_world.hpp"

#include "engine/actions.hpp"
#include "engine/animate.hpp"
#include "engine/director.hpp"
#include "engine/log.hpp"
#include "engine/menu.hpp"
#include "engine/services/audio_player.hpp"
#include "engine/services/store.hpp"
#include "engine/sprite.hpp"
#include "game/common/demo_class.hpp"
#include "game/common/sound_switch.hpp"

namespace {
// Delay per frame: the two-picture loop comes round every 4 seconds.
constexpr float kBackgroundFrameSeconds = 2.0f;
constexpr float kPetScale = 0.8f;
// Far beyond the right edge: the host shows its own more button instead.
constexpr snug::Vec2 kMoreOffset{100000000.0f, -70.0f};
constexpr snug::Vec2 kSoundOffset{415.0f, -90.0f};
constexpr snug::Vec2 kStartOffset{260.0f, -180.0f};

// Flushes straight after the write, so the new value is stored before the callers go on to tell
// the host or change screen.
void setMainScreen(bool isMain) {
    snug::Store& store = snug::Director::instance().store();
    store.setBool("isMainScreen", isMain);
    store.flush();
}
} // namespace

std::shared_ptr<snug::Scene> HelloWorld::scene() {
    return makeScene<HelloWorld>();
}

bool HelloWorld::init() {
    setBackKeyEnabled(true);

    setMainScreen(true);
    demoClass::VelPromotion_ShowHomeScreenPopup(true);
    snug::log("SD Mainscreen True called");
    demoClass::VelPromotion_ShowMoreButton();
    snug::log("SD Show More called");

    setTouchEnabled(true);
    winSize = snug::Director::instance().winSize();

    auto bg = snug::Sprite::create("mainbg1_ipad.png");
    bg->setPosition(winSize.width / 2, winSize.height / 2);
    bg->setScale(1.0f);
    // The loop opens with the picture the sprite was created with, so the background doesn't jump
    // when the action starts.
    bg->runAction(snug::RepeatForever::create(snug::Animate::create(snug::Animation::createWithNames(
        {"mainbg1_ipad.png", "mainbg2_ipad.png"}, kBackgroundFrameSeconds))));
    // The local shared pointer ends with init(); addChild keeps the sprite alive, and bgSprite
    // merely observes it. The pets, the items and the menu follow the same pattern.
    bgSprite = bg.get();
    addChild(bg);

    auto cat = snug::Sprite::create("cat1_ipad.png");
    cat->setPosition(200, 250);
    cat->setScale(kPetScale);
    catSprite = cat.get();
    addChild(cat);

    auto dog = snug::Sprite::create("dog1_ipad.png");
    dog->setPosition(850, 565);
    dog->setScale(kPetScale);
    dogSprite = dog.get();
    addChild(dog);

    auto more = imageItem("more_ipad.png", kMoreOffset, [this](snug::Node* sender) { MoreAction(sender); });
    // The item always starts with its on picture; the switch is applied further down, once
    // soundItem is set.
    auto sound = imageItem(kMenuSoundButton.onPicture, kSoundOffset,
                           [this](snug::Node* sender) { SoundAction(sender); });
    auto start =
        imageItem("start_ipad.png", kStartOffset, [this](snug::Node* sender) { StartAction(sender); });
    moreItem = more.get();
    soundItem = sound.get();
    startItem = start.get();
    auto menu = snug::Menu::create({more, sound, start});
    mainMenu = menu.get();
    addChild(menu);

    applySoundSwitchAtBuild(*soundItem, kMenuSoundButton);

    finishBuild("Helloworld");
    return true;
}

// The order matters: the flag is stored and the host told while this screen is still current, and
// the change of screen comes last.
void HelloWorld::StartAction(snug::Node*) {
    setMainScreen(false);
    demoClass::VelPromotion_ShowHomeScreenPopup(false);
    snug::log("SD Mainscreen false called");
    goTo(Screen::PetChoice);
}

void HelloWorld::SoundAction(snug::Node*) {
    toggleSoundSwitch(*soundItem, kMenuSoundButton);
}

void HelloWorld::MoreAction(snug::Node*) {}

// No hit test here: touching a pet on this screen does nothing, unlike on the pet choice screen.
void HelloWorld::onTouchesBegan(const snug::TouchSet& touches) {
    touchLocation = touchPointGL(touches);
    snug::log("Began --->  X : %f  Y : %f", touchLocation.x, touchLocation.y);
}

void HelloWorld::onTouchesMoved(const snug::TouchSet& touches) {
    touchLocation = touchPointGL(touches);
    snug::log("Moved --->  X : %f  Y : %f", touchLocation.x, touchLocation.y);
}

void HelloWorld::onTouchesEnded(const snug::TouchSet& touches) {
    touchLocation = touchPointGL(touches);
    snug::log("Ended --->  X : %f  Y : %f", touchLocation.x, touchLocation.y);
}

// Effects are silenced before the host takes over. There is no goTo() here, so the screen stays as
// it is and isMainScreen remains true.
void HelloWorld::onBackKey() {
    snug::Director::instance().audio().stopAllEffects();
    snug::log("Open Web View......");
    demoClass::BackKeyToHost();
    snug::log("Back Key Click");
}
