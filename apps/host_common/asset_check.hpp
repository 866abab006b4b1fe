#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

namespace snug {

// How much of what the game shows a folder holds.
struct AssetFolderCheck {
    std::size_t expected = 0; // pictures the game shows
    std::size_t missing = 0;  // of those, not in the folder
    std::string firstMissing; // the first missing one, in the generator's order
};

// Every picture the game names, in the generator's order; empty where the build had no generator.
[[nodiscard]] std::span<const char* const> expectedPictures();

// Which of `expected` the folder lacks.
[[nodiscard]] AssetFolderCheck checkAssetFolder(const std::filesystem::path& folder,
                                                std::span<const char* const> expected = expectedPictures());

// Says at start, on `to`, where the pictures come from when some are missing. Returns false (after
// saying so) when none of them is there: a window of black would only puzzle the player.
bool reportAssetFolder(const char* program, const std::filesystem::path& folder, std::FILE* to,
                       std::span<const char* const> expected = expectedPictures());

} // namespace snug
