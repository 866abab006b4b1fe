#pragma once

// The hair strand model shared by the salon and the dress-up scenes of both pets.
//
// A pet's hair is 95 strands planted at fixed roots. Strand i is the same strand in the kept arrays of
// game_state.hpp and in both sprite arrays of a scene. Each strand is two sprites: a long strand (the
// lock: bottom centre on the root, rotated, lengthened by its vertical scale, re-pictured by style and
// colour) drawn over a short strand (a stub centred on the root that only changes picture with colour).
//
// A scene owns one HairStrands; the sprites are children of the scene layer and the arrays only observe
// them, so they live exactly as long as the scene. In a build, after the pet's body and face:
//
//     HairStrands m_hair{Pet::Dog};                    // a member of the scene layer
//     m_hair.setCharacterShortHair(*this, scale);     // 95 stubs, children of the layer at z 0
//     m_hair.setCharacterHair(*this, scale);          // 95 locks, each drawn over every stub
//     if (petState(Pet::Dog).hair.flag != 0) {
//         m_hair.applyKept(NaturalCurl::Dog);          // the dog's dress-up; everyone else NaturalCurl::Cat
//     }
//
// `scale` is the scene's sprite scale, (1, 1) at run time. Only the salon writes the kept state, with
// save() from its DressupAction; dress-up scenes only read it. The bath's build calls resetKeptHair().

#include "engine/geometry.hpp"
#include "game/common/game_state.hpp"

#include <array>
#include <string>

namespace snug {
class Node;
class Sprite;
} // namespace snug

// Which natural-colour pictures a curly strand shows: the cat's everywhere but in the dog's dress-up.
enum class NaturalCurl { Cat, Dog };

inline constexpr int kStraightStyle = 0;
inline constexpr int kCurlyStyle = 1;
// Dye colours run from 1 to this; 0 is the pet's natural colour.
inline constexpr int kDyeColourCount = 18;

// Every entry to style 0, colour 0, rotation 0 and the sprite scale; the flag is left alone.
void resetKeptHair(Pet pet, snug::Vec2 spriteScale);

// Strand i's root in design units, the same in the salon and the dress-up scene of a pet.
[[nodiscard]] snug::Vec2 strandRoot(Pet pet, int strand);

// The order the builders visit (and so draw) the strands in: 86 to 94, then 0 to 85.
[[nodiscard]] const std::array<int, kHairStrandCount>& strandBuildOrder();

// The long strand's picture for a style (curly when non-zero) and colour; nullptr when the colour has
// none (outside 0 to 18). The names are static: they outlive every caller.
[[nodiscard]] const std::string* longStrandPicture(int style, int colour, NaturalCurl natural);
// The short strand's picture for a colour; its style only matters for the dog's natural curl.
[[nodiscard]] const std::string* shortStrandPicture(int style, int colour, NaturalCurl natural);

// The two sprite arrays of one scene's hair, and the operations every hair scene shares.
class HairStrands {
public:
    explicit HairStrands(Pet pet) : m_pet(pet) {}

    // Builds the 95 short strands as children of `layer` (z 0). The layer holds them from now on.
    void setCharacterShortHair(snug::Node& layer, snug::Vec2 spriteScale);
    // Builds the 95 long strands the same way; call after setCharacterShortHair so locks draw over stubs.
    void setCharacterHair(snug::Node& layer, snug::Vec2 spriteScale);
    // Shows the pet's kept hair when its flag is exactly 1 and returns whether it did. A colour without
    // a picture keeps the strand's pictures, but its rotation and scales still apply.
    bool applyKept(NaturalCurl natural);
    // Writes the styles, colours and the long strands' rotation and scales into the kept state, then
    // sets the kept-hair flag to 1.
    void save(const HairInts& style, const HairInts& colour) const;

    // Re-pictures one strand; a colour without a picture leaves that sprite as it is.
    void setLongPicture(int strand, int style, int colour, NaturalCurl natural);
    void setShortPicture(int strand, int style, int colour, NaturalCurl natural);

    [[nodiscard]] Pet pet() const { return m_pet; }
    [[nodiscard]] snug::Vec2 root(int strand) const { return strandRoot(m_pet, strand); }
    // Observers of the layer's children; null until built.
    [[nodiscard]] snug::Sprite* longStrand(int strand) const {
        return m_long.at(static_cast<std::size_t>(strand));
    }
    [[nodiscard]] snug::Sprite* shortStrand(int strand) const {
        return m_short.at(static_cast<std::size_t>(strand));
    }

private:
    Pet m_pet;
    std::array<snug::Sprite*, kHairStrandCount> m_long{};
    std::array<snug::Sprite*, kHairStrandCount> m_short{};
};
