#pragma once

// What must hold of the game's process-wide state whatever the player did.

#include <string>
#include <vector>

namespace snug::reliability {

// One line per value out of its range ("Dog_Character_HairColor[12] = 19 while Dog_Level_Maintain is
// 1"); empty when the state is sound. Reads the globals of game_state.hpp.
[[nodiscard]] std::vector<std::string> gameStateFaults();

} // namespace snug::reliability
