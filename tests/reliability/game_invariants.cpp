/*
 * Compares the game's global state (the hair kept for two pets, the wardrobe picks, the sound
 * switch and the display scale) with the ranges it may hold, and describes what lies outside as
 * lines of text. gameStateFaults lists the globals in small tables of names, references and
 * limits, and the helpers above it run one generic test per row, appending to a shared vector.
 * Nothing is repaired, so a bad value is reported again on the next call if the game has not
 * overwritten it.
 */
#include "tests/reliability/game_invariants.hpp"

#include "game/common/game_state.hpp"
#include "game/common/hair_strands.hpp"

#include <cmath>

namespace snug::reliability {
namespace {

// References, so that a row copies no array and reads the globals as they are now. Index i means
// the same hair in all five arrays, and checkHair takes its bound from `style`, so the others must
// be at least as long.
struct KeptHair {
    const char* pet;
    const int& flag;
    const HairInts& style;
    const HairInts& colour;
    const HairFloats& rotate;
    const HairFloats& scaleX;
    const HairFloats& scaleY;
};

// Both limits are allowed values; a row with 0 and 0 accepts nothing but 0.
struct WardrobeValue {
    const char* name;
    const int& value;
    int least;
    int most;
};

// A value such as 2 or -1 would pass for true in a plain condition; here it is a fault.
void checkFlag(const char* name, int value, std::vector<std::string>& out) {
    if (value != 0 && value != 1) {
        out.push_back(std::string(name) + " = " + std::to_string(value) + ", not 0 or 1");
    }
}

void checkHair(const KeptHair& hair, std::vector<std::string>& out) {
    checkFlag(hair.pet, hair.flag, out);
    // The arrays are only read while the flag is set; in between they hold whatever a bath left.
    if (hair.flag != 1) {
        return;
    }
    for (std::size_t i = 0; i < hair.style.size(); ++i) {
        // Appended, not `"[" + std::string&&`, which GCC 12 at -O3 takes for an overlapping copy.
        std::string at = "[";
        at += std::to_string(i);
        at += ']';
        if (hair.style[i] != kStraightStyle && hair.style[i] != kCurlyStyle) {
            out.push_back(std::string(hair.pet) + " kept style" + at + " = " + std::to_string(hair.style[i]));
        }
        // Both ends are legal, which makes kDyeColourCount + 1 values.
        if (hair.colour[i] < 0 || hair.colour[i] > kDyeColourCount) {
            out.push_back(std::string(hair.pet) + " kept colour" + at + " = " +
                          std::to_string(hair.colour[i]));
        }
        for (const float v : {hair.rotate[i], hair.scaleX[i], hair.scaleY[i]}) {
            if (!std::isfinite(v)) {
                out.push_back(std::string(hair.pet) + " kept rotation or scale" + at + " is not finite");
                // Leaves the inner loop, so an index yields one line even if all three numbers are
                // bad.
                break;
            }
        }
    }
}

} // namespace

std::vector<std::string> gameStateFaults() {
    std::vector<std::string> out;
    checkFlag("sound_On_Off", sound_On_Off, out);

    const KeptHair hair[] = {
        {"Dog_Level_Maintain", Dog_Level_Maintain, Dog_Character_HairStyle, Dog_Character_HairColor,
         Dog_Character_HairRotate, Dog_Character_HairScaleX, Dog_Character_HairScaleY},
        {"Level_Maintain", Level_Maintain, Character_HairStyle, Character_HairColor, Character_HairRotate,
         Character_HairScaleX, Character_HairScaleY},
    };
    for (const KeptHair& h : hair) {
        checkHair(h, out);
    }

    // Backgrounds and dresses are numbered from 1 (a dress 0 is none yet), sunglasses from 0; the scene
    // offers no toy, scarf or shoes, so those keep the 0 a bath leaves.
    const WardrobeValue wardrobe[] = {
        {"dog_dressup_background", dog_dressup_background, 1, 20},
        {"dog_dressup_dress", dog_dressup_dress, 0, 20},
        {"dog_dressup_sunglass", dog_dressup_sunglass, 0, 19},
        {"dog_dressup_toy", dog_dressup_toy, 0, 0},
        {"dog_dressup_scaf", dog_dressup_scaf, 0, 0},
        {"dog_dressup_shoes", dog_dressup_shoes, 0, 0},
        {"cat_dressup_background", cat_dressup_background, 1, 20},
        {"cat_dressup_dress", cat_dressup_dress, 0, 20},
        {"cat_dressup_sunglass", cat_dressup_sunglass, 0, 19},
        {"cat_dressup_toy", cat_dressup_toy, 0, 0},
        {"cat_dressup_scaf", cat_dressup_scaf, 0, 0},
        {"cat_dressup_shoes", cat_dressup_shoes, 0, 0},
    };
    for (const WardrobeValue& w : wardrobe) {
        // A dog_dressup_sunglass of 20 gives "dog_dressup_sunglass = 20, outside 0..19".
        if (w.value < w.least || w.value > w.most) {
            out.push_back(std::string(w.name) + " = " + std::to_string(w.value) + ", outside " +
                          std::to_string(w.least) + ".." + std::to_string(w.most));
        }
    }

    // Catches NaN and infinity; zero and negative scales pass.
    if (!std::isfinite(ScalePixels.load())) {
        out.emplace_back("ScalePixels is not finite");
    }
    return out;
}

} // namespace snug::reliability
