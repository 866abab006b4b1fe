// The icon bookkeeping: which tool or colour is selected, and the bounce that shows it.

#include "engine/actions.hpp"
#include "engine/sprite.hpp"
#include "game/salon/haircut_scene.hpp"
#include "game/salon/salon_layout.hpp"

void HairCutScene::SetAccessory() {
    for (int tool = Comb; tool < Straightener; ++tool) {
        m_toolIcon[static_cast<std::size_t>(tool)]->setPosition(
            kSalonToolIcons[static_cast<std::size_t>(tool)].home);
    }
    for (int colour = 1; colour <= kColourButtonCount; ++colour) {
        m_colourButton[colourIndex(colour)]->setPosition(colourButtonHome(colour));
    }
    m_toolIcon[Straightener]->setPosition(m_pet.straightenerAfterPick);
}

void HairCutScene::Reset_Flag() {
    for (std::size_t tool = 0; tool < m_toolIcon.size(); ++tool) {
        m_toolIcon[tool]->stopAllActions();
        m_toolFlag[tool] = 0;
    }
    for (std::size_t colour = 0; colour < m_colourButton.size(); ++colour) {
        m_colourButton[colour]->stopAllActions();
        m_colourFlag[colour] = 0;
    }
    SetAccessory();
}

void HairCutScene::bounce(snug::Sprite& icon) {
    m_bounce = snug::RepeatForever::create(snug::JumpBy::create(2, {0, 0}, 15, 1));
    icon.runAction(m_bounce);
}

void HairCutScene::select(snug::Sprite& icon, int& flag) {
    playEffect(ButtonSound, "BtnpressSound.mp3");
    Reset_Flag();
    bounce(icon);
    flag = 1;
}

void HairCutScene::pickToolOrColour() {
    for (std::size_t tool = 0; tool < m_toolIcon.size(); ++tool) {
        if (m_toolFlag[tool] == 0 && m_toolIcon[tool]->boundingBox().containsPoint(m_touchPoint)) {
            select(*m_toolIcon[tool], m_toolFlag[tool]);
            break;
        }
    }
    // Colours 13 to 18 sit far off the screen, so only 1 to 12 can be picked here.
    for (std::size_t colour = 0; colour < m_colourButton.size(); ++colour) {
        if (m_colourFlag[colour] == 0 && m_colourButton[colour]->boundingBox().containsPoint(m_touchPoint)) {
            select(*m_colourButton[colour], m_colourFlag[colour]);
        }
    }
}

int HairCutScene::selectedTool() const {
    for (int tool = 0; tool < kToolCount; ++tool) {
        if (m_toolFlag[static_cast<std::size_t>(tool)] == 1) {
            return tool;
        }
    }
    return kToolCount;
}

int HairCutScene::selectedColour() const {
    for (int colour = 1; colour <= kColourButtonCount; ++colour) {
        if (m_colourFlag[colourIndex(colour)] == 1) {
            return colour;
        }
    }
    return 0;
}
