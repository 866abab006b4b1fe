/*
 * Holds the game's process-wide state and the one function that puts all of it back to its
 * starting values. Those values are written twice, in the initialisers and in resetGameState(), so
 * a change to one needs the same change in the other.
 */
#include "game/frame/game_state.hpp"

std::atomic<float> ScalePixels{100.0f};
std::atomic<bool> IsScaleWithAnimation{false};

int sound_On_Off = 1;

int Dog_Level_Maintain = 0;
int Level_Maintain = 0;
HairInts Dog_Character_HairStyle{}, Dog_Character_HairColor{};
HairFloats Dog_Character_HairRotate{}, Dog_Character_HairScaleX{}, Dog_Character_HairScaleY{};
HairInts Character_HairStyle{}, Character_HairColor{};
HairFloats Character_HairRotate{}, Character_HairScaleX{}, Character_HairScaleY{};

// Backgrounds start at 1 because the panel numbers them from 1; a dress of 0 lies below its first
// item and so means none chosen.
int dog_dressup_background = 1, dog_dressup_dress = 0, dog_dressup_sunglass = 0, dog_dressup_toy = 0,
    dog_dressup_scaf = 0, dog_dressup_shoes = 0;
int cat_dressup_background = 1, cat_dressup_dress = 0, cat_dressup_sunglass = 0, cat_dressup_toy = 0,
    cat_dressup_scaf = 0, cat_dressup_shoes = 0;

void resetGameState() {
    ScalePixels.store(100.0f);
    IsScaleWithAnimation.store(false);
    sound_On_Off = 1;
    Dog_Level_Maintain = Level_Maintain = 0;
    // The list holds pointers because a braced list of the arrays themselves would hold copies,
    // and filling those would leave the globals unchanged.
    for (HairInts* a :
         {&Dog_Character_HairStyle, &Dog_Character_HairColor, &Character_HairStyle, &Character_HairColor}) {
        a->fill(0);
    }
    for (HairFloats* a : {&Dog_Character_HairRotate, &Dog_Character_HairScaleX, &Dog_Character_HairScaleY,
                          &Character_HairRotate, &Character_HairScaleX, &Character_HairScaleY}) {
        a->fill(0.0f);
    }
    dog_dressup_background = cat_dressup_background = 1;
    for (int* v : {&dog_dressup_dress, &dog_dressup_sunglass, &dog_dressup_toy, &dog_dressup_scaf,
                   &dog_dressup_shoes, &cat_dressup_dress, &cat_dressup_sunglass, &cat_dressup_toy,
                   &cat_dressup_scaf, &cat_dressup_shoes}) {
        *v = 0;
    }
}
