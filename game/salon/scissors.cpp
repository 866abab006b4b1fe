// The scissors: strands under the finger are cut shorter the nearer the finger is to their root, and
// every strand touched drops a falling lock.

#include "engine/director.hpp"
#include "engine/particles.hpp"
#include "engine/sprite.hpp"
#include "engine/texture.hpp"
#include "engine/texture_cache.hpp"
#include "game/salon/salon_context.hpp"
#include "game/salon/salon_tool.hpp"
#include "game/salon/styling_rules.hpp"

#include <algorithm>
#include <cmath>

namespace {

// The falling lock is the strand's own picture, a tenth of its length before the emitter's scale, so a
// long strand drops a long lock; it turns as it drifts down and is gone within a few seconds. It lives
// longer than the emitter's two seconds of emission, so each emitter drops exactly one lock.
constexpr float kLockSizeOfPicture = 0.1f;
// A cut lock falls as its rounded tip: the top third of its picture, a soft round tuft.
constexpr float kTuftOfPicture = 0.34f;
constexpr float kLockLife = 2.6f;
constexpr float kLockLifeVariance = 0.3f;
constexpr float kLockSpin = 240.0f;
constexpr float kLockSpinVariance = 120.0f;

// The root-to-finger distance, truncated to whole design units.
int distanceFromRoot(snug::Vec2 root, snug::Vec2 finger) {
    const double dx = static_cast<double>(finger.x) - static_cast<double>(root.x);
    const double dy = static_cast<double>(finger.y) - static_cast<double>(root.y);
    return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

class Scissors final : public SalonTool {
public:
    using SalonTool::SalonTool;

    void move() override {
        SalonContext& s = m_salon;
        s.effects.play(SalonEffects::ScissorsSound, "Scissor.m4a");
        s.forEachStrandUnderTouch([&s, this](int i, std::size_t) {
            snug::Sprite* lock = s.hair.longStrand(i);
            lock->setScaleY(scissorsCut(distanceFromRoot(s.hair.root(i), s.touchPoint), lock->scaleY()));
            const float scale = lock->scaleY();
            if (cutLooksSad(scale)) {
                s.face.reactOnce(SalonFace::Sad);
            } else if (cutLooksWeird(scale)) {
                s.face.reactOnce(SalonFace::Weird);
            }
            dropFallingHair(i, scale);
        });
    }

private:
    // The emitter removes itself once its lock has fallen; the layer holds it until then.
    void dropFallingHair(int strand, float scale) {
        SalonContext& s = m_salon;
        const auto at = static_cast<std::size_t>(strand);
        if (const std::string* picture = longStrandPicture(s.style[at], s.colour[at], NaturalCurl::Cat)) {
            m_lastLockPicture = snug::Director::instance().textureCache().addImage(*picture);
        }
        auto emitter = snug::ParticleEmitter::createSnow(1);
        emitter->setTexture(m_lastLockPicture);
        emitter->setPictureTop(kTuftOfPicture);
        emitter->setPosition(s.touchDot->position());
        const snug::Vec2 root = s.hair.root(strand);
        emitter->setGravity({root.x < 462 ? -root.x : root.x, -root.y});
        emitter->setDuration(2);
        emitter->setScale(fallingHairScale(scale));
        if (m_lastLockPicture) {
            const float longer = std::max(m_lastLockPicture->size().width, m_lastLockPicture->size().height);
            emitter->setStartSize(longer * kLockSizeOfPicture, longer * kLockSizeOfPicture * 0.2f);
        }
        emitter->setLife(kLockLife, kLockLifeVariance);
        emitter->setSpin(kLockSpin, kLockSpinVariance);
        emitter->setAutoRemoveOnFinish(true);
        s.layer.addChild(emitter, 4);
    }

    // The last falling lock's picture: it stands in for a strand whose colour has none.
    std::shared_ptr<snug::Texture> m_lastLockPicture;
};

} // namespace

std::unique_ptr<SalonTool> makeScissors(SalonContext& salon) {
    return std::make_unique<Scissors>(salon);
}
