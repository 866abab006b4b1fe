// The salon's touch handling: a touch-down picks and starts, a move styles with the selected tool, a
// lift (or a cancel) silences everything and, with the dryer, straightens the hair.

#include "engine/director.hpp"
#include "engine/log.hpp"
#include "engine/services/audio_player.hpp"
#include "engine/sprite.hpp"
#include "game/salon/haircut_scene.hpp"
#include "game/salon/salon_pets.hpp"

void HairCutScene::onTouchesBegan(const snug::TouchSet& touches) {
    m_touchPoint = touchPointGL(touches);
    if (m_pet.logsTouchDown) {
        snug::log("Began --->  X : %f  Y : %f", static_cast<double>(m_touchPoint.x),
                  static_cast<double>(m_touchPoint.y));
    }
    m_happyOnce = m_sadOnce = m_blowOnce = m_weirdOnce = 1;
    m_touchDownPoint = m_touchPoint;
    m_touchDot->setPosition(m_touchPoint);
    m_largeTouchDot->setPosition(m_touchPoint);

    pickToolOrColour();
    if (m_toolFlag[BlowDryer] == 1) {
        startDryer();
    }
}

void HairCutScene::onTouchesMoved(const snug::TouchSet& touches) {
    snug::Director::instance().purgeCachedTextures();
    m_touchPoint = touchPointGL(touches);
    if (m_pet.logsRollerFlagOnMove) {
        snug::log("Moved --->  X : %f  Y : %f, %d", static_cast<double>(m_touchPoint.x),
                  static_cast<double>(m_touchPoint.y), m_toolFlag[Roller]);
    } else {
        snug::log("Moved --->  X : %f  Y : %f", static_cast<double>(m_touchPoint.x),
                  static_cast<double>(m_touchPoint.y));
    }
    m_touchDot->setPosition(m_touchPoint);
    m_largeTouchDot->setPosition(m_touchPoint);
    m_dragPoint = m_touchPoint;

    switch (selectedTool()) {
    case Comb:
        combMove();
        return;
    case BlowDryer:
        dryerMove();
        return;
    case Scissors:
        scissorsMove();
        return;
    case HairOil:
        hairOilMove();
        return;
    case Roller:
        curlMove(kCurlyStyle, "CSC.m4a");
        return;
    case Straightener:
        curlMove(kStraightStyle, "CSC.m4a");
        return;
    default:
        break;
    }
    if (const int colour = selectedColour(); colour != 0) {
        dyeMove(colour);
    }
}

void HairCutScene::onTouchesEnded(const snug::TouchSet& touches) {
    m_touchPoint = touchPointGL(touches);
    Star_Hide();
    // Also silences the button sound of a pick made by this touch.
    auto& audio = snug::Director::instance().audio();
    for (const unsigned id : m_effect) {
        audio.stopEffect(id);
    }
    for (int i = 0; i < kHairStrandCount; ++i) {
        m_hair.longStrand(i)->stopAllActions();
    }
    if (m_toolFlag[BlowDryer] == 1) {
        dryerLifted();
    }
}

void HairCutScene::onTouchesCancelled(const snug::TouchSet& touches) {
    onTouchesEnded(touches);
}

bool HairCutScene::touchDotHits(int strand) const {
    return m_touchDot->boundingBox().intersectsRect(m_hair.longStrand(strand)->boundingBox());
}

bool HairCutScene::largeTouchDotHits(int strand) const {
    return m_largeTouchDot->boundingBox().intersectsRect(m_hair.longStrand(strand)->boundingBox());
}
