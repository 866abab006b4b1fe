// Dressing the pet from the panel (sunglasses, dress, background) and putting the pet's wardrobe back on
// when the scene is opened from the salon.
#include "engine/sprite.hpp"
#include "game/dressup/dressup_scene.hpp"

namespace {

// Shows the family's picture for `value`; a value the family has no picture for (one stored by another
// category, or past the last item) leaves the sprite as it is.
void wear(snug::Sprite& sprite, const PictureFamily& family, int value) {
    if (const auto name = family.name(value)) {
        sprite.setTexture(*name);
    }
}

} // namespace

void DressUpScene::wardrobeItemStep(DressUpCategory category) {
    const PanelItems& items = panelItems(category);
    for (int n = 0; n < kPanelItemCount; ++n) {
        if (!touched(items[static_cast<std::size_t>(n)])) {
            continue;
        }
        playButtonSound();
        PetWardrobe& w = petState(m_pet.hairPet).wardrobe;
        switch (category) {
        case DressUpCategory::Sunglass:
            wear(*sunglassSprite, m_pet.sunglassPicture, n);
            w.sunglass = n;
            break;
        case DressUpCategory::Dress:
            wear(*dressSprite, m_pet.dressPicture, n + 1);
            w.dress = n + 1;
            break;
        case DressUpCategory::Background:
            wear(*background, m_pet.backgroundPicture, n + 1);
            w.background = n + 1;
            break;
        case DressUpCategory::Hat:
            break;
        }
        return;
    }
}

void DressUpScene::Reset_Dress() {
    const PetWardrobe& w = petState(m_pet.hairPet).wardrobe;
    wear(*sunglassSprite, m_pet.sunglassPicture, w.sunglass);
    wear(*scarfSprite, m_pet.scarfPicture, w.scaf);
    wear(*toySprite, m_pet.toyPicture, w.toy);
    wear(*shoesSprite, m_pet.shoesPicture, w.shoes);
    wear(*background, m_pet.backgroundPicture, w.background);
    // The chosen dress comes back too (1 to 20); 0, before any dress was chosen, keeps the build picture.
    wear(*dressSprite, m_pet.dressPicture, w.dress);
}
