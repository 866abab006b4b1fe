// The hair oil, the roller, the straightener and the dyes: each pleases the pet once per touch and
// works on the strands under the finger.

#include "engine/sprite.hpp"
#include "game/salon/salon_context.hpp"
#include "game/salon/salon_pets.hpp"
#include "game/salon/salon_tool.hpp"
#include "game/salon/styling_rules.hpp"

namespace {

// Happy once per touch, then the tool's sound: it cuts the happy sound short, the tool is heard over
// the pet.
void pleaseThenPlay(SalonContext& salon, SalonEffects::Slot slot, const char* sound) {
    salon.face.reactOnce(SalonFace::Happy);
    salon.effects.play(slot, sound);
}

class HairOil final : public SalonTool {
public:
    using SalonTool::SalonTool;

    void move() override {
        SalonContext& s = m_salon;
        s.star.Run_StarAnimation(s.touchPoint.x, s.touchPoint.y);
        pleaseThenPlay(s, SalonEffects::OilSound, "DressUpBtn.mp3");
        s.forEachStrandUnderTouch([&s](int i, std::size_t) {
            snug::Sprite* lock = s.hair.longStrand(i);
            lock->setScaleY(oiledScale(lock->scaleY(), s.spriteScale.y));
        });
        if (s.pet.faceAfterOil) {
            // The running reaction shows its own frame again at its next frame change.
            s.face.sprite()->setTexture(s.pet.faceAfterOil);
        }
    }
};

class Curler final : public SalonTool {
public:
    Curler(SalonContext& salon, int style) : SalonTool(salon), m_style(style) {}

    void move() override {
        SalonContext& s = m_salon;
        pleaseThenPlay(s, SalonEffects::CurlSound, "CSC.m4a");
        s.forEachStrandUnderTouch([&s, this](int i, std::size_t at) {
            s.hair.setLongPicture(i, m_style, s.colour[at], NaturalCurl::Cat);
            s.style[at] = m_style;
        });
    }

private:
    int m_style;
};

class DyeSpray final : public SalonTool {
public:
    DyeSpray(SalonContext& salon, int colour) : SalonTool(salon), m_colour(colour) {}

    void move() override {
        SalonContext& s = m_salon;
        pleaseThenPlay(s, SalonEffects::DyeSound, "sprey.m4a");
        s.forEachStrandUnderTouch([&s, this](int i, std::size_t at) {
            s.colour[at] = m_colour;
            s.hair.setLongPicture(i, s.style[at], m_colour, NaturalCurl::Cat);
            s.hair.setShortPicture(i, s.style[at], m_colour, NaturalCurl::Cat);
        });
    }

private:
    int m_colour;
};

} // namespace

std::unique_ptr<SalonTool> makeHairOil(SalonContext& salon) {
    return std::make_unique<HairOil>(salon);
}
std::unique_ptr<SalonTool> makeCurler(SalonContext& salon, int style) {
    return std::make_unique<Curler>(salon, style);
}
std::unique_ptr<SalonTool> makeDyeSpray(SalonContext& salon, int colour) {
    return std::make_unique<DyeSpray>(salon, colour);
}
