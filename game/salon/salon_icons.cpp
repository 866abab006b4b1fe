// The icon bookkeeping: which tool or colour is selected, and the bounce that shows it.

#include "engine/actions.hpp"
#include "engine/sprite.hpp"
#include "game/salon/haircut_scene.hpp"
#include "game/salon/salon_layout.hpp"

void HairCutScene::SetAccessory() {
    // The loop ends at Roller because the straightener's place comes from the pet's row, not from
    // the shared icon table.
    for (int tool = Comb; tool < Straightener; ++tool) {
        m_toolIcon[static_cast<std::size_t>(tool)]->setPosition(
            kSalonToolIcons[static_cast<std::size_t>(tool)].home);
    }
    for (int colour = 1; colour <= kColourButtonCount; ++colour) {
        m_colourButton[colourIndex(colour)]->setPosition(colourButtonHome(colour));
    }
    m_toolIcon[Straightener]->setPosition(m_pet.straightenerAfterPick);
}

// Actions stop before the icons are moved, since a jump still running would displace them again.
void HairCutScene::Reset_Flag() {
    for (snug::Sprite* icon : m_toolIcon) {
        icon->stopAllActions();
    }
    for (snug::Sprite* button : m_colourButton) {
        button->stopAllActions();
    }
    m_selectedTool = kToolCount;
    m_selectedColour = 0;
    SetAccessory();
}

void HairCutScene::bounce(snug::Sprite& icon) {
    // The jump has no net displacement, so repeating it does not make the icon drift. Replacing
    // m_bounce does not stop an earlier bounce; Reset_Flag() does that.
    m_bounce = snug::RepeatForever::create(snug::JumpBy::create(2, {0, 0}, 15, 1));
    icon.runAction(m_bounce);
}

void HairCutScene::select(snug::Sprite& icon) {
    m_salon.effects.play(ButtonSound, "BtnpressSound.mp3");
    // Must precede bounce(), or it would stop the new bounce too. It also clears both selections,
    // so the caller records its pick after select() returns.
    Reset_Flag();
    bounce(icon);
}

// The icon already selected is skipped, so touching it again neither replays the sound nor
// restarts its bounce. If a tool and a colour both lie under the finger, the colour wins: picking
// tool 2 and then colour 5 resets the tool to kToolCount.
void HairCutScene::pickToolOrColour() {
    const snug::Vec2 touch = m_salon.touchPoint;
    for (int tool = 0; tool < kToolCount; ++tool) {
        snug::Sprite& icon = *m_toolIcon[static_cast<std::size_t>(tool)];
        if (tool != m_selectedTool && icon.boundingBox().containsPoint(touch)) {
            select(icon);
            m_selectedTool = tool;
            break;
        }
    }
    // Colours 13 to 18 sit far off the screen, so only 1 to 12 can be picked here. No break: of two
    // buttons under the finger the later one wins.
    for (int colour = 1; colour <= kColourButtonCount; ++colour) {
        snug::Sprite& button = *m_colourButton[colourIndex(colour)];
        if (colour != m_selectedColour && button.boundingBox().containsPoint(touch)) {
            select(button);
            m_selectedColour = colour;
        }
    }
}

// kToolCount and 0 are tested first because neither is a valid index: colour 0 would become index
// -1 before the cast.
SalonTool* HairCutScene::currentTool() const {
    if (m_selectedTool != kToolCount) {
        return m_tools[static_cast<std::size_t>(m_selectedTool)].get();
    }
    if (m_selectedColour != 0) {
        return m_dyes[colourIndex(m_selectedColour)].get();
    }
    return nullptr;
}
