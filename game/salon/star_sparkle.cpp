/*
 * Builds a two-frame star that loops forever, then shows or hides it only by moving it to a point
 * or back to kParked; Set_StarAnimation comes first, as the other two move the sprite it stores.
 */
#include "game/salon/star_sparkle.hpp"

#include "engine/actions.hpp"
#include "engine/animate.hpp"
#include "engine/sprite.hpp"
#include "game/salon/salon_pets.hpp"

void StarSparkle::Set_StarAnimation(snug::Node& layer) {
    auto star = snug::Sprite::create("star_animation1.png");
    star->setPosition(kParked);
    m_animation = snug::Animation::createWithNames({"star_animation1.png", "star_animation2.png"}, 0.1f);
    star->runAction(snug::RepeatForever::create(snug::Animate::create(m_animation)));
    m_star = star.get();
    layer.addChild(star, 1);
}

void StarSparkle::Run_StarAnimation(float x, float y) {
    m_star->setPosition(x, y);
}

void StarSparkle::Star_Hide() {
    m_star->setPosition(kParked);
}
