#pragma once

// What differs between the dog's salon and the cat's: one row each, read by the one salon design.

#include "engine/geometry.hpp"
#include "game/common/hair_strands.hpp"
#include "game/common/layout.hpp"
#include "game/common/screen.hpp"

// A face reaction: its sound, its two frames and the delay per frame.
struct SalonReaction {
    const char* sound;
    const char* frame1;
    const char* frame2;
    float delay;
};

struct SalonPet {
    Pet pet;
    const char* body;
    snug::Vec2 bodyAt;
    const char* hand; // nullptr: the pet has no hand sprite
    snug::Vec2 handAt;
    const char* face;
    snug::Vec2 faceAt;
    const char* headRegion;
    SalonReaction normal, happy, sad, blow, weird;
    // Where a pick of any tool or colour puts the straightener icon back.
    snug::Vec2 straightenerAfterPick;
    const char* screenHit;
    bool logsTouchDown;
    bool logsRollerFlagOnMove;
    const char* faceAfterOil; // nullptr: the oil leaves the face's picture alone
    Screen bathScreen;
    Screen dressupScreen;
};

inline constexpr SalonPet kDogSalon{
    .pet = Pet::Dog,
    .body = "dog_body_ipad.png",
    .bodyAt = {510, 316},
    .hand = "dog_hand.png",
    .handAt = {510, 316},
    .face = "dog_face_ipad.png",
    .faceAt = {509, 265},
    .headRegion = "girl hair.png",
    .normal = {"Normal_dog.mp3", "Dog_Normal_Play_Animation1.png", "Dog_Normal_Play_Animation2.png", 1.0f},
    .happy = {"Happy_dog.mp3", "Dog_Happy_Play_Animation1.png", "Dog_Happy_Play_Animation2.png", 1.0f},
    .sad = {"Sad_dog.mp3", "Dog_Sad_Play_Animation1.png", "Dog_Sad_Play_Animation2.png", 1.0f},
    .blow = {"Blow_dog.mp3", "Dog_Blow_Play_Animation1.png", "Dog_Blow_Play_Animation2.png", 0.1f},
    .weird = {"Wierd_dog.mp3", "Dog_Weard_Play_Animation1.png", "Dog_Weard_Play_Animation2.png", 1.0f},
    // The dog's straightener leaves the screen at the first pick and stays usable while off it.
    .straightenerAfterPick = kFarAway,
    .screenHit = "Level3_Dog_Haircut",
    .logsTouchDown = true,
    .logsRollerFlagOnMove = false,
    .faceAfterOil = nullptr,
    .bathScreen = Screen::DogBath,
    .dressupScreen = Screen::DogDressUp,
};

inline constexpr SalonPet kCatSalon{
    .pet = Pet::Cat,
    .body = "cat_body_ipad.png",
    .bodyAt = {506, 90},
    .hand = nullptr,
    .handAt = {},
    .face = "cat_face_ipad.png",
    .faceAt = {507, 270},
    .headRegion = "Cat_Head_Crop.png",
    .normal = {"Normal_cat.mp3", "Cat_Normal_Play_Animation1.png", "cat_face_ipad.png", 1.0f},
    .happy = {"Happy_cat.mp3", "Cat_Happy_Play_Animation1.png", "cat_face_ipad.png", 1.0f},
    .sad = {"Sad_cat.mp3", "Cat_Sad_Play_Animation1.png", "Cat_Sad_Play_Animation2.png", 1.0f},
    .blow = {"Blow_cat.mp3", "Cat_Blow_Play_Animation1.png", "Cat_Blow_Play_Animation2.png", 0.1f},
    .weird = {"Wierd_cat.mp3", "Cat_Weard_Play_Animation1.png", "Cat_Weard_Play_Animation2.png", 1.0f},
    .straightenerAfterPick = {930, 188},
    .screenHit = "Level4_Cat_Haircut",
    .logsTouchDown = false,
    .logsRollerFlagOnMove = true,
    .faceAfterOil = "cat_face_ipad.png",
    .bathScreen = Screen::CatBath,
    .dressupScreen = Screen::CatDressUp,
};
