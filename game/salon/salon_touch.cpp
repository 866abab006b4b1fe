// The salon's touch handling: a touch-down picks and starts, a move styles with the selected tool, a
// lift (or a cancel) silences everything and hands the end to the tool.

#include "engine/director.hpp"
#include "engine/log.hpp"
#include "engine/sprite.hpp"
#include "game/salon/haircut_scene.hpp"
#include "game/salon/salon_pets.hpp"

// A finger that lands while another styles is left out: it neither picks nor moves the tool.
void HairCutScene::onTouchesBegan(const snug::TouchSet& touches) {
    const snug::Touch* finger = m_strokeFinger.land(touches);
    if (finger == nullptr) {
        return;
    }
    const snug::Vec2 touch = touchPointGL(*finger);
    if (m_pet.logsTouchDown) {
        snug::log("Began --->  X : %f  Y : %f", static_cast<double>(touch.x), static_cast<double>(touch.y));
    }
    // Only a landing finger sets touchDownPoint here; moves and the end of the touch overwrite
    // touchPoint alone, so the two points span the drag so far.
    m_salon.touchPoint = m_salon.touchDownPoint = touch;
    m_salon.face.armForTouch();
    m_salon.touchDot->setPosition(touch);
    m_salon.largeTouchDot->setPosition(touch);

    // The pick has to come before currentTool() is read, so a touch on an icon begins with the
    // tool just picked. When no tool is selected the pointer is null and the touch styles nothing.
    pickToolOrColour();
    if (SalonTool* tool = currentTool()) {
        tool->begin();
    }
}

void HairCutScene::onTouchesMoved(const snug::TouchSet& touches) {
    const snug::Touch* finger = m_strokeFinger.follow(touches);
    if (finger == nullptr) {
        return;
    }
    snug::Director::instance().purgeCachedTextures();
    const snug::Vec2 touch = touchPointGL(*finger);
    if (m_pet.logsRollerFlagOnMove) {
        snug::log("Moved --->  X : %f  Y : %f, %d", static_cast<double>(touch.x),
                  static_cast<double>(touch.y), isToolSelected(Roller) ? 1 : 0);
    } else {
        snug::log("Moved --->  X : %f  Y : %f", static_cast<double>(touch.x), static_cast<double>(touch.y));
    }
    // The context and both dots must be up to date before the tool moves, because tools read them
    // from there: the scissors measure each root's distance to touchPoint and drop the falling
    // lock at touchDot.
    m_salon.touchPoint = touch;
    m_salon.touchDot->setPosition(touch);
    m_salon.largeTouchDot->setPosition(touch);
    if (SalonTool* tool = currentTool()) {
        tool->move();
    }
}

void HairCutScene::onTouchesEnded(const snug::TouchSet& touches) {
    const snug::Touch* finger = m_strokeFinger.lift(touches);
    if (finger == nullptr) {
        return;
    }
    // The shared shutdown runs before the tool's lift(), so whatever the tool starts there is not
    // stopped again by it.
    endTouch(*finger);
    if (SalonTool* tool = currentTool()) {
        tool->lift();
    }
}

void HairCutScene::onTouchesCancelled(const snug::TouchSet& touches) {
    const snug::Touch* finger = m_strokeFinger.lift(touches);
    if (finger == nullptr) {
        return;
    }
    endTouch(*finger);
    // A tool that doesn't override cancel() gets its lift() from this call, so both endings match
    // unless a tool chooses otherwise.
    if (SalonTool* tool = currentTool()) {
        tool->cancel();
    }
}

void HairCutScene::endTouch(const snug::Touch& finger) {
    m_salon.touchPoint = touchPointGL(finger);
    m_salon.star.Star_Hide();
    m_salon.effects.stopEach();
    // Stops every long strand, not just those under the finger, since the stroke may have set
    // others moving on its way.
    for (int i = 0; i < kHairStrandCount; ++i) {
        m_hair.longStrand(i)->stopAllActions();
    }
}
