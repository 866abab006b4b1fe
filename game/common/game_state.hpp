#pragma once

// The game's process-wide state. Nothing here is saved: every process starts from the initial values,
// and only the operations of the scenes change them.
//
// Everything the game thread owns is one GameState with its initial values as member initialisers, so
// a reset is `gameState = {}`. The names the design gives each value stay as references into it.

#include <array>
#include <atomic>

inline constexpr int kHairStrandCount = 95;

using HairInts = std::array<int, kHairStrandCount>;
using HairFloats = std::array<float, kHairStrandCount>;

enum class Pet { Dog, Cat };

// One pet's hair as the salon last kept it, strand by strand.
struct KeptHair {
    int flag = 0; // 1 while the arrays hold the hair styled in the salon
    HairInts style{};
    HairInts colour{};
    HairFloats rotate{};
    HairFloats scaleX{};
    HairFloats scaleY{};
};

// What one pet wears in the dress-up, by item number; nothing worn is 0.
struct PetWardrobe {
    int background = 1;
    int dress = 0;
    int sunglass = 0;
    int toy = 0;
    int scaf = 0;
    int shoes = 0;
};

// Everything the game remembers of one pet between its scenes.
struct PetState {
    KeptHair hair;
    PetWardrobe wardrobe;
};

struct GameState {
    int sound = 1; // 1 on, 0 off
    PetState dog;
    PetState cat;
};

extern GameState gameState;

// The one way a scene reaches the values of its pet.
[[nodiscard]] inline PetState& petState(Pet pet) {
    return pet == Pet::Dog ? gameState.dog : gameState.cat;
}

// Restores every value to its initial value, for tests that play several games in one process.
void resetGameState();

// --- view squeeze: written by a host thread, read by the game thread --------------------------------
// Outside GameState because atomics cannot be assigned: resetGameState stores their initial values.
// ScalePixels is stored before IsScaleWithAnimation is set (release) and read after it is seen set
// (acquire), so the pair always arrives together.
inline constexpr float kUnsqueezedPercent = 100.0f;
extern std::atomic<float> ScalePixels;         // host view height in percent
extern std::atomic<bool> IsScaleWithAnimation; // a request waits to be animated

// --- the design's names -------------------------------------------------------------------------------
// Bound at constant initialisation, so they are usable from any other static initialiser.
inline constinit int& sound_On_Off = gameState.sound;

inline constinit int& Dog_Level_Maintain = gameState.dog.hair.flag;
inline constinit HairInts& Dog_Character_HairStyle = gameState.dog.hair.style;
inline constinit HairInts& Dog_Character_HairColor = gameState.dog.hair.colour;
inline constinit HairFloats& Dog_Character_HairRotate = gameState.dog.hair.rotate;
inline constinit HairFloats& Dog_Character_HairScaleX = gameState.dog.hair.scaleX;
inline constinit HairFloats& Dog_Character_HairScaleY = gameState.dog.hair.scaleY;

inline constinit int& Level_Maintain = gameState.cat.hair.flag;
inline constinit HairInts& Character_HairStyle = gameState.cat.hair.style;
inline constinit HairInts& Character_HairColor = gameState.cat.hair.colour;
inline constinit HairFloats& Character_HairRotate = gameState.cat.hair.rotate;
inline constinit HairFloats& Character_HairScaleX = gameState.cat.hair.scaleX;
inline constinit HairFloats& Character_HairScaleY = gameState.cat.hair.scaleY;

inline constinit int& dog_dressup_background = gameState.dog.wardrobe.background;
inline constinit int& dog_dressup_dress = gameState.dog.wardrobe.dress;
inline constinit int& dog_dressup_sunglass = gameState.dog.wardrobe.sunglass;
inline constinit int& dog_dressup_toy = gameState.dog.wardrobe.toy;
inline constinit int& dog_dressup_scaf = gameState.dog.wardrobe.scaf;
inline constinit int& dog_dressup_shoes = gameState.dog.wardrobe.shoes;

inline constinit int& cat_dressup_background = gameState.cat.wardrobe.background;
inline constinit int& cat_dressup_dress = gameState.cat.wardrobe.dress;
inline constinit int& cat_dressup_sunglass = gameState.cat.wardrobe.sunglass;
inline constinit int& cat_dressup_toy = gameState.cat.wardrobe.toy;
inline constinit int& cat_dressup_scaf = gameState.cat.wardrobe.scaf;
inline constinit int& cat_dressup_shoes = gameState.cat.wardrobe.shoes;
