#pragma once

#include "engine/geometry.hpp"
#include "game/common/hair_strands.hpp"
#include "game/common/screen.hpp"
#include "game/dressup/picture_family.hpp"

#include <array>
#include <string_view>

// Everything in which the dog's and the cat's dress-up scenes differ. One constant per pet
// (dressup_pets.hpp), alive for the whole process; the scene keeps a reference to it.
struct DressUpPet {
    const char* backgroundAtBuild;
    snug::Vec2 soundItemOffset;
    int categoryMenuZ;

    const char* body;
    snug::Vec2 bodyAt;
    const char* hand;
    snug::Vec2 handAt;
    const char* face;
    snug::Vec2 faceAt;
    std::array<const char*, 2> idleFrames;

    // Whose roots, kept hair and wardrobe; which pictures a natural-colour curl shows here.
    Pet hairPet;
    NaturalCurl naturalCurl;
    // The dog's hat button and every touch with the hats open bring up the clip-art controls; the cat
    // shows them only when a hat item is touched.
    bool hatButtonShowsControls;
    bool everyHatTouchShowsControls;

    const char* screenName;
    Screen salonScreen;
    Screen bathScreen;

    // Panel items: hats and sunglasses 0..19, dresses and backgrounds 1..20.
    PictureFamily hatPanel;
    PictureFamily sunglassPanel;
    PictureFamily dressPanel;
    PictureFamily backgroundPanel;

    // What the pet wears, by wardrobe value; toy, scarf and shoes only come as "none" (0).
    PictureFamily backgroundPicture;
    PictureFamily dressPicture;
    PictureFamily sunglassPicture;
    PictureFamily toyPicture;
    PictureFamily scarfPicture;
    PictureFamily shoesPicture;
    // Clip-art hats: panel item n stamps hat n, 1..19 (item 0 takes every hat off).
    PictureFamily hatPicture;

    snug::Vec2 dressAt;
    snug::Vec2 sunglassAt;
    snug::Vec2 toyAt;
    snug::Vec2 scarfAt;
    snug::Vec2 shoesAt;
};

inline constexpr const char* kDressUpPanel = "dressup_pannel_ipad.png";

// What a dress-up corner shows the moment it opens (its backdrop, the item panel's page, the pet), and
// so what the salon gets ready ahead.
inline std::array<std::string_view, 3> dressUpFirstPictures(const DressUpPet& pet) {
    return {pet.backgroundAtBuild, kDressUpPanel, pet.body};
}
