#pragma once

// Where the salon's icons live, shared by the build and by the icon bookkeeping that puts them back.

#include "engine/geometry.hpp"
#include "game/salon/salon_pets.hpp"

#include <array>
#include <string>
#include <string_view>
#include <vector>

struct SalonIcon {
    const char* picture;
    snug::Vec2 home;
};

// Comb, blow dryer, scissors, hair oil, roller, straightener; the first five stand on the left.
inline constexpr std::array<SalonIcon, 6> kSalonToolIcons{{
    {"comb_ipad.png", {86, 630}},
    {"blowdryer_ipad.png", {71, 540}},
    {"sciccer_ipad.png", {86, 414}},
    {"hairoil_ipad.png", {81, 300}},
    {"roller_ipad.png", {86, 154}},
    {"stright_ipad.png", {930, 188}},
}};

// Only dye colours 1 to 12 are on the grid; 13 to 18 exist but are never shown.
inline constexpr int kShownDyeColours = 12;

// Colour button n (1 to 18): three columns, four rows, filled row by row from the top.
[[nodiscard]] constexpr snug::Vec2 colourButtonHome(int colour) {
    if (colour < 1 || colour > kShownDyeColours) {
        return kFarAway;
    }
    constexpr std::array<float, 3> kColumns{900, 950, 1000};
    constexpr std::array<float, 4> kRows{655, 540, 425, 308};
    const auto k = static_cast<std::size_t>(colour - 1);
    return {kColumns[k % 3], kRows[k / 3]};
}

[[nodiscard]] inline std::string colourButtonPicture(int colour) {
    return "Color" + std::to_string(colour) + "_ipad.png";
}

// Menu items are placed as offsets from the screen centre.
inline constexpr snug::Vec2 kHomeItemAt{-460, 330};
inline constexpr snug::Vec2 kSoundItemAt{-350, 330};
inline constexpr snug::Vec2 kBathItemAt{320, 325};
inline constexpr snug::Vec2 kDressupItemAt{200, 325};
inline constexpr float kBigItemScale = 1.15f;

inline constexpr snug::Vec2 kHeadRegionAt{512, 459};

inline constexpr const char* kSalonBackground = "play_bg_ipad.png";

// What a salon shows the moment it opens (its room, the comb in the hand, the pet), and so what the
// bath gets ready ahead.
inline std::vector<std::string_view> salonFirstPictures(const SalonPet& pet) {
    std::vector<std::string_view> names{kSalonBackground, kSalonToolIcons[0].picture, pet.body, pet.face};
    if (pet.hand) {
        names.emplace_back(pet.hand);
    }
    return names;
}
