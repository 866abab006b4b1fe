// The salon's hair, shown again in the dress-up corner. The strand model is the salon's; the dress-up
// scene only builds the strands and reads the kept state back.
#include "game/dressup/dressup_scene.hpp"

namespace {

// Sprites are drawn at their natural size here.
constexpr snug::Vec2 kSpriteScale{1, 1};

} // namespace

void DressUpScene::setCharacterShortHair() {
    m_hair.setCharacterShortHair(*this, kSpriteScale);
}

void DressUpScene::setCharacterHair() {
    m_hair.setCharacterHair(*this, kSpriteScale);
}

// Only while the pet's kept-hair flag is exactly 1; the dog's natural curls use its own pictures here.
void DressUpScene::Reset_Hair() {
    m_hair.applyKept(m_pet.naturalCurl);
}
