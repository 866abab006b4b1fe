/*
 * Tests that the folder source returns a file's bytes only for a regular file within the size the
 * caller allows, and that an installed source takes over from it until it is withdrawn.
 */
#include "engine/asset_path.hpp"
#include "engine/folder_asset_source.hpp"
#include "tests/support/png_fixture.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace snug {
namespace {

class FolderAssetSourceTest : public ::testing::Test {
protected:
    void SetUp() override { setAssetRoot(folder.path()); }
    // One test installs a local object as the source; the pointer to it must not outlive that
    // test.
    void TearDown() override { setAssetSource(nullptr); }

    testing::PictureFolder folder;
    FolderAssetSource source;
};

TEST_F(FolderAssetSourceTest, ReadsARegularFileWithinTheCap) {
    folder.raw("Shower.m4a", "abcdef");
    // The cap equals the file's size, so the limit is inclusive.
    const auto bytes = source.read("Shower.m4a", 6);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "abcdef");
}

TEST_F(FolderAssetSourceTest, RefusesWhatIsNoRegularFileOrTooLarge) {
    folder.raw("big.mp3", std::string(100, 'x'));
    std::filesystem::create_directory(folder.path() / "folder.png");
    ASSERT_EQ(mkfifo((folder.path() / "fifo.mp3").c_str(), 0600), 0);
    // A FIFO would block the reader for good if it were opened: the test hangs rather than passes.
    for (const char* name : {"missing.png", "folder.png", "fifo.mp3"}) {
        EXPECT_FALSE(source.read(name, 1 << 20)) << name;
    }
    EXPECT_FALSE(source.read("big.mp3", 99));
    EXPECT_TRUE(source.read("big.mp3", 100));
    // Joining an absolute path to a root with the filesystem library's operator/ gives the
    // absolute path itself, so the root alone does not keep such a name out.
    EXPECT_FALSE(source.read("/dev/zero", 1 << 20)) << "a device never ends";
}

TEST_F(FolderAssetSourceTest, TheProcessSourceIsTheFolderUntilAHostInstallsOne) {
    struct Canned final : AssetSource {
        std::optional<std::vector<std::uint8_t>> read(const std::string& name, std::size_t) const override {
            return name == "x" ? std::optional<std::vector<std::uint8_t>>({1, 2}) : std::nullopt;
        }
    } canned;
    // Six bytes here against two from the canned source: the size tells which one answered.
    folder.raw("x", "folder");
    EXPECT_EQ(assetSource().read("x", 100)->size(), 6u);
    setAssetSource(&canned);
    EXPECT_EQ(assetSource().read("x", 100)->size(), 2u);
    setAssetSource(nullptr);
    EXPECT_EQ(assetSource().read("x", 100)->size(), 6u);
}

} // namespace
} // namespace snug
