#pragma once

// The game's process-wide state. Nothing here is saved: every process starts from the initial values,
// and only the operations of the scenes change them.

#include <array>
#include <atomic>

inline constexpr int kHairStrandCount = 95;

using HairInts = std::array<int, kHairStrandCount>;
using HairFloats = std::array<float, kHairStrandCount>;

// --- view squeeze: written by a host thread, read by the game thread --------------------------------
// ScalePixels is stored before IsScaleWithAnimation is set (release) and read after it is seen set
// (acquire), so the pair always arrives together.
extern std::atomic<float> ScalePixels;         // host view height in percent; 100
extern std::atomic<bool> IsScaleWithAnimation; // a request waits to be animated; false

// --- sound switch -----------------------------------------------------------------------------------
extern int sound_On_Off; // 1 on, 0 off; 1

// --- kept hair state, per pet -------------------------------------------------------------------------
extern int Dog_Level_Maintain; // 1 while the dog arrays hold the styled hair; 0
extern int Level_Maintain;     // the same for the cat; 0
extern HairInts Dog_Character_HairStyle, Dog_Character_HairColor;
extern HairFloats Dog_Character_HairRotate, Dog_Character_HairScaleX, Dog_Character_HairScaleY;
extern HairInts Character_HairStyle, Character_HairColor;
extern HairFloats Character_HairRotate, Character_HairScaleX, Character_HairScaleY;

// --- wardrobe, per pet --------------------------------------------------------------------------------
extern int dog_dressup_background, dog_dressup_dress, dog_dressup_sunglass, dog_dressup_toy, dog_dressup_scaf,
    dog_dressup_shoes;
extern int cat_dressup_background, cat_dressup_dress, cat_dressup_sunglass, cat_dressup_toy, cat_dressup_scaf,
    cat_dressup_shoes;

// Restores every value above to its initial value, for tests that play several games in one process.
void resetGameState();
