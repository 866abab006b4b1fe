/*
 * Checks the choices a host makes from text, environment variables and the disk: window size,
 * asset folder, analytics endpoint, saved window state, screenshot names and tour paths. Tables of
 * cases drive the parsers and path rules through parameterised tests. The tests that write files
 * work in a temp folder named after the process id, so parallel runs don't share one. Environment
 * variables belong to the whole process and outlive a test, so a test that depends on one first
 * puts it into a known state.
 */
#include "apps/host_common/host_settings.hpp"
#include "apps/host_common/window_state.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace snug {
namespace {

struct SizeCase {
    const char* text;
    // Empty means that the text must be refused.
    std::optional<PixelSize> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SizeCase; without it a failing case is printed as raw bytes.
void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class PixelSizeText : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PixelSizeText, ParsesOnlySizesAWindowCanHave) {
    const std::optional<PixelSize> size = parsePixelSize(GetParam().text);
    // Stops here on a mismatch, so that `expected` surely holds a value when it is dereferenced
    // below.
    ASSERT_EQ(size.has_value(), GetParam().expected.has_value());
    if (size) {
        EXPECT_EQ(size->width, GetParam().expected->width);
        EXPECT_EQ(size->height, GetParam().expected->height);
    }
}

// Both sides run from 16 to 8192 inclusive, so 16x8192 passes while 15 and 8193 fail. The
// separator is a lower-case x, and signs, leading spaces, a third number and values too big for an
// int are refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, PixelSizeText,
    ::testing::Values(SizeCase{"1024x768", PixelSize{1024, 768}}, SizeCase{"16x8192", PixelSize{16, 8192}},
                      SizeCase{"15x100", std::nullopt}, SizeCase{"100x8193", std::nullopt},
                      SizeCase{"1024", std::nullopt}, SizeCase{"x768", std::nullopt},
                      SizeCase{"1024x", std::nullopt}, SizeCase{"1024X768", std::nullopt},
                      SizeCase{"-640x480", std::nullopt}, SizeCase{"640x480x2", std::nullopt},
                      SizeCase{" 640x480", std::nullopt}, SizeCase{"99999999999x480", std::nullopt},
                      SizeCase{"", std::nullopt}));

TEST(AssetDir, CommandLineBeatsEnvironmentBeatsTheProgramsOwnFolder) {
    unsetenv("SNUGTAIL_ASSETS");
    EXPECT_EQ(resolveAssetDir(std::nullopt), defaultAssetDir());
    setenv("SNUGTAIL_ASSETS", "", 1);
    EXPECT_EQ(resolveAssetDir(std::nullopt), defaultAssetDir()) << "an empty variable counts as unset";
    setenv("SNUGTAIL_ASSETS", "/from/environment", 1);
    EXPECT_EQ(resolveAssetDir(std::string("/from/command/line")), "/from/command/line");
    EXPECT_EQ(resolveAssetDir(std::nullopt), "/from/environment");
}

// Folders made under a scratch root, and where a program in `program` then looks for its pictures.
struct BesideCase {
    // Becomes part of the test's name, so it must be unique in the table and hold just letters,
    // digits and underscores.
    const char* name;
    std::vector<const char*> folders;
    const char* program;
    const char* expected;
};

void PrintTo(const BesideCase& c, std::ostream* os) {
    *os << c.name;
}

class AssetDirBeside : public ::testing::TestWithParam<BesideCase> {};

TEST_P(AssetDirBeside, FindsThePicturesFromWhereTheProgramLies) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("snug_beside_" + std::to_string(::getpid()));
    fs::remove_all(root);
    // "@" is the install's data folder beside the program, as this build lays it out (share/snugtail
    // beside bin/, or share/games/snugtail beside games/).
    const auto at = [&](const std::string& name) {
        // Normalising works on the text alone, so the expected path can be built even where the
        // data folder was never created. With usr/bin and the share/snugtail layout, "@" becomes
        // usr/share/snugtail under the root.
        return name == "@" ? (root / GetParam().program / kDataFromProgram).lexically_normal() : root / name;
    };
    for (const char* folder : GetParam().folders) {
        fs::create_directories(at(folder));
    }
    EXPECT_EQ(assetDirBeside(root / GetParam().program), at(GetParam().expected));
    fs::remove_all(root);
}

// In installed_wins both candidates exist, the data folder and opt/assets two levels above the
// program, and the installed one must be chosen. With nothing_there neither exists, and the answer
// is still the installed location, not an empty path.
INSTANTIATE_TEST_SUITE_P(
    Layouts, AssetDirBeside,
    ::testing::Values(BesideCase{"installed", {"usr/bin", "@"}, "usr/bin", "@"},
                      BesideCase{"build_tree",
                                 {"build/apps/desktop", "build/assets"},
                                 "build/apps/desktop",
                                 "build/assets"},
                      BesideCase{"installed_wins", {"opt/x/bin", "@", "opt/assets"}, "opt/x/bin", "@"},
                      BesideCase{"nothing_there", {"usr/local/bin"}, "usr/local/bin", "@"}),
    [](const auto& info) { return std::string(info.param.name); });

// Both sides are made canonical because the two paths may spell the same folder differently,
// through ".." or a symbolic link.
TEST(AssetDir, ThisBuildsProgramsFindTheBuildsPictures) {
    // The tests lie in build/<preset>/tests/apps/, as the hosts lie in build/<preset>/apps/<host>/.
    EXPECT_EQ(std::filesystem::weakly_canonical(defaultAssetDir()),
              std::filesystem::weakly_canonical(SNUG_TEST_ASSET_DIR));
}

TEST(GameVersion, IsTheProjectsDeclaredVersion) {
    EXPECT_EQ(gameVersion(), SNUG_PROJECT_VERSION);
}

TEST(AnalyticsEndpoint, IsOffUnlessTheEnvironmentNamesOne) {
    unsetenv("SNUGTAIL_ANALYTICS_ENDPOINT");
    EXPECT_EQ(analyticsEndpointFromEnvironment(), "");
    setenv("SNUGTAIL_ANALYTICS_ENDPOINT", "http://127.0.0.1:9", 1);
    EXPECT_EQ(analyticsEndpointFromEnvironment(), "http://127.0.0.1:9");
}

struct WindowTextCase {
    const char* text;
    bool valid;
};

class WindowStateText : public ::testing::TestWithParam<WindowTextCase> {};

TEST_P(WindowStateText, OnlyAWholeSaneStateIsTrusted) {
    const std::optional<WindowState> state = parseWindowState(GetParam().text);
    // The text is added to the message because WindowTextCase has no printer of its own.
    EXPECT_EQ(state.has_value(), GetParam().valid) << GetParam().text;
}

// All three keys must appear exactly once, in whatever order; comments, blank lines, CRLF and a
// missing last newline are accepted. The sides keep the 16 to 8192 range, and a repeated or
// unknown key spoils the whole text instead of being skipped.
INSTANTIATE_TEST_SUITE_P(
    Texts, WindowStateText,
    ::testing::Values(WindowTextCase{"width=700\nheight=500\nfullscreen=false\n", true},
                      WindowTextCase{"# kept\r\nfullscreen=true\r\n\nheight=16\nwidth=8192", true},
                      WindowTextCase{"width=700\nheight=500\n", false},
                      WindowTextCase{"width=15\nheight=500\nfullscreen=false\n", false},
                      WindowTextCase{"width=8193\nheight=500\nfullscreen=false\n", false},
                      WindowTextCase{"width=700\nheight=500\nfullscreen=yes\n", false},
                      WindowTextCase{"width=700\nwidth=800\nheight=500\nfullscreen=false\n", false},
                      WindowTextCase{"width=7x0\nheight=500\nfullscreen=false\n", false},
                      WindowTextCase{"width=700\nheight=500\nfullscreen=false\nmusic_on=true\n", false},
                      WindowTextCase{"", false}));

TEST(WindowStateFile, SavedStateComesBackAndAFifoIsNotWaitedOn) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("snug_window_" + std::to_string(::getpid()));
    // A failed ASSERT returns before the last remove_all, so a run that gets the same process id
    // may find leftovers.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const WindowState state{{700, 500}, true};
    ASSERT_TRUE(saveWindowState(dir / kWindowStateFileName, state));
    EXPECT_EQ(loadWindowState(dir / kWindowStateFileName), state);
    // Counted before the FIFO is made, since that would add a second entry.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "no temporary left";
    EXPECT_FALSE(loadWindowState(dir / "missing.txt"));
    // Opening a FIFO for reading normally blocks until a writer appears. None ever does here, so a
    // loader that simply opened it would hang the test.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    EXPECT_FALSE(loadWindowState(dir / "fifo"));
    // Saving does not create missing parent folders; it reports failure.
    EXPECT_FALSE(saveWindowState(dir / "no" / "such" / kWindowStateFileName, state));
    fs::remove_all(dir);
}

TEST(ScreenshotName, NeverTakesTheNameOfAFileThatIsThere) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("snug_shots_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const fs::path first = reserveScreenshotPath(dir / "Snugtail", "shot");
    EXPECT_EQ(first, dir / "Snugtail" / "shot.png") << "the folder is made";
    // Nothing was written to the first path in between, so the call that returned it must itself
    // have claimed the name.
    const fs::path second = reserveScreenshotPath(dir / "Snugtail", "shot");
    EXPECT_EQ(second, dir / "Snugtail" / "shot-2.png");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next name is asked for.
    std::ofstream(dir / "Snugtail" / "shot-3.png") << "last run's";
    EXPECT_EQ(reserveScreenshotPath(dir / "Snugtail", "shot"), dir / "Snugtail" / "shot-4.png");
    std::ifstream kept(dir / "Snugtail" / "shot-3.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "last run's");
    std::ofstream(dir / "file") << "";
    EXPECT_TRUE(reserveScreenshotPath(dir / "file", "shot").empty()) << "a file where the folder should be";
    fs::remove_all(dir);
}

struct TourNameCase {
    const char* given;
    const char* expected; // relative to the tours folder "T", or as given
};

class TourByName : public ::testing::TestWithParam<TourNameCase> {};

// A dot, a slash or a leading dash keeps the given text as it is; otherwise the name gains the
// folder and the .tour ending, as front becomes T/front.tour.
TEST_P(TourByName, ABareNameIsAShippedTourAnythingElseAPath) {
    EXPECT_EQ(tourPath(GetParam().given, "T"), std::filesystem::path(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Names, TourByName,
                         ::testing::Values(TourNameCase{"front", "T/front.tour"},
                                           TourNameCase{"salon_dressup", "T/salon_dressup.tour"},
                                           TourNameCase{"my.tour", "my.tour"},
                                           TourNameCase{"../front", "../front"},
                                           TourNameCase{"/etc/passwd", "/etc/passwd"},
                                           TourNameCase{"-front", "-front"}));

} // namespace
} // namespace snug
