#pragma once

// Everything in which the dog's bath and the cat's bath differ. The scene reads its row for its whole
// life; the rows name screens, never anything of a scene.

#include "engine/geometry.hpp"
#include "game/common/game_state.hpp"
#include "game/common/hair_strands.hpp"
#include "game/common/screen.hpp"

#include <array>
#include <string_view>

// What both pets' baths share.
inline constexpr const char* kBathPressCue = "BtnpressSound.mp3";
inline constexpr const char* kBathShowerSound = "Shower.m4a";
inline constexpr const char* kBathDryHair = "Cat_Dry_Hair_bath_ipad.png";
inline constexpr const char* kBathWetHair = "Cat_Wet_Hair_bath_ipad.png";
inline constexpr const char* kBathBackground = "bg_bath_ipad.png";
inline constexpr const char* kBathShortHand = "short_hand.png";
inline constexpr const char* kBathFirstShowerFrame = "Shower_Animation1_ipad.png";

// One pet's bath: pictures, points, sounds, log lines, analytics name and where its buttons lead.
struct BathPet {
    const char* firstPetPicture;
    snug::Vec2 petPoint;
    snug::Vec2 shortHandPoint;
    float hairScale;
    snug::Vec2 maskPoint;
    std::array<const char*, 4> maskPictures; // mask pictures 1 to 4
    snug::Vec2 showerPoint;
    snug::Vec2 noseDropRest;
    snug::Vec2 noseDropSlide;
    snug::Vec2 towelRest;
    snug::Vec2 towelWork;
    snug::Vec2 tissueRest;

    const char* normal1;
    const char* normal2;
    const char* happy1;
    const char* sad1;
    const char* sad2;
    std::array<const char*, 3> blow;
    int blowFrames;

    const char* normalSound;
    const char* happySound;
    const char* sadSound;
    const char* blowSound;

    bool logsBeganAndMoved;
    bool logsEnded;
    const char* screenName;

    Pet hairPet; // whose kept hair the bath resets and forgets
    Screen salonScreen;
    Screen dressupScreen;
};

inline constexpr BathPet kDogBath{
    .firstPetPicture = "Dog_Normal_Bath_Animation1.png",
    .petPoint = {593, 431},
    .shortHandPoint = {597, 297},
    .hairScale = 0.9f,
    .maskPoint = {591, 480},
    .maskPictures = {"dog_mask1_bath_ipad.png", "dog_mask2_bath_ipad.png", "dog_mask3_bath_ipad.png",
                     "dog_mask4_bath_ipad.png"},
    .showerPoint = {592, 514},
    .noseDropRest = {606, 376},
    .noseDropSlide = {606, 366},
    .towelRest = {-150, 250},
    .towelWork = {210, 231},
    .tissueRest = {1524, 250},
    .normal1 = "Dog_Normal_Bath_Animation1.png",
    .normal2 = "Dog_Normal_Bath_Animation2.png",
    .happy1 = "Dog_Happy_Bath_Animation1.png",
    .sad1 = "Dog_Sad_Bath_Animation1.png",
    .sad2 = "Dog_Sad_Bath_Animation2.png",
    .blow = {"Dog_Blow_Bath_Animation1.png", "Dog_Blow_Bath_Animation2.png", nullptr},
    .blowFrames = 2,
    .normalSound = "Normal_dog.mp3",
    .happySound = "Happy_dog.mp3",
    .sadSound = "Sad_dog.mp3",
    .blowSound = "Blow_dog.mp3",
    .logsBeganAndMoved = true,
    .logsEnded = false,
    .screenName = "Level3_Dog_Bath",
    .hairPet = Pet::Dog,
    .salonScreen = Screen::DogSalon,
    .dressupScreen = Screen::DogDressUp,
};

inline constexpr BathPet kCatBath{
    .firstPetPicture = "Cat_Sad_Bath_Animation2.png",
    .petPoint = {586, 411},
    .shortHandPoint = {587, 265},
    .hairScale = 1.0f,
    .maskPoint = {586, 411},
    .maskPictures = {"cat_mask1_bath_ipad.png", "cat_mask2_bath_ipad.png", "cat_mask3_bath_ipad.png",
                     "cat_mask4_bath_ipad.png"},
    .showerPoint = {593, 514},
    .noseDropRest = {596, 350},
    .noseDropSlide = {596, 345},
    .towelRest = {-150, 100},
    .towelWork = {210, 300},
    .tissueRest = {1524, 100},
    .normal1 = "Cat_Normal_Bath_Animation1.png",
    .normal2 = "Cat_Normal_Bath_Animation2.png",
    .happy1 = "Cat_Happy_Bath_Animation1.png",
    .sad1 = "Cat_Sad_Bath_Animation1.png",
    .sad2 = "Cat_Sad_Bath_Animation2.png",
    .blow = {"Cat_Blow_Bath_Animation1.png", "Cat_Blow_Bath_Animation2.png", "Cat_Blow_Bath_Animation3.png"},
    .blowFrames = 3,
    .normalSound = "Normal_cat.mp3",
    .happySound = "Happy_cat.mp3",
    .sadSound = "Sad_cat.mp3",
    .blowSound = "Blow_cat.mp3",
    .logsBeganAndMoved = false,
    .logsEnded = true,
    .screenName = "Level4_Cat_Both",
    .hairPet = Pet::Cat,
    .salonScreen = Screen::CatSalon,
    .dressupScreen = Screen::CatDressUp,
};

// A shower frame on the animation's second atlas page: the bath loads every frame when it is built, so
// getting this one ready ahead gets that page ready too instead of uploading it while the bath is new.
inline constexpr const char* kBathShowerSecondPageFrame = "Shower_Animation2_ipad.png";

// What a bath shows the moment it is built (its wash layer's first snapshot and first frame) and the
// shower's pages, and so what the pet choice gets ready ahead.
inline std::array<std::string_view, 8> bathFirstPictures(const BathPet& pet) {
    return {kBathBackground,     pet.firstPetPicture, kBathShortHand,        kBathDryHair,
            pet.maskPictures[2], pet.maskPictures[3], kBathFirstShowerFrame, kBathShowerSecondPageFrame};
}
