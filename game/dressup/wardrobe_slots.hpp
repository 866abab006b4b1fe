#pragma once

// The wardrobe of each pet: six process-wide values that the dress-up scene reads and writes and the
// bath resets. One place names the globals of each pet.

#include "game/frame/game_state.hpp"

struct WardrobeSlots {
    int* background;
    int* dress;
    int* sunglass;
    int* toy;
    int* scaf;
    int* shoes;
};

inline constexpr WardrobeSlots kDogWardrobe{&dog_dressup_background, &dog_dressup_dress,
                                            &dog_dressup_sunglass,   &dog_dressup_toy,
                                            &dog_dressup_scaf,       &dog_dressup_shoes};
inline constexpr WardrobeSlots kCatWardrobe{&cat_dressup_background, &cat_dressup_dress,
                                            &cat_dressup_sunglass,   &cat_dressup_toy,
                                            &cat_dressup_scaf,       &cat_dressup_shoes};

// Background 1 and nothing worn, as in a fresh process.
inline void resetWardrobe(const WardrobeSlots& slots) {
    *slots.background = 1;
    for (int* worn : {slots.dress, slots.sunglass, slots.toy, slots.scaf, slots.shoes}) {
        *worn = 0;
    }
}
