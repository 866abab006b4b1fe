#pragma once

#include "apps/headless/tour.hpp"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace snug {

class HeadlessHost;

// What a played tour produced.
struct TourOutcome {
    bool ok = true;                           // false when a step could not be carried out
    std::string error;                        // why, with the step's line
    std::vector<std::filesystem::path> shots; // the PNGs written, in order
    int skippedShots = 0;                     // shots the null renderer could not take
    std::uintmax_t shotBytes = 0;             // what the shots written take on disk
};

// What the shots of one tour may take on disk by default: a thousand 1024x768 shots and more, far
// beyond any tour of ours, and far below a full disk.
inline constexpr std::uintmax_t kTourDefaultDiskBudget = std::uintmax_t{1} << 30;

// Plays the steps on the host, one after the other, writing shots into `outDir` (which must exist) and
// a line per step to `progress` (nullptr for none). Stops at the first step that fails, and at the
// shot that would take the shots past `diskBudget` bytes (that shot is removed again).
TourOutcome playTour(HeadlessHost& host, const std::vector<TourStep>& steps,
                     const std::filesystem::path& outDir, std::FILE* progress,
                     std::uintmax_t diskBudget = kTourDefaultDiskBudget);

} // namespace snug
