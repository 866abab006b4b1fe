// The blow dryer: a touch-down blows every strand away from the finger with the blow animation, a
// move blows again without it, and lifting the finger straightens all the hair.

#include "engine/actions.hpp"
#include "engine/animate.hpp"
#include "engine/sprite.hpp"
#include "game/salon/salon_context.hpp"
#include "game/salon/salon_tool.hpp"
#include "game/salon/styling_rules.hpp"

#include <array>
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

class BlowDryer final : public SalonTool {
public:
    using SalonTool::SalonTool;

    void begin() override {
        m_salon.effects.play(SalonEffects::DryerSound, "HairDryer.m4a", true);
        // The blow reaction's stop-all also ends the dryer loop just started: the pet's yelp wins.
        m_salon.face.reactOnce(SalonFace::Blow);
        buildBlowAnimations();
        blowStrands(true, kFanStepAtTouchDown);
    }

    void move() override {
        m_salon.effects.play(SalonEffects::DryerSound, "HairDryer.m4a");
        blowStrands(false, kFanStepOnMove);
    }

    void lift() override {
        m_salon.face.reactOnce(SalonFace::Happy);
        for (int i = 0; i < kHairStrandCount; ++i) {
            const auto at = static_cast<std::size_t>(i);
            m_salon.style[at] = kStraightStyle;
            m_salon.hair.setLongPicture(i, kStraightStyle, m_salon.colour[at], NaturalCurl::Cat);
        }
    }

private:
    void buildBlowAnimations() {
        for (std::size_t i = 0; i < kHairStrandCount; ++i) {
            const std::vector<std::string> frames = blowFrames(m_salon.colour[i]);
            m_blow[i] = frames.empty() ? nullptr
                                       : snug::RepeatForever::create(snug::Animate::create(
                                             snug::Animation::createWithNames(frames, kBlowFrameDelay)));
        }
    }

    void blowStrands(bool touchDown, float fanStep) {
        SalonContext& s = m_salon;
        const snug::Vec2 finger = s.largeTouchDot->position();
        auto turn = [&](int strand, float rotation) {
            const auto at = static_cast<std::size_t>(strand);
            s.hair.longStrand(strand)->setRotation(rotation);
            s.prevCombAngle[at] = s.combAngle[at] = rotation;
            if (touchDown && m_blow[at]) {
                s.hair.longStrand(strand)->runAction(m_blow[at]);
            }
        };

        if (!s.largeTouchDot->boundingBox().intersectsRect(s.headRegion->boundingBox())) {
            if (const std::optional<float> rotation = blowRowRotation(finger)) {
                for (int i = 0; i < kHairStrandCount; ++i) {
                    turn(i, *rotation);
                }
            }
            return;
        }

        for (int i = 0; i < kHairStrandCount; ++i) {
            if (const std::optional<float> rotation = blowDiagonalRotation(finger, s.hair.root(i))) {
                turn(i, *rotation);
            }
        }
        // The strands right under the nozzle fan out; the comb does not learn these angles.
        float angle = 0.0f;
        for (int i = 0; i < kHairStrandCount; ++i) {
            if (s.largeTouchDotHits(i)) {
                s.hair.longStrand(i)->setRotation(angle);
                angle += fanStep;
            }
        }
    }

    // Rebuilt at each touch-down; each holds its frames' pictures until the next one.
    std::array<std::shared_ptr<snug::RepeatForever>, kHairStrandCount> m_blow{};
};

} // namespace

std::unique_ptr<SalonTool> makeBlowDryer(SalonContext& salon) {
    return std::make_unique<BlowDryer>(salon);
}
