#pragma once

// What the pet wears: the backdrop, the dress, the sunglasses, the toy, the scarf and the shoes, chosen
// from the panel and kept in the pet's wardrobe for when the corner opens again.

#include "game/dressup/item_panel.hpp"

namespace snug {
class Sprite;
} // namespace snug

class Wardrobe {
public:
    explicit Wardrobe(DressUpContext& dressUp) : m_dressUp(dressUp) {}

    // The backdrop (the first child of the layer), then the dress, then the accessories: the clip-art
    // controls come between the dress and the accessories.
    void buildBackground();
    void buildDress();
    void buildAccessories();

    // The open category's item under the finger is put on and kept.
    void wardrobeItemStep(const ItemCategory& category);
    // Puts the pet's wardrobe on; a value without a picture leaves that sprite as built.
    void Reset_Dress();

    snug::Sprite* background = nullptr;
    snug::Sprite* dressSprite = nullptr;
    snug::Sprite* sunglassSprite = nullptr;
    snug::Sprite* toySprite = nullptr;
    snug::Sprite* scarfSprite = nullptr;
    snug::Sprite* shoesSprite = nullptr;

private:
    DressUpContext& m_dressUp;
};
