#include "game/screens/level_screen.hpp"

#include "engine/director.hpp"
#include "engine/log.hpp"
#include "engine/menu.hpp"
#include "engine/sprite.hpp"
#include "game/common/demo_class.hpp"
#include "game/common/game_state.hpp"
#include "game/common/screen.hpp"
#include "game/common/sound_switch.hpp"

namespace {
constexpr float kPetSwapSeconds = 1.0f;
constexpr snug::Vec2 kHomeOffset{140.0f, 280.0f};
constexpr snug::Vec2 kSoundOffset{380.0f, 250.0f};

// The bath is built only after the host was told, so the host hides its button before the bath's own calls.
void goToBath(Screen bath) {
    demoClass::VelPromotion_HideMoreButton();
    snug::log("SD Hide More called");
    goTo(bath);
}
} // namespace

std::shared_ptr<snug::Scene> LevelScreen::scene() {
    return makeScene<LevelScreen>();
}

bool LevelScreen::init() {
    demoClass::ShowFullScreenAd();
    demoClass::VelPromotion_ShowMoreButton();
    snug::log("SD Show More called");

    setBackKeyEnabled(true);
    setTouchEnabled(true);
    winSize = snug::Director::instance().winSize();

    auto bg = snug::Sprite::create("bg_ipad.png");
    bg->setPosition(winSize.width / 2, winSize.height / 2);
    bg->setScale(1.0f);
    bgSprite = bg.get();
    addChild(bg);

    auto home = imageItem("home_ipad.png", kHomeOffset, [this](snug::Node* sender) { HomeAction(sender); });
    auto sound = imageItem(kMenuSoundButton.onPicture, kSoundOffset,
                           [this](snug::Node* sender) { SoundAction(sender); });
    homeItem = home.get();
    soundItem = sound.get();
    auto menu = snug::Menu::create({home, sound});
    levelMenu = menu.get();
    addChild(menu);

    auto cat = snug::Sprite::create("cat1_ipad.png");
    cat->setPosition(250, 420);
    catSprite = cat.get();
    addChild(cat);

    auto dog = snug::Sprite::create("dog1_ipad.png");
    dog->setPosition(750, 395);
    dogSprite = dog.get();
    addChild(dog);

    applySoundSwitchAtBuild(*soundItem, kMenuSoundButton);

    // Whatever haircut was kept belongs to the visit that just ended.
    Dog_Level_Maintain = 0;
    Level_Maintain = 0;

    AnimationStart();
    for (const Screen bath : {Screen::DogBath, Screen::CatBath}) {
        for (auto& picture : prefetchScreen(bath)) {
            bathPictures.push_back(std::move(picture));
        }
    }
    schedule([this](float) { AnimationStart(); }, kPetSwapSeconds, "AnimationStart");

    finishBuild("Level_Screen");
    return true;
}

void LevelScreen::AnimationStart() {
    // setTexture keeps each sprite's rectangle, so a pet never changes its hit area.
    if (animationPhase == 1) {
        dogSprite->setTexture("dog2_ipad.png");
        catSprite->setTexture("cat1_ipad.png");
        animationPhase = 0;
    } else {
        dogSprite->setTexture("dog1_ipad.png");
        catSprite->setTexture("cat2_ipad.png");
        animationPhase = 1;
    }
}

void LevelScreen::HomeAction(snug::Node*) {
    goTo(Screen::Home);
}

void LevelScreen::SoundAction(snug::Node*) {
    toggleSoundSwitch(*soundItem, kMenuSoundButton);
}

void LevelScreen::onTouchesBegan(const snug::TouchSet& touches) {
    touchLocation = touchPointGL(touches);
    snug::log("Began --->  X : %f  Y : %f", touchLocation.x, touchLocation.y);
    // Window coordinates against the sprites' boxes in the layer: under a host squeeze the hit areas
    // stay where the unsqueezed layout has them.
    // The bath of the first choice replaces this screen at the next frame; a finger landing on a pet
    // before then must not build a second bath.
    if (petChosen) {
        return;
    }
    if (catSprite->boundingBox().containsPoint(touchLocation)) {
        petChosen = true;
        goToBath(Screen::CatBath);
    } else if (dogSprite->boundingBox().containsPoint(touchLocation)) {
        petChosen = true;
        goToBath(Screen::DogBath);
    }
}

void LevelScreen::onTouchesMoved(const snug::TouchSet& touches) {
    touchLocation = touchPointGL(touches);
    snug::log("Moved --->  X : %f  Y : %f", touchLocation.x, touchLocation.y);
}

void LevelScreen::onTouchesEnded(const snug::TouchSet& touches) {
    touchLocation = touchPointGL(touches);
    snug::log("Ended --->  X : %f  Y : %f", touchLocation.x, touchLocation.y);
}

void LevelScreen::onBackKey() {
    backTo(Screen::Home);
}
