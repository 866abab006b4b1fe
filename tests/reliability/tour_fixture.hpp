#pragma once

// Plays the every-scene tour on a GameHost and says which scenes it saw and what went wrong.

#include "apps/headless/tour.hpp"
#include "tests/reliability/game_host.hpp"
#include "tests/reliability/scene_census.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace snug::reliability {

// The steps of tours/every_scene.tour; a test failure when it cannot be read or parsed.
[[nodiscard]] std::vector<TourStep> everySceneTour();

struct TourResult {
    SceneCounts visits{};            // scenes seen running, frame by frame
    std::vector<std::string> faults; // a step that failed, a scene outside the nine, state out of range
    [[nodiscard]] std::string unvisited() const; // the class names never seen, or empty
};

// Plays `steps`, checking the running scene and the game state after each.
[[nodiscard]] TourResult playTour(GameHost& host, const std::vector<TourStep>& steps);

// A new empty folder of this test's own under the test temp folder.
[[nodiscard]] std::filesystem::path freshTestDir(const std::string& name);

} // namespace snug::reliability
