// The start-up check of the asset folder: how much of what the game shows a folder holds, and what
// the hosts say about it.

#include "apps/host_common/asset_check.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace snug {
namespace {

namespace fs = std::filesystem;

// Checks the asset folder count and the host's message against small folders made on disk, then
// the real list of expected pictures against the built folder. Each FolderCase names the files to
// create and the result they should give; the fixture creates them before the test body and
// removes them after it. The three names here stand in for the real list, so the counts stay small
// enough to write out by hand.
constexpr const char* kThree[] = {"a.png", "b.jpg", "c.png"};

struct FolderCase {
    const char* name;
    std::vector<const char*> present;
    std::size_t missing;
    const char* firstMissing;
    bool usable;
    const char* said; // part of what the host prints; "" for silence
};

// GoogleTest finds this by argument type and prints the case's name in failures instead of the raw
// bytes of the struct.
void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << c.name;
}

class AssetFolder : public ::testing::TestWithParam<FolderCase> {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders. Clearing the folder first matters because a killed run may have left files
        // under a reused id.
        m_dir = fs::temp_directory_path() / ("snug_assets_" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        for (const char* name : GetParam().present) {
            // The temporary stream closes at the end of the statement, so the file is on disk
            // before the check looks for it. One byte is enough for the cases here, which never
            // decode a picture.
            std::ofstream(m_dir / name) << "x";
        }
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path m_dir;
};

TEST_P(AssetFolder, CountsWhatIsMissingAndSaysSo) {
    const AssetFolderCheck check = checkAssetFolder(m_dir, kThree);
    EXPECT_EQ(check.expected, 3u);
    EXPECT_EQ(check.missing, GetParam().missing);
    EXPECT_EQ(check.firstMissing, GetParam().firstMissing);

    char* text = nullptr;
    std::size_t size = 0;
    // The stream writes into a buffer it allocates itself. text and size are settled only after a
    // flush or fclose, so the close comes before the string is built, and the buffer must be freed
    // here.
    std::FILE* out = open_memstream(&text, &size);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(reportAssetFolder("snugtail", m_dir, out, kThree), GetParam().usable);
    std::fclose(out);
    const std::string said(text, size);
    std::free(text);
    // Silence needs its own branch: searching for an empty string succeeds in whatever text was
    // printed, so the find below would prove nothing.
    if (std::string(GetParam().said).empty()) {
        EXPECT_EQ(said, "");
    } else {
        EXPECT_NE(said.find(GetParam().said), std::string::npos) << said;
        EXPECT_NE(said.find(m_dir.string()), std::string::npos) << "names the folder: " << said;
    }
}

// A folder stays usable with some pictures gone: with only b.jpg present, 2 of 3 are missing and
// a.png, the first absent name in list order, is reported. Unrelated files do not count, so
// readme.txt alone gives the same result as an empty folder.
INSTANTIATE_TEST_SUITE_P(
    Folders, AssetFolder,
    ::testing::Values(FolderCase{"complete", {"a.png", "b.jpg", "c.png"}, 0, "", true, ""},
                      FolderCase{
                          "partial", {"b.jpg"}, 2, "a.png", true, "2 of the 3 the game shows are missing"},
                      FolderCase{"other_files_only", {"readme.txt"}, 3, "a.png", false, "none of the 3"},
                      FolderCase{"empty", {}, 3, "a.png", false, "none of the 3"}),
    [](const auto& info) { return std::string(info.param.name); });

// A path that does not exist must count every picture as missing rather than throw.
TEST(AssetFolderMissing, IsLikeAnEmptyOne) {
    const AssetFolderCheck check = checkAssetFolder("/nonexistent/snugtail/assets", kThree);
    EXPECT_EQ(check.missing, 3u);
}

TEST(ExpectedPictures, AreTheGeneratorsPictures) {
    const auto expected = expectedPictures();
    // The lower bound catches a list that came out empty or cut short, which would let the loop
    // and the folder check below pass with little or nothing tested.
    ASSERT_GT(expected.size(), 500u);
    for (const char* name : expected) {
        const std::string text = name;
        EXPECT_TRUE(text.ends_with(".png") || text.ends_with(".jpg")) << text;
    }
    EXPECT_EQ(checkAssetFolder(SNUG_TEST_ASSET_DIR).missing, 0u) << "the build made every one";
}

} // namespace
} // namespace snug
