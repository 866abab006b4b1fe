// The shower, the towel, the two creams and the tissue: what each pick sets out and what the finger
// does with each. The shampoo has its own file.

#include "engine/actions.hpp"
#include "engine/animate.hpp"
#include "engine/director.hpp"
#include "engine/services/audio_player.hpp"
#include "engine/sprite.hpp"
#include "game/bath/bath_context.hpp"
#include "game/bath/bath_pets.hpp"
#include "game/bath/bath_tool.hpp"
#include "game/common/layout.hpp"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The loop asks for pictures numbered 1 to 35; at a delay of 0.1 each, one round of the water
// lasts 3.5 seconds.
constexpr int kShowerFrames = 35;

} // namespace

// --- shower --------------------------------------------------------------------------------------

void ShowerTool::build() {
    valveSprite = m_bath.add("valv_bath_ipad.png", {230, 481}, 5);
    valveSprite->setRotation(0);
    showerSprite = m_bath.add(kBathFirstShowerFrame, m_bath.pet.showerPoint, 10);
    showerSprite->setVisible(false);
}

// Needs build() first, since showerSprite is null until then. The loop repeats forever on a sprite
// that starts hidden, so pick() has only to switch its visibility.
void ShowerTool::startWater() {
    std::vector<std::string> frames;
    frames.reserve(kShowerFrames);
    for (int i = 1; i <= kShowerFrames; ++i) {
        char name[40];
        std::snprintf(name, sizeof name, "Shower_Animation%d_ipad.png", i);
        frames.emplace_back(name);
    }
    showerSprite->runAction(
        snug::RepeatForever::create(snug::Animate::create(snug::Animation::createWithNames(frames, 0.1f))));
}

void ShowerTool::pick() {
    auto& audio = snug::Director::instance().audio();
    valveSprite->stopAllActions();
    if (showerOn == 0) {
        // No handle to the looping water sound is kept, so each way of turning the water off
        // silences it by stopping every effect.
        audio.stopAllEffects();
        audio.playEffect(kBathShowerSound, true);
        valveSprite->runAction(snug::RotateBy::create(0.5, 180));
        showerOn = 1;
        showerSprite->setVisible(true);
        m_bath.hairSprite->setTexture(kBathWetHair);
    } else {
        audio.stopAllEffects();
        // Undoes the half turn made when the water came on: 0 to 180, then back to 0.
        valveSprite->runAction(snug::RotateBy::create(0.5, -180));
        showerOn = 0;
        showerSprite->setVisible(false);
        m_bath.clearFoam();
        // Stops the running mood loop first, or two loops would compete for the pet's picture.
        m_bath.petSprite->stopAllActions();
        m_bath.SadAnimation();
    }
    // Runs for both directions of the toggle. The applied marks stay set, so with only cream 1
    // applied, cream1Rinsed becomes 1 and the snapshot below still leaves maskSprite3 out.
    if (m_bath.cream1Applied == 1) {
        m_bath.cream1Rinsed = 1;
    }
    if (m_bath.cream2Applied == 1) {
        m_bath.cream2Rinsed = 1;
    }
    // Turning the water on leaves the running mood loop alone: it puts its own picture back soon.
    m_bath.petSprite->setTexture(m_bath.pet.sad2);
    // Comes after the picture changes because the snapshot records the sprites as they stand;
    // taken earlier, it would hold the old ones.
    m_bath.wash.clearTexture();
}

// Does nothing unless the water is on, so other sounds keep playing and the valve stays put.
// Unlike pick(), it marks no cream as rinsed and retakes no snapshot.
void ShowerTool::turnOffQuietly() {
    if (showerOn != 1) {
        return;
    }
    snug::Director::instance().audio().stopAllEffects();
    valveSprite->runAction(snug::RotateBy::create(0.5, -180));
    showerOn = 0;
    showerSprite->setVisible(false);
}

// --- towel ---------------------------------------------------------------------------------------

void TowelTool::build() {
    towelSprite = m_bath.add("Hair_Cleaner_bath_ipad.png", kParked, 10);
}

void TowelTool::rest() {
    towelSprite->setPosition(m_bath.pet.towelRest);
}

void TowelTool::putDown() {
    towelOn = 0;
}

// With both applied marks at 0, the next snapshot includes maskSprite3 and maskSprite4 again.
// towelRubCount is not reset, so earlier rubbing still counts.
void TowelTool::pick() {
    m_bath.cream1Applied = 0;
    m_bath.cream2Applied = 0;
    towelOn = 1;
    happyPending = true;
    towelSprite->runAction(snug::MoveTo::create(0.5, m_bath.pet.towelWork));
}

// Each move event that meets the pet adds one to the count. The 201st brings it to 201, and the
// next event that meets the hair finishes the drying; contact with the hair alone is not enough
// before that.
void TowelTool::moved() {
    if (towelOn != 1) {
        return;
    }
    towelSprite->setPosition(m_bath.touchPoint);
    if (BathContext::meets(towelSprite, m_bath.hairSprite) && towelRubCount > 200) {
        m_bath.petSprite->setTexture(m_bath.pet.normal1);
        m_bath.hairSprite->setTexture(kBathDryHair);
        towelRubCount = 0;
        // Later moves of the same touch now return at once, so the towel stays parked until it is
        // picked again.
        towelOn = 0;
        towelSprite->setPosition(kParked);
        m_bath.wash.clearTexture();
        if (happyPending) {
            happyPending = false;
            m_bath.petSprite->stopAllActions();
            m_bath.HappyAnimation();
        }
    } else if (BathContext::meets(towelSprite, m_bath.petSprite)) {
        ++towelRubCount;
    }
}

// --- creams --------------------------------------------------------------------------------------

void CreamTool::pick() {
    // The wash layer reads this index at each stamp to decide which applied mark to set, so
    // picking a cream without rubbing marks nothing.
    m_bath.creamIndex = m_index;
    // Index 1 or 2 maps to entry 0 or 1 of the pet's mask pictures.
    m_bath.maskSprite1->setTexture(m_bath.pet.maskPictures[m_index - 1]);
    m_bath.hairSprite->setTexture(kBathDryHair);
    m_bath.wash.clearTexture();
    m_bath.wash.clearTexture();
    // No new mood starts here: a running loop would keep changing the pet's picture beneath the
    // holes being rubbed.
    m_bath.petSprite->stopAllActions();
}

// Paints between the stroke ends the wash layer already holds. A distance of 1 or less paints
// nothing and keeps the start point, so small moves add up until they are long enough.
void CreamTool::moved() {
    m_bath.wash.strokeBrush();
}

// --- tissue --------------------------------------------------------------------------------------

void TissueTool::build() {
    noseDropSprite = m_bath.add("Noisdrop_bath_ipad.png", m_bath.pet.noseDropRest, 10);
    // At scale 0 the drop cannot be seen until pick() grows it.
    noseDropSprite->setScale(0);
    tissueSprite = m_bath.add("tissue_move_bath_ipad.png", kParked, 10);
}

void TissueTool::rest() {
    tissueSprite->setPosition(m_bath.pet.tissueRest);
}

void TissueTool::putDown() {
    tissueOn = 0;
}

void TissueTool::pick() {
    m_bath.cream1Applied = 0;
    m_bath.cream2Applied = 0;
    tissueOn = 1;
    tissueSprite->runAction(snug::MoveTo::create(0.5, {875, 250}));
    // A sequence, so the drop reaches scale 0.25 before it starts to slide.
    noseDropSprite->runAction(snug::Sequence::create({
        snug::ScaleTo::create(0.5, 0.25f),
        snug::MoveTo::create(0.5, m_bath.pet.noseDropSlide),
    }));
    m_bath.petSprite->stopAllActions();
    m_bath.SadAnimation();
}

// Each move event that meets the drop takes 0.003 off its scale. From 0.25, about 84 events bring
// it just below zero, and the next one that meets it ends the wipe. A scale of exactly 0 matches
// neither branch, so a drop that has not grown yet cannot finish it.
void TissueTool::moved() {
    if (tissueOn != 1) {
        return;
    }
    tissueSprite->setPosition(m_bath.touchPoint);
    if (!BathContext::meets(tissueSprite, noseDropSprite)) {
        return;
    }
    const float scale = noseDropSprite->scaleX();
    if (scale > 0) {
        noseDropSprite->setScale(static_cast<float>(static_cast<double>(scale) - 0.003));
    } else if (scale < 0) {
        noseDropSprite->setScale(0);
        // Sends the drop back while it is invisible, so the next pick grows it at its rest point.
        noseDropSprite->runAction(snug::MoveTo::create(0.001, m_bath.pet.noseDropRest));
        tissueSprite->setPosition(m_bath.pet.tissueRest);
        tissueOn = 0;
        m_bath.petSprite->stopAllActions();
        m_bath.NormalAnimation();
    }
}
