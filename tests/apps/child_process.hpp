#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace snug::testing {

// How a child process ended.
// For the desktop game under Xvfb: Mesa's DRI driver leaves thread-local blocks that sometimes crash
// the leak checker's tracer at exit ("Tracer caught signal 11"), failing a clean run at random. The same
// code's leaks are checked in the headless tests, which draw without that driver.
inline const std::pair<std::string, std::string> kNoLeakCheckUnderX{"ASAN_OPTIONS", "detect_leaks=0"};

struct ChildResult {
    bool started = false;
    bool timedOut = false;  // killed after the time limit
    int exitCode = -1;      // the exit status, or -1 when it died by a signal or never started
    std::string output;     // standard output and standard error, interleaved
    long peakKilobytes = 0; // the child's peak resident memory
};

// Runs `argv` (argv[0] a path) with the parent's environment plus `environment` (an empty value unsets
// the variable), and waits at most `limit`, killing the child (its PID only) when it runs over.
ChildResult runChild(const std::vector<std::string>& argv,
                     const std::map<std::string, std::string>& environment, std::chrono::milliseconds limit);

// A child that runs beside the test until stop(): Xvfb. The destructor stops it too.
class BackgroundChild {
public:
    BackgroundChild() = default;
    ~BackgroundChild() { stop(); }
    BackgroundChild(const BackgroundChild&) = delete;
    BackgroundChild& operator=(const BackgroundChild&) = delete;

    // Starts Xvfb on a display number it picks itself (-displayfd) and returns that number, or -1
    // (see error()) when Xvfb is missing or does not come up within `limit`.
    int startXvfb(std::chrono::milliseconds limit);
    // Terminates the child, by its PID, and reaps it.
    void stop();
    [[nodiscard]] const std::string& error() const { return m_error; }

private:
    int m_pid = -1;
    std::string m_error;
};

// The environment's PATH searched for `program`; empty when it is not there.
std::filesystem::path findProgram(const std::string& program);

} // namespace snug::testing
