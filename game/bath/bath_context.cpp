/*
 * Does the work the bath's tools share: adding sprites, testing boxes, and playing moods and
 * sounds. Each mood method picks frames and a sound from the pet's row for runMood, which keeps
 * the sound's id so that stopTouchSounds can stop it later. The pet and foam sprites must be in
 * place before moods or clearFoam run.
 */
#include "game/bath/bath_context.hpp"

#include "engine/actions.hpp"
#include "engine/animate.hpp"
#include "engine/director.hpp"
#include "engine/services/audio_player.hpp"
#include "engine/sprite.hpp"
#include "game/bath/bath_pets.hpp"

#include <string>
#include <vector>

BathContext::BathContext(snug::Node& scene, const BathPet& row) : layer(scene), pet(row) {}

snug::Sprite* BathContext::add(const char* picture, snug::Vec2 at, int z) {
    auto made = snug::Sprite::create(picture);
    made->setPosition(at);
    // The layer's share keeps this pointer valid after `made` is gone; removing the sprite from
    // the layer could leave it dangling.
    snug::Sprite* raw = made.get();
    layer.addChild(made, z);
    return raw;
}

bool BathContext::meets(const snug::Node* a, const snug::Node* b) {
    return a->boundingBox().intersectsRect(b->boundingBox());
}

void BathContext::playButtonSound() {
    auto& audio = snug::Director::instance().audio();
    audio.stopAllEffects();
    buttonSoundId = audio.playEffect(kBathPressCue, false);
}

void BathContext::clearFoam() {
    for (snug::Sprite* foam : foamSprites) {
        foam->setOpacity(0);
    }
}

void BathContext::stopTouchSounds() {
    auto& audio = snug::Director::instance().audio();
    for (const SoundHandle* handle :
         {&normalSoundId, &happySoundId, &sadSoundId, &blowSoundId, &buttonSoundId}) {
        if (handle->played) {
            audio.stopEffect(handle->id);
        }
    }
}

void BathContext::runMood(std::span<const char* const> frames, const char* sound, SoundHandle& soundId) {
    auto& audio = snug::Director::instance().audio();
    // Must come before playEffect, or the new sound would be cut too.
    audio.stopAllEffects();
    soundId = audio.playEffect(sound, false);
    const std::vector<std::string> names(frames.begin(), frames.end());
    // This loop never ends by itself: an old one left running would keep changing the same
    // sprite's picture.
    petSprite->runAction(
        snug::RepeatForever::create(snug::Animate::create(snug::Animation::createWithNames(names, 1.0f))));
}

void BathContext::NormalAnimation() {
    const std::array frames{pet.normal2, pet.normal1};
    runMood(frames, pet.normalSound, normalSoundId);
}

void BathContext::HappyAnimation() {
    const std::array frames{pet.happy1, pet.normal1};
    runMood(frames, pet.happySound, happySoundId);
}

void BathContext::SadAnimation() {
    const std::array frames{pet.sad1, pet.sad2};
    runMood(frames, pet.sadSound, sadSoundId);
}

void BathContext::BlowAnimation() {
    // The dog's row has two frames and a null third, so first(2) keeps the null from becoming a
    // std::string in runMood; the cat uses all three.
    runMood(std::span(pet.blow).first(static_cast<std::size_t>(pet.blowFrames)), pet.blowSound, blowSoundId);
}
