#include "engine/asset_path.hpp"
#include "engine/folder_asset_source.hpp"
#include "tests/support/png_fixture.hpp"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
    // A FIFO opened blocking would wait for a writer for good: the test hangs rather than passes.
    for (const char* name : {"missing.png", "folder.png", "fifo.mp3"}) {
        EXPECT_FALSE(source.read(name, 1 << 20)) << name;
    }
    EXPECT_FALSE(source.read("big.mp3", 99));
    EXPECT_TRUE(source.read("big.mp3", 100));
    // Joining an absolute path to a root with the filesystem library's operator/ gives the
    // absolute path itself, so the root alone does not keep such a name out.
    EXPECT_FALSE(source.read("/dev/zero", 1 << 20)) << "a device never ends";
}

// A name that keeps turning from a regular file into a FIFO no writer opens and back. A reader that
// checked the name and then opened it would, sooner or later, open the FIFO and wait for good: the reads
// run in a child process under an alarm, so such a reader fails the test instead of stalling it.
TEST_F(FolderAssetSourceTest, ANameSwappedForAFifoNeverBlocksTheReader) {
    folder.raw("swap.png", "picture");
    const pid_t reader = ::fork();
    ASSERT_GE(reader, 0);
    if (reader == 0) {
        ::alarm(10);
        int read = 0;
        int refused = 0;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (std::chrono::steady_clock::now() < until) {
            const auto bytes = source.read("swap.png", 1 << 20);
            if (bytes && std::string(bytes->begin(), bytes->end()) != "picture") {
                ::_exit(2);
            }
            ++(bytes ? read : refused);
        }
        // Both kinds must have been met, or the swaps did not reach the reader.
        ::_exit(read > 0 && refused > 0 ? 0 : 3);
    }
    // Each swap renames a ready FIFO or a ready whole file over the name, so the name never goes missing.
    const std::filesystem::path name = folder.path() / "swap.png";
    const std::filesystem::path next = folder.path() / "next";
    int status = 0;
    for (bool fifo = true; ::waitpid(reader, &status, WNOHANG) == 0; fifo = !fifo) {
        if (fifo) {
            ASSERT_EQ(::mkfifo(next.c_str(), 0600), 0);
        } else {
            std::ofstream(next, std::ios::binary) << "picture";
        }
        std::filesystem::rename(next, name);
    }
    ASSERT_FALSE(WIFSIGNALED(status)) << "the reader blocked on the FIFO";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: wrong bytes read, 3: the swaps never reached the reader";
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
