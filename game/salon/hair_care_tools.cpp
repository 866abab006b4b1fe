// The hair oil, the roller, the straightener and the dyes: each pleases the pet once per touch and
// works on the strands under the finger.

#include "engine/sprite.hpp"
#include "game/salon/haircut_scene.hpp"
#include "game/salon/salon_pets.hpp"
#include "game/salon/styling_rules.hpp"

void HairCutScene::careToolStart(EffectSlot slot, const char* sound) {
    reactOnce(m_happyOnce, &HairCutScene::HappyAnimation);
    // Cuts the happy sound short: the tool is heard over the pet.
    playEffect(slot, sound);
}

void HairCutScene::hairOilMove() {
    Run_StarAnimation(m_touchPoint.x, m_touchPoint.y);
    careToolStart(OilSound, "DressUpBtn.mp3");
    for (int i = 0; i < kHairStrandCount; ++i) {
        if (touchDotHits(i)) {
            snug::Sprite* lock = m_hair.longStrand(i);
            lock->setScaleY(oiledScale(lock->scaleY(), m_spriteScale.y));
        }
    }
    if (m_pet.faceAfterOil) {
        // The running reaction shows its own frame again at its next frame change.
        m_face->setTexture(m_pet.faceAfterOil);
    }
}

void HairCutScene::curlMove(int style, const char* sound) {
    careToolStart(CurlSound, sound);
    for (int i = 0; i < kHairStrandCount; ++i) {
        if (touchDotHits(i)) {
            const auto at = static_cast<std::size_t>(i);
            m_hair.setLongPicture(i, style, m_colour[at], NaturalCurl::Cat);
            m_style[at] = style;
        }
    }
}

void HairCutScene::dyeMove(int colour) {
    careToolStart(DyeSound, "sprey.m4a");
    for (int i = 0; i < kHairStrandCount; ++i) {
        if (touchDotHits(i)) {
            const auto at = static_cast<std::size_t>(i);
            m_colour[at] = colour;
            m_hair.setLongPicture(i, m_style[at], colour, NaturalCurl::Cat);
            m_hair.setShortPicture(i, m_style[at], colour, NaturalCurl::Cat);
        }
    }
}
