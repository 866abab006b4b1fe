// The headless runner's memory over a long tour: it waits for each frame as a window's swap would, so
// a tour ten times as long needs no more memory than a short one.

#include "tests/apps/child_process.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace snug::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Into the dog's dress-up corner, then `frames` frames there without a shot (a shot reads the pixels,
// and so waits for the frame by itself).
std::string dressUpTour(int frames) {
    return "tap 538 203\nframes 1\ntap 772 204\nframes 1\ntap 750 395\nframes 2\ntap 967 724\nframes 2\n"
           "frames " +
           std::to_string(frames) + "\n";
}

TEST(HeadlessRunnerMemory, ALongTourNeedsNoMoreMemoryThanAShortOne) {
    const fs::path dir = fs::temp_directory_path() / ("snug_memory_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    long peak[2] = {0, 0};
    const int frames[2] = {30, 300};
    for (int i = 0; i < 2; ++i) {
        const fs::path tour = dir / ("tour" + std::to_string(i) + ".tour");
        std::ofstream(tour) << dressUpTour(frames[i]);
        const ChildResult run = runChild({SNUG_HEADLESS_RUNNER, "--assets", SNUG_TEST_ASSET_DIR, "--out",
                                          (dir / "shots").string(), tour.string()},
                                         {{"LIBGL_ALWAYS_SOFTWARE", "1"}}, 120s);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        if (run.output.find("null renderer") != std::string::npos) {
            fs::remove_all(dir);
            GTEST_SKIP() << "no headless EGL here: " << run.output;
        }
        peak[i] = run.peakKilobytes;
    }
    fs::remove_all(dir);
    RecordProperty("peak_kib_short", std::to_string(peak[0]));
    RecordProperty("peak_kib_long", std::to_string(peak[1]));
    // Without the wait every frame stays queued, about a megabyte each.
    EXPECT_LT(peak[1] - peak[0], 64L * 1024) << "peak " << peak[0] << " KiB after " << frames[0]
                                             << " frames, " << peak[1] << " KiB after " << frames[1];
}

} // namespace
} // namespace snug::testing
