// The pet's face reactions and the star sparkle of the hair oil.

#include "engine/actions.hpp"
#include "engine/animate.hpp"
#include "engine/sprite.hpp"
#include "game/salon/haircut_scene.hpp"
#include "game/salon/salon_pets.hpp"

// Starts the sound, then loops the two frames on m_face forever: at a delay of 1.0 a full cycle
// takes two seconds, at the blow's 0.1 a fifth of a second. It stops nothing itself, so a repeat
// already running on the face has to be stopped first, as reactOnce does.
void HairCutScene::playReaction(const SalonReaction& reaction, EffectSlot slot) {
    playEffect(slot, reaction.sound);
    // The members keep the reaction's pictures alive until the next reaction replaces it.
    m_faceAnimation = snug::Animation::createWithNames({reaction.frame1, reaction.frame2}, reaction.delay);
    m_faceAnimate = snug::Animate::create(m_faceAnimation);
    m_faceRepeat = snug::RepeatForever::create(m_faceAnimate);
    m_face->runAction(m_faceRepeat);
}

void HairCutScene::NormalAnimation() {
    playReaction(m_pet.normal, NormalSound);
}
void HairCutScene::HappyAnimation() {
    playReaction(m_pet.happy, HappySound);
}
void HairCutScene::SadAnimation() {
    playReaction(m_pet.sad, SadSound);
}
void HairCutScene::BlowAnimation() {
    playReaction(m_pet.blow, BlowSound);
}
void HairCutScene::WeardAnimation() {
    playReaction(m_pet.weird, WeirdSound);
}

// A nonzero flag means the reaction is still due. Clearing it makes later calls with the same flag
// return at once until something sets it again, so a long drag does not restart the sound and
// frames on each move.
void HairCutScene::reactOnce(unsigned char& flag, void (HairCutScene::*react)()) {
    if (flag == 0) {
        return;
    }
    flag = 0;
    m_face->stopAllActions();
    (this->*react)();
}

void HairCutScene::Set_StarAnimation() {
    auto star = snug::Sprite::create("star_animation1.png");
    star->setPosition(kParked);
    m_starAnimation = snug::Animation::createWithNames({"star_animation1.png", "star_animation2.png"}, 0.1f);
    star->runAction(snug::RepeatForever::create(snug::Animate::create(m_starAnimation)));
    m_star = star.get();
    addChild(star, 1);
}

void HairCutScene::Run_StarAnimation(float x, float y) {
    m_star->setPosition(x, y);
}

void HairCutScene::Star_Hide() {
    m_star->setPosition(kParked);
}
