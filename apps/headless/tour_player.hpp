#pragma once

#include "apps/headless/tour.hpp"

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
};

// Plays the steps on the host, one after the other, writing shots into `outDir` (which must exist) and
// a line per step to `progress` (nullptr for none). Stops at the first step that fails.
TourOutcome playTour(HeadlessHost& host, const std::vector<TourStep>& steps,
                     const std::filesystem::path& outDir, std::FILE* progress);

} // namespace snug
