#pragma once

// Replays of monkey runs, in the headless runner's tour format. Every step a tour can say is written as
// a tour line; a multi-touch event, which a tour cannot say, is written as a comment the runner skips
// and snugtail_monkey --replay plays:
//
//     #@ touches began 1 300 200 2 640 410     phase, then id x y for each finger (design units)
//
// A '#' after the fingers starts a comment, as in a tour line.

#include "apps/headless/tour.hpp"
#include "tests/reliability/game_host.hpp"

#include <atomic>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace snug::reliability {

// One step of a replay: a tour step, or a multi-touch event.
struct ReplayStep {
    bool isTouches = false;
    TourStep tour;
    TouchPhase phase = TouchPhase::Began;
    std::vector<Finger> fingers;
    int line = 0; // 1-based line of the replay file, 0 when generated
};

struct ReplayParse {
    std::vector<ReplayStep> steps; // in file order
    std::vector<TourError> errors;
    [[nodiscard]] bool ok() const { return errors.empty(); }
};

// The replay line of a step, without its end.
[[nodiscard]] std::string describeReplayStep(const ReplayStep& step);
// A whole replay file.
[[nodiscard]] ReplayParse parseReplay(std::string_view text);
// Plays one step on the host; false (with `error`) when it cannot be carried out.
bool playReplayStep(GameHost& host, const ReplayStep& step, std::string* error = nullptr);

// A replay written as the run goes: each step's line reaches the file before the step is played, so a
// crash in the step leaves a file that leads up to it. On a crash the journal also releases the tour
// finger if it is down, since a tour must not end with the finger on the screen. One journal is active
// per process at a time.
class ReplayJournal {
public:
    ReplayJournal() = default;
    ~ReplayJournal();
    ReplayJournal(const ReplayJournal&) = delete;
    ReplayJournal& operator=(const ReplayJournal&) = delete;

    // Creates (or empties) the file and writes `header`. False when the file cannot be created.
    bool open(const std::filesystem::path& path, const std::string& header);
    [[nodiscard]] bool isOpen() const { return m_fd >= 0; }
    [[nodiscard]] const std::filesystem::path& path() const { return m_path; }
    // Writes the step's line, with `note` as a trailing comment when not empty.
    void append(const ReplayStep& step, const std::string& note = {});
    // Writes text as it is (comment lines).
    void appendRaw(std::string_view text);
    // Releases a finger left down, adds the trailer comment lines and closes the file, which stays.
    void finish(const std::string& trailer);
    // Closes the file and removes it.
    void discard();

    // Installs the crash handlers that close the active journal (once per process; later calls do nothing).
    static void installCrashHandlers();

private:
    void writeAll(std::string_view text);
    void close();

    int m_fd = -1;
    std::filesystem::path m_path;
    bool m_fingerDown = false;
};

} // namespace snug::reliability
