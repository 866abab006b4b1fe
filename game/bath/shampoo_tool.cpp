// The shampoo: the bottle, its drops, and the hand that rubs the lather up.

#include "engine/actions.hpp"
#include "engine/sprite.hpp"
#include "game/bath/bath_context.hpp"
#include "game/bath/bath_pets.hpp"
#include "game/bath/bath_tool.hpp"
#include "game/common/layout.hpp"

#include <memory>
#include <vector>

namespace {

constexpr snug::Vec2 kHandRest{-604, -100};

} // namespace

void ShampooTool::build() {
    bottleSprite = m_bath.add("shampoobotle_bath_ipad.png", kParked, 5);
    dropSprite = m_bath.add("shamppoodrop_bath_ipad.png", {50, 334}, 5);
    // Hidden by its scale; squeezeBottle() enlarges it briefly for each drop.
    dropSprite->setScale(0);
    handSprite = m_bath.add("hand_bath_ipad.png", kParked, 10);
}

void ShampooTool::rest() {
    bottleSprite->setPosition(-100, 334);
    handSprite->setPosition(kHandRest);
}

// squeezeCount is kept, so drops already squeezed still count when the shampoo is picked again.
void ShampooTool::putDown() {
    shampooState = 0;
    handRubOn = 0;
    handSprite->setPosition(kHandRest);
}

void ShampooTool::pick() {
    m_bath.cream1Applied = 0;
    m_bath.cream2Applied = 0;
    shampooState = 1;
    bottleSprite->runAction(snug::MoveTo::create(0.5, {150, 334}));
    m_bath.hairSprite->setTexture(kBathDryHair);
    m_bath.wash.clearTexture();
}

// Arms the squeeze. A pick gives state 1 and a drag gives 2; a new touch while the bottle overlaps
// the hair gives 3, and lifting that touch squeezes. Ending the drag itself squeezes nothing.
void ShampooTool::began() {
    if (shampooState == 2 && BathContext::meets(bottleSprite, m_bath.hairSprite)) {
        shampooState = 3;
    }
}

void ShampooTool::moved() {
    if (handRubOn == 1) {
        rubFoam();
    }
    // State 3 is left out, so an armed bottle stays where it is while the finger moves.
    if (shampooState == 1 || shampooState == 2) {
        bottleSprite->setPosition(m_bath.touchPoint);
        shampooState = 2;
    }
}

void ShampooTool::rubFoam() {
    handSprite->setPosition(m_bath.touchPoint);
    for (snug::Sprite* foam : m_bath.foamSprites) {
        // Each patch under the hand gains one step of opacity per move event, so one starting at 0
        // needs 255 of them. Stopping at 255 keeps the 8-bit value from wrapping to 0.
        if (BathContext::meets(handSprite, foam) && foam->opacity() != 255) {
            foam->setOpacity(static_cast<std::uint8_t>(foam->opacity() + 1));
        }
        // Once every patch is fully grown the hand no longer makes the pet blow.
        if (BathContext::meets(handSprite, m_bath.petSprite) && foam->opacity() != 255 && blowPending) {
            // Cleared at once so that the other patches in this loop, and later moves, do not
            // restart the blow.
            blowPending = false;
            m_bath.petSprite->stopAllActions();
            m_bath.BlowAnimation();
        }
    }
}

void ShampooTool::ended() {
    if (BathContext::meets(bottleSprite, m_bath.hairSprite) && shampooState == 3) {
        squeezeBottle();
    }
}

void ShampooTool::squeezeBottle() {
    m_bath.playButtonSound();

    // Read once, so the tilt and the drop are both placed from the same point.
    const snug::Vec2 at = bottleSprite->position();
    std::vector<std::shared_ptr<snug::Action>> tilt{
        snug::MoveTo::create(0.01, at),
        snug::RotateTo::create(0.3, 45),
        snug::RotateTo::create(0.3, 0),
    };
    // The count starts at 1: two squeezes take it to 2 and 3, and the third enters here, putting
    // the bottle away and bringing the hand.
    if (squeezeCount == 3) {
        tilt.push_back(snug::MoveTo::create(3, kParked));
        shampooState = 0;
        handRubOn = 1;
        squeezeCount = 1;
        blowPending = true;
        handSprite->setPosition(604, 675);
    } else {
        ++squeezeCount;
        shampooState = 1;
        handRubOn = 0;
        handSprite->setPosition(kHandRest);
    }
    // With the bottle at (300, 400), the unseen drop goes to (374, 420), appears, falls to (374,
    // 380), shrinks to almost nothing and returns to the top.
    auto drop = snug::Sequence::create({
        snug::MoveTo::create(0.3, {at.x + 74, at.y + 20}),
        snug::ScaleTo::create(0.001, 0.25f),
        snug::MoveTo::create(0.3, {at.x + 74, at.y - 20}),
        snug::ScaleTo::create(0.3, 0.00000001f),
        snug::MoveTo::create(0.0001, {at.x + 74, at.y + 20}),
    });
    bottleSprite->runAction(snug::Sequence::create(std::move(tilt)));
    dropSprite->runAction(std::move(drop));
}
