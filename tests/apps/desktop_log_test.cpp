// The desktop window's terminal: the game's own log lines (a line for every touch and move) and the
// host's notes show only with --verbose; warnings and errors show always.

#include "tests/apps/child_process.hpp"
#include "tests/apps/front_pictures.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace snug::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(DesktopLog, OrdinaryLinesShowOnlyWithVerbose) {
    BackgroundChild xvfb;
    const int display = xvfb.startXvfb(10s);
    ASSERT_GE(display, 0) << xvfb.error();
    const fs::path dir = fs::temp_directory_path() / ("snug_desktop_log_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    FrontPictureFolder pictures;
    const auto run = [&](bool verbose) {
        std::vector<std::string> argv = {SNUG_DESKTOP_GAME,
                                         "--assets",
                                         pictures.path().string(),
                                         "--frames",
                                         "2",
                                         "--settings",
                                         (dir / "settings.txt").string()};
        if (verbose) {
            argv.emplace_back("--verbose");
        }
        return runChild(argv,
                        {{"DISPLAY", std::string(":").append(std::to_string(display))},
                         {"WAYLAND_DISPLAY", ""},
                         {"SDL_VIDEODRIVER", ""},
                         {"SDL_AUDIODRIVER", "dummy"},
                         kNoLeakCheckUnderX,
                         {"LIBGL_ALWAYS_SOFTWARE", "1"}},
                        60s);
    };
    const ChildResult quiet = run(false);
    const ChildResult verbose = run(true);
    fs::remove_all(dir);
    ASSERT_EQ(quiet.exitCode, 0) << quiet.output;
    ASSERT_EQ(verbose.exitCode, 0) << verbose.output;
    // The host's note of its GL context is an ordinary line, like the game's.
    EXPECT_EQ(quiet.output.find("desktop: "), std::string::npos) << quiet.output;
    EXPECT_NE(verbose.output.find("desktop: "), std::string::npos) << verbose.output;
}

} // namespace
} // namespace snug::testing
