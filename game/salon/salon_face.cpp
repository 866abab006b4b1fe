/*
 * Runs the pet's face reactions, each a sound in its own effect slot plus an endless loop of two
 * pictures on one sprite. build() must come first, as it creates that sprite. The named animation
 * methods start a reaction at once, while reactOnce() also consults the flags that armForTouch()
 * sets.
 */
#include "game/salon/salon_face.hpp"

#include "engine/actions.hpp"
#include "engine/animate.hpp"
#include "engine/director.hpp"
#include "engine/sprite.hpp"
#include "engine/texture_cache.hpp"
#include "game/salon/salon_pets.hpp"

namespace {

// Indexed by Reaction, so the order must follow that enum: Blow is 3 and finds BlowSound.
constexpr std::array<SalonEffects::Slot, SalonFace::kReactionCount> kReactionSlot{
    SalonEffects::NormalSound, SalonEffects::HappySound, SalonEffects::SadSound, SalonEffects::BlowSound,
    SalonEffects::WeirdSound};

} // namespace

SalonFace::SalonFace(const SalonPet& pet, SalonEffects& effects) : m_pet(pet), m_effects(effects) {}

void SalonFace::build(snug::Node& layer) {
    auto& textures = snug::Director::instance().textureCache();
    for (int r = 0; r < kReactionCount; ++r) {
        const SalonReaction& reaction = row(static_cast<Reaction>(r));
        m_pictures.push_back(textures.addImage(reaction.frame1));
        m_pictures.push_back(textures.addImage(reaction.frame2));
    }
    auto face = snug::Sprite::create(m_pet.face);
    face->setPosition(m_pet.faceAt);
    m_face = face.get();
    layer.addChild(face);
}

void SalonFace::NormalAnimation() {
    play(Normal);
}
void SalonFace::HappyAnimation() {
    play(Happy);
}
void SalonFace::SadAnimation() {
    play(Sad);
}
void SalonFace::BlowAnimation() {
    play(Blow);
}
void SalonFace::WeardAnimation() {
    play(Weird);
}

void SalonFace::armForTouch() {
    m_armed.fill(true);
}

// Flags are kept per reaction: in one touch Happy, Sad, Happy starts the first two and ignores the
// third, leaving Sad running. Before the first armForTouch() all flags are false and nothing
// starts.
void SalonFace::reactOnce(Reaction reaction) {
    if (!m_armed[reaction]) {
        return;
    }
    m_armed[reaction] = false;
    // The old loop never ends by itself and play() does not stop it; left running, it would keep
    // changing the picture alongside the new one.
    m_face->stopAllActions();
    play(reaction);
}

void SalonFace::play(Reaction reaction) {
    const SalonReaction& r = row(reaction);
    m_effects.play(kReactionSlot[reaction], r.sound);
    m_running = snug::RepeatForever::create(
        snug::Animate::create(snug::Animation::createWithNames({r.frame1, r.frame2}, r.delay)));
    m_face->runAction(m_running);
}

const SalonReaction& SalonFace::row(Reaction reaction) const {
    switch (reaction) {
    case Happy:
        return m_pet.happy;
    case Sad:
        return m_pet.sad;
    case Blow:
        return m_pet.blow;
    case Weird:
        return m_pet.weird;
    default:
        return m_pet.normal;
    }
}
