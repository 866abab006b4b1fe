// The six tools and the finger: what each pick sets up and what each touch does in the active mode.

#include "engine/actions.hpp"
#include "engine/director.hpp"
#include "engine/log.hpp"
#include "engine/menu.hpp"
#include "engine/services/audio_player.hpp"
#include "engine/sprite.hpp"
#include "game/bath/bath_pets.hpp"
#include "game/bath/bath_scene.hpp"

namespace {

using Tool = BathScene::Tool;

constexpr snug::Vec2 kHandRest{-604, -100};

// What a pick sets, beyond the steps all picks share.
struct PickModes {
    snug::Vec2 shiftedOffset; // the picked button, 25 units outward
    int shampooState;
    int towelOn;
    int tissueOn;
    bool creamPaintOn;
    bool clearsCreams; // cream1Applied and cream2Applied back to 0
    int creamIndex;    // 0 keeps the last cream
};

constexpr PickModes kPicks[] = {
    /* shower  */ {{-480, 150}, 0, 0, 0, false, false, 0},
    /* shampoo */ {{-480, -50}, 1, 0, 0, false, true, 0},
    /* towel   */ {{-480, -270}, 0, 1, 0, false, true, 0},
    /* cream 1 */ {{480, 150}, 0, 0, 0, true, false, 1},
    /* cream 2 */ {{480, -50}, 0, 0, 0, true, false, 2},
    /* tissue  */ {{480, -270}, 0, 0, 1, false, true, 0},
};

bool meets(const snug::Node* a, const snug::Node* b) {
    return a->boundingBox().intersectsRect(b->boundingBox());
}

} // namespace

// --- picks ---------------------------------------------------------------------------------------

void BathScene::pickTool(Tool tool) {
    auto& director = snug::Director::instance();
    playButtonSound();
    director.purgeCachedTextures();

    Menu_Position();

    const PickModes& modes = kPicks[static_cast<std::size_t>(tool)];
    toolItem(tool)->setPosition(modes.shiftedOffset);
    shampooState = modes.shampooState;
    towelOn = modes.towelOn;
    handRubOn = 0;
    tissueOn = modes.tissueOn;
    creamPaintOn = modes.creamPaintOn;
    if (modes.clearsCreams) {
        cream1Applied = 0;
        cream2Applied = 0;
    }
    if (modes.creamIndex != 0) {
        creamIndex = modes.creamIndex;
    }
    if (tool == Tool::Towel) {
        happyPending = true;
    }
    handSprite->setPosition(kHandRest);

    if (tool == Tool::Shower) {
        return;
    }
    // Another tool turns the water off, silently: no foam cleared by the switch itself, no mood.
    if (showerOn == 1) {
        director.audio().stopAllEffects();
        valveSprite->runAction(snug::RotateBy::create(0.5, -180));
        showerOn = 0;
        showerSprite->setVisible(false);
    }
    clearFoam();
}

void BathScene::clearFoam() {
    for (snug::Sprite* foam : foamSprites) {
        foam->setOpacity(0);
    }
}

void BathScene::Shower_Action() {
    pickTool(Tool::Shower);
    showerToggle();
}

void BathScene::showerToggle() {
    auto& audio = snug::Director::instance().audio();
    valveSprite->stopAllActions();
    if (showerOn == 0) {
        audio.stopAllEffects();
        audio.playEffect(kBathShowerSound, true);
        valveSprite->runAction(snug::RotateBy::create(0.5, 180));
        showerOn = 1;
        showerSprite->setVisible(true);
        hairSprite->setTexture(kBathWetHair);
    } else {
        audio.stopAllEffects();
        valveSprite->runAction(snug::RotateBy::create(0.5, -180));
        showerOn = 0;
        showerSprite->setVisible(false);
        clearFoam();
        petSprite->stopAllActions();
        SadAnimation();
    }
    if (cream1Applied == 1) {
        cream1Rinsed = 1;
    }
    if (cream2Applied == 1) {
        cream2Rinsed = 1;
    }
    // Turning the water on leaves the running mood loop alone: it puts its own picture back soon.
    petSprite->setTexture(pet.sad2);
    clearTexture();
}

void BathScene::Shampoo_Action() {
    pickTool(Tool::Shampoo);
    bottleSprite->runAction(snug::MoveTo::create(0.5, {150, 334}));
    hairSprite->setTexture(kBathDryHair);
    clearTexture();
}

void BathScene::Towel_Action() {
    pickTool(Tool::Towel);
    towelSprite->runAction(snug::MoveTo::create(0.5, pet.towelWork));
}

void BathScene::Cream1_Action() {
    pickTool(Tool::Cream1);
    maskSprite1->setTexture(pet.maskPictures[0]);
    hairSprite->setTexture(kBathDryHair);
    clearTexture();
    clearTexture();
    petSprite->stopAllActions();
}

void BathScene::Cream2_Action() {
    pickTool(Tool::Cream2);
    maskSprite1->setTexture(pet.maskPictures[1]);
    hairSprite->setTexture(kBathDryHair);
    clearTexture();
    clearTexture();
    petSprite->stopAllActions();
}

void BathScene::Tissue_Action() {
    pickTool(Tool::Tissue);
    tissueSprite->runAction(snug::MoveTo::create(0.5, {875, 250}));
    noseDropSprite->runAction(snug::Sequence::create({
        snug::ScaleTo::create(0.5, 0.25f),
        snug::MoveTo::create(0.5, pet.noseDropSlide),
    }));
    petSprite->stopAllActions();
    SadAnimation();
}

// --- touch began ---------------------------------------------------------------------------------

// A finger that lands during another's stroke is left out: it neither paints nor moves the stroke.
void BathScene::onTouchesBegan(const snug::TouchSet& touches) {
    const snug::Touch* finger = m_strokeFinger.land(touches);
    if (finger == nullptr) {
        return;
    }
    touchPoint = touchPointGL(*finger);
    if (pet.logsBeganAndMoved) {
        snug::log("Began --->  X : %f  Y : %f", static_cast<double>(touchPoint.x),
                  static_cast<double>(touchPoint.y));
    }
    brushSprite->setPosition(touchPoint);
    strokeTo = touchPoint;
    strokeFrom = touchPoint;
    m_strokeLayered = false;

    if (valveSprite->boundingBox().containsPoint(touchPoint)) {
        Shower_Action();
    }
    if (shampooState == 2 && meets(bottleSprite, hairSprite)) {
        shampooState = 3;
    }
}

// --- touch moved ---------------------------------------------------------------------------------

void BathScene::onTouchesMoved(const snug::TouchSet& touches) {
    const snug::Touch* finger = m_strokeFinger.follow(touches);
    if (finger == nullptr) {
        return;
    }
    touchPoint = touchPointGL(*finger);
    if (pet.logsBeganAndMoved) {
        snug::log("Moved --->  X : %f  Y : %f", static_cast<double>(touchPoint.x),
                  static_cast<double>(touchPoint.y));
    }
    if (handRubOn == 1) {
        rubFoam();
    }
    if (shampooState == 1 || shampooState == 2) {
        dragBottle();
    }
    if (tissueOn == 1) {
        wipeNose();
    }
    if (towelOn == 1) {
        rubTowel();
    }
    strokeTo = touchPoint;
    strokeBrush();
}

void BathScene::rubFoam() {
    handSprite->setPosition(touchPoint);
    for (snug::Sprite* foam : foamSprites) {
        if (meets(handSprite, foam) && foam->opacity() != 255) {
            foam->setOpacity(static_cast<std::uint8_t>(foam->opacity() + 1));
        }
        // Once every patch is fully grown the hand no longer makes the pet blow.
        if (meets(handSprite, petSprite) && foam->opacity() != 255 && blowPending) {
            blowPending = false;
            petSprite->stopAllActions();
            BlowAnimation();
        }
    }
}

void BathScene::dragBottle() {
    bottleSprite->setPosition(touchPoint);
    shampooState = 2;
}

void BathScene::wipeNose() {
    tissueSprite->setPosition(touchPoint);
    if (!meets(tissueSprite, noseDropSprite)) {
        return;
    }
    const float scale = noseDropSprite->scaleX();
    if (scale > 0) {
        noseDropSprite->setScale(static_cast<float>(static_cast<double>(scale) - 0.003));
    } else if (scale < 0) {
        noseDropSprite->setScale(0);
        noseDropSprite->runAction(snug::MoveTo::create(0.001, pet.noseDropRest));
        tissueSprite->setPosition(pet.tissueRest);
        tissueOn = 0;
        petSprite->stopAllActions();
        NormalAnimation();
    }
}

void BathScene::rubTowel() {
    towelSprite->setPosition(touchPoint);
    if (meets(towelSprite, hairSprite) && towelRubCount > 200) {
        petSprite->setTexture(pet.normal1);
        hairSprite->setTexture(kBathDryHair);
        towelRubCount = 0;
        towelOn = 0;
        towelSprite->setPosition(kParked);
        clearTexture();
        if (happyPending) {
            happyPending = false;
            petSprite->stopAllActions();
            HappyAnimation();
        }
    } else if (meets(towelSprite, petSprite)) {
        ++towelRubCount;
    }
}

// --- touch ended ---------------------------------------------------------------------------------

void BathScene::onTouchesEnded(const snug::TouchSet& touches) {
    const snug::Touch* finger = m_strokeFinger.lift(touches);
    if (finger == nullptr) {
        return;
    }
    touchPoint = touchPointGL(*finger);
    if (pet.logsEnded) {
        snug::log("Ended --->  X : %f  Y : %f", static_cast<double>(touchPoint.x),
                  static_cast<double>(touchPoint.y));
    }
    // The shower loop is not among these and keeps running.
    auto& audio = snug::Director::instance().audio();
    for (const SoundHandle* handle :
         {&normalSoundId, &happySoundId, &sadSoundId, &blowSoundId, &buttonSoundId}) {
        if (handle->played) {
            audio.stopEffect(handle->id);
        }
    }
    if (meets(bottleSprite, hairSprite) && shampooState == 3) {
        squeezeBottle();
    }
}

// A cancelled touch only frees the scene for the next stroke: the bath has never ended anything on one.
void BathScene::onTouchesCancelled(const snug::TouchSet& touches) {
    m_strokeFinger.lift(touches);
}

void BathScene::squeezeBottle() {
    playButtonSound();

    const snug::Vec2 at = bottleSprite->position();
    std::vector<std::shared_ptr<snug::Action>> tilt{
        snug::MoveTo::create(0.01, at),
        snug::RotateTo::create(0.3, 45),
        snug::RotateTo::create(0.3, 0),
    };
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
