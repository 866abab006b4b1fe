/*
 * Shows a centred picture and a play button, and turns a touch lifted on that button into a move
 * to the home screen. init() sets up input, the two sprites and the view scaling. After that each
 * touch handler stores its point in touchPoint, in the layer's own space, and the end handler
 * tests that stored point against the button. The back key goes to the host and changes no screen
 * here.
 */
#include "game/screens/splash_activity.hpp"

#include "engine/director.hpp"
#include "engine/log.hpp"
#include "engine/sprite.hpp"
#include "game/common/demo_class.hpp"

#include <cmath>

std::shared_ptr<snug::Scene> SplashActivity::scene() {
    return makeScene<SplashActivity>();
}

std::shared_ptr<SplashActivity> SplashActivity::create() {
    auto layer = std::make_shared<SplashActivity>();
    return layer->init() ? layer : nullptr;
}

bool SplashActivity::init() {
    setBackKeyEnabled(true);
    setTouchEnabled(true);
    winSize = snug::Director::instance().winSize();

    demoClass::VelPromotion_HideMoreButton();

    auto background = snug::Sprite::create("splash_tolvane_landscape.png");
    background->setPosition(winSize.width / 2, winSize.height / 2);
    background->setScale(1.0f);
    addChild(background);
    bgSprite = background.get();

    auto play = snug::Sprite::create("play_portrait.png");
    play->setPosition(538, 203);
    play->setScale(1.0f);
    addChild(play);
    playSprite = play.get();

    ScaleMyView_Init();
    scheduleScaleMyView();
    return true;
}

void SplashActivity::storeTouchPoint(const snug::TouchSet& touches) {
    // An event without touches keeps the previous point, and onTouchesEnded() then tests that
    // older one.
    if (touches.empty()) {
        return;
    }
    touchPoint = convertToNodeSpace(touchPointGL(touches));
}

void SplashActivity::onTouchesBegan(const snug::TouchSet& touches) {
    storeTouchPoint(touches);
}

void SplashActivity::onTouchesMoved(const snug::TouchSet& touches) {
    storeTouchPoint(touches);
}

void SplashActivity::onTouchesEnded(const snug::TouchSet& touches) {
    storeTouchPoint(touches);
    // Only the place of the lift counts: a press that begins elsewhere and ends on the button goes
    // home, and one that slides off does not.
    if (touchPoint && playSprite->boundingBox().containsPoint(*touchPoint)) {
        // The swap happens at the start of the next frame, so this handler finishes on a live layer.
        goTo(Screen::Home);
        snug::log("method called");
    }
    // A point with no place on the layer shows as nan.
    const snug::Vec2 shown = touchPoint.value_or(snug::Vec2{std::nanf(""), std::nanf("")});
    snug::log("ccp(POSX*%2.0f,POSY*%2.0f)", static_cast<double>(shown.x), static_cast<double>(shown.y));
}

void SplashActivity::onBackKey() {
    snug::log("Open Web View......");
    demoClass::BackKeyToHost();
    snug::log("Back Key Click");
}
