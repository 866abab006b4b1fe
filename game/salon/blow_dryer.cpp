// The blow dryer: a touch-down blows every strand away from the finger with the blow animation, a
// move blows again without it, and lifting the finger straightens all the hair.

#include "engine/actions.hpp"
#include "engine/animate.hpp"
#include "engine/sprite.hpp"
#include "game/salon/haircut_scene.hpp"
#include "game/salon/styling_rules.hpp"

#include <string>
#include <vector>

namespace {

constexpr int kBlowFrames = 4;
constexpr float kBlowFrameDelay = 0.03f;

// The four blow frames of a colour, natural (0) or dye 1 to 18; empty when the colour has none.
std::vector<std::string> blowFrames(int colour) {
    std::vector<std::string> frames;
    if (colour < 0 || colour > kDyeColourCount) {
        return frames;
    }
    const std::string prefix =
        colour == 0 ? "cat_Blow_Animation" : "Color" + std::to_string(colour) + "_Blow_Animation";
    for (int frame = 1; frame <= kBlowFrames; ++frame) {
        frames.push_back(prefix + std::to_string(frame) + "_ipad.png");
    }
    return frames;
}

} // namespace

void HairCutScene::startDryer() {
    playEffect(DryerSound, "HairDryer.m4a", true);
    // The blow reaction's stop-all also ends the dryer loop just started: the pet's yelp wins.
    reactOnce(m_blowOnce, &HairCutScene::BlowAnimation);
    buildBlowAnimations();
    blowStrands(true, kFanStepAtTouchDown);
}

void HairCutScene::buildBlowAnimations() {
    for (std::size_t i = 0; i < kHairStrandCount; ++i) {
        const std::vector<std::string> frames = blowFrames(m_colour[i]);
        if (frames.empty()) {
            m_blowAnimation[i] = nullptr;
            m_blowAnimate[i] = nullptr;
            m_blowRepeat[i] = nullptr;
            continue;
        }
        m_blowAnimation[i] = snug::Animation::createWithNames(frames, kBlowFrameDelay);
        m_blowAnimate[i] = snug::Animate::create(m_blowAnimation[i]);
        m_blowRepeat[i] = snug::RepeatForever::create(m_blowAnimate[i]);
    }
}

void HairCutScene::dryerMove() {
    playEffect(DryerSound, "HairDryer.m4a");
    blowStrands(false, kFanStepOnMove);
}

void HairCutScene::blowStrands(bool touchDown, float fanStep) {
    const snug::Vec2 finger = m_largeTouchDot->position();
    auto turn = [&](int strand, float rotation) {
        const auto at = static_cast<std::size_t>(strand);
        m_hair.longStrand(strand)->setRotation(rotation);
        m_prevCombAngle[at] = m_combAngle[at] = rotation;
        if (touchDown && m_blowRepeat[at]) {
            m_hair.longStrand(strand)->runAction(m_blowRepeat[at]);
        }
    };

    if (!m_largeTouchDot->boundingBox().intersectsRect(m_headRegion->boundingBox())) {
        if (const std::optional<float> rotation = blowRowRotation(finger)) {
            for (int i = 0; i < kHairStrandCount; ++i) {
                turn(i, *rotation);
            }
        }
        return;
    }

    for (int i = 0; i < kHairStrandCount; ++i) {
        if (const std::optional<float> rotation = blowDiagonalRotation(finger, m_hair.root(i))) {
            turn(i, *rotation);
        }
    }
    // The strands right under the nozzle fan out; the comb does not learn these angles.
    float angle = 0.0f;
    for (int i = 0; i < kHairStrandCount; ++i) {
        if (largeTouchDotHits(i)) {
            m_hair.longStrand(i)->setRotation(angle);
            angle += fanStep;
        }
    }
}

void HairCutScene::dryerLifted() {
    reactOnce(m_happyOnce, &HairCutScene::HappyAnimation);
    for (int i = 0; i < kHairStrandCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        m_style[at] = kStraightStyle;
        m_hair.setLongPicture(i, kStraightStyle, m_colour[at], NaturalCurl::Cat);
    }
}
