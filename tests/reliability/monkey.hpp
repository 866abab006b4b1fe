#pragma once

// The monkey: random play through every scene on the headless game, with the game's invariants checked
// after every step. A run is a sequence of episodes, each a fresh game (a new process, as far as the
// game can tell) of a bounded number of events, so that a failing episode's replay stays short enough
// for the headless runner. Episode e of seed s always plays the same events.

#include "tests/reliability/monkey_input.hpp"
#include "tests/reliability/scene_census.hpp"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace snug::reliability {

class GameHost;

struct MonkeyOptions {
    std::uint64_t seed = 1;
    std::uint64_t events = 20000;
    std::uint64_t episodeEvents = 5000;
    // Plays only this episode of the seed (to reproduce one), when set.
    std::optional<std::uint64_t> onlyEpisode;
    std::string assetDir;
    // Where replays are written; none when empty. A clean episode's replay is removed unless kept.
    std::filesystem::path replayDir;
    bool keepReplays = false;
    // The design's placeholder effect ids (1000 to 1010) passed to stopEffect count as violations too;
    // otherwise they are only counted.
    bool strictAudio = false;
    // Live nodes may exceed the first return to the pet choice by this many on later returns.
    std::size_t nodeGrowthBound = 0;
    // The run stops, successfully, once this scene is running: its replay is the way there.
    std::optional<SceneKind> stopAtScene;
    // A further check after every step, for tests of the machinery: a violation text, or empty.
    std::function<std::string(GameHost&)> extraCheck;
    InputMix mix;
    // A line per episode and the summary; nullptr for none.
    std::FILE* progress = nullptr;
};

struct MonkeyViolation {
    std::uint64_t episode = 0;
    std::uint64_t step = 0; // 1-based event of the episode
    std::string scene;      // the scene running then
    std::string message;
    std::filesystem::path replay; // empty when no replay was written
};

struct MonkeyReport {
    std::uint64_t seed = 0;
    std::uint64_t events = 0;
    std::uint64_t steps = 0;
    std::uint64_t frames = 0;
    std::uint64_t episodes = 0;
    std::uint64_t effectsPlayed = 0;
    SceneCounts visits{};                 // scenes seen running, per kind
    SceneCounts stepsIn{};                // steps that ended in each kind of scene
    SceneCounts placeholderStops{};       // stopEffect with a never-played placeholder id, per kind
    std::vector<unsigned> placeholderIds; // the distinct placeholder ids stopped
    std::size_t petChoiceNodes = 0;       // live nodes at the first return to the pet choice (last episode)
    std::size_t maxNodeGrowth = 0;        // the most they exceeded it by on a later return
    std::size_t petChoiceReturns = 0;
    std::vector<MonkeyViolation> violations; // the run stops at the first
    std::optional<MonkeyViolation> stopped;  // where stopAtScene was reached
    [[nodiscard]] bool ok() const { return violations.empty(); }
    [[nodiscard]] std::vector<SceneKind> unvisited() const;
};

// Plays the run.
[[nodiscard]] MonkeyReport runMonkey(const MonkeyOptions& options);

// Plays a replay file with the same checks (extraCheck and strictAudio of `options` apply; its seed and
// event counts do not). Steps are the replay's steps; violations name the line in `message`.
[[nodiscard]] MonkeyReport runReplay(const std::filesystem::path& replay, const MonkeyOptions& options,
                                     std::string* error = nullptr);

// A summary of the report, a few lines.
void printReport(std::FILE* to, const MonkeyReport& report);

// The file name of an episode's replay.
[[nodiscard]] std::string replayFileName(std::uint64_t seed, std::uint64_t episode);

} // namespace snug::reliability
