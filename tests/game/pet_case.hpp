#pragma once

// The dog and the cat as the parameter of a test that every activity (bath, salon, dress-up) runs for
// both pets. Each activity's test helpers turn the pet into its own scene and table row.

#include "game/common/game_state.hpp"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

struct PetCase {
    const char* name; // the last part of the test's name
    Pet pet;
};

inline constexpr PetCase kDog{"Dog", Pet::Dog};
inline constexpr PetCase kCat{"Cat", Pet::Cat};

inline void PrintTo(const PetCase& pet, std::ostream* os) {
    *os << pet.name;
}
inline std::string petCaseName(const ::testing::TestParamInfo<PetCase>& info) {
    return info.param.name;
}
