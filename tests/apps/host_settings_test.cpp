/*
 * Checks how text, folders and environment variables become host settings: a window size, the
 * picture folder, the version and the analytics endpoint. Size texts and folder layouts come from
 * tables, each row run as a test of its own. The environment checks change variables of the whole
 * process, so each expectation depends on the setenv or unsetenv just before it. The layout checks
 * build real folders under the system's temporary folder.
 */
#include "apps/host_common/host_settings.hpp"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace snug {
namespace {

struct SizeCase {
    const char* text;
    std::optional<PixelSize> expected;
};

void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class PixelSizeText : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PixelSizeText, ParsesOnlySizesAWindowCanHave) {
    const std::optional<PixelSize> size = parsePixelSize(GetParam().text);
    // Ends the test on a mismatch, so expected is sure to hold a value when it is read below.
    ASSERT_EQ(size.has_value(), GetParam().expected.has_value());
    if (size) {
        EXPECT_EQ(size->width, GetParam().expected->width);
        EXPECT_EQ(size->height, GetParam().expected->height);
    }
}

// Both ends of the range are allowed: 16 and 8192 pass, 15 and 8193 do not. The other rows show
// that the whole text must match, with a small x, no sign, no leading space and no third number.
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
    // The process id keeps test processes that run at the same time out of each other's folders.
    // The first remove_all clears what an earlier process with the same id may have left.
    const fs::path root = fs::temp_directory_path() / ("snug_beside_" + std::to_string(::getpid()));
    fs::remove_all(root);
    for (const char* folder : GetParam().folders) {
        fs::create_directories(root / folder);
    }
    EXPECT_EQ(assetDirBeside(root / GetParam().program), root / GetParam().expected);
    fs::remove_all(root);
}

// Two layouts are known: share/snugtail beside the program's folder, and assets two levels above
// that folder's contents, as build/assets is for build/apps/desktop. From opt/x/bin both exist,
// and share/snugtail wins. With neither there the share path still comes back, so the result need
// not exist.
INSTANTIATE_TEST_SUITE_P(
    Layouts, AssetDirBeside,
    ::testing::Values(
        BesideCase{"installed", {"usr/bin", "usr/share/snugtail"}, "usr/bin", "usr/share/snugtail"},
        BesideCase{
            "build_tree", {"build/apps/desktop", "build/assets"}, "build/apps/desktop", "build/assets"},
        BesideCase{"installed_wins",
                   {"opt/x/bin", "opt/x/share/snugtail", "opt/assets"},
                   "opt/x/bin",
                   "opt/x/share/snugtail"},
        BesideCase{"nothing_there", {"usr/local/bin"}, "usr/local/bin", "usr/local/share/snugtail"}),
    [](const auto& info) { return std::string(info.param.name); });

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

} // namespace
} // namespace snug
