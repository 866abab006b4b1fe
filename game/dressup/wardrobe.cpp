// Dressing the pet from the panel (sunglasses, dress, background) and putting the pet's wardrobe back on
// when the scene is opened from the salon.
#include "game/dressup/wardrobe.hpp"

#include "engine/sprite.hpp"
#include "game/common/game_state.hpp"
#include "game/dressup/dressup_pet.hpp"

#include <string>

namespace {

// Shows the family's picture for `value`; a value the family has no picture for (one stored by another
// category, or past the last item) leaves the sprite as it is.
void wear(snug::Sprite& sprite, const PictureFamily& family, int value) {
    if (const auto name = family.name(value)) {
        sprite.setTexture(*name);
    }
}

} // namespace

void Wardrobe::buildBackground() {
    background = m_dressUp.add(m_dressUp.pet.backgroundAtBuild, {512, 384});
}

void Wardrobe::buildDress() {
    const DressUpPet& pet = m_dressUp.pet;
    dressSprite = m_dressUp.add(pet.dressPicture.name(1).value_or("").c_str(), pet.dressAt);
}

void Wardrobe::buildAccessories() {
    const DressUpPet& pet = m_dressUp.pet;
    auto place = [this](const PictureFamily& family, snug::Vec2 at) {
        return m_dressUp.add(family.name(0).value_or("").c_str(), at);
    };
    sunglassSprite = place(pet.sunglassPicture, pet.sunglassAt);
    toySprite = place(pet.toyPicture, pet.toyAt);
    scarfSprite = place(pet.scarfPicture, pet.scarfAt);
    shoesSprite = place(pet.shoesPicture, pet.shoesAt);
}

void Wardrobe::wardrobeItemStep(const ItemCategory& category) {
    // What each category dresses: the sprite, the pictures it wears and the wardrobe value it keeps.
    struct Slot {
        snug::Sprite* sprite;
        const PictureFamily* family;
        int PetWardrobe::*kept;
    };
    const DressUpPet& pet = m_dressUp.pet;
    const std::array<Slot, 4> slots{{
        {nullptr, nullptr, nullptr}, // hats are clip-arts
        {sunglassSprite, &pet.sunglassPicture, &PetWardrobe::sunglass},
        {dressSprite, &pet.dressPicture, &PetWardrobe::dress},
        {background, &pet.backgroundPicture, &PetWardrobe::background},
    }};
    const Slot& slot = slots[static_cast<std::size_t>(category.which)];
    for (int n = 0; n < kPanelItemCount; ++n) {
        if (!m_dressUp.touched(category.items[static_cast<std::size_t>(n)])) {
            continue;
        }
        DressUpContext::playButtonSound();
        if (slot.sprite != nullptr) {
            const int value = n + category.firstValue;
            wear(*slot.sprite, *slot.family, value);
            petState(pet.hairPet).wardrobe.*slot.kept = value;
        }
        return;
    }
}

void Wardrobe::Reset_Dress() {
    const DressUpPet& pet = m_dressUp.pet;
    const PetWardrobe& w = petState(pet.hairPet).wardrobe;
    wear(*sunglassSprite, pet.sunglassPicture, w.sunglass);
    wear(*scarfSprite, pet.scarfPicture, w.scaf);
    wear(*toySprite, pet.toyPicture, w.toy);
    wear(*shoesSprite, pet.shoesPicture, w.shoes);
    wear(*background, pet.backgroundPicture, w.background);
    // The chosen dress comes back too (1 to 20); 0, before any dress was chosen, keeps the build picture.
    wear(*dressSprite, pet.dressPicture, w.dress);
}
