/*
 * Checks readRegularFile against a table of things a path can lead to: plain files, links,
 * folders, pipes, devices and files of /proc. Each row brings a lambda that sets up its own entry
 * in a fresh temporary folder and hands back the path; the one test body then reads it under the
 * row's cap and compares status and bytes. A separate test covers an open that fails with an errno
 * of its own. The folder is made anew before each row and removed after it, so rows cannot see
 * each other's files.
 */
#include "engine/regular_file.hpp"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <sys/stat.h>

namespace snug {
namespace {

namespace fs = std::filesystem;

struct ReadCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    // Makes what the read meets in the folder and returns the path to read.
    std::function<std::string(const fs::path& folder)> make;
    // Inclusive: six bytes under a cap of 6 are ok, under a cap of 5 they are tooLarge, and an
    // empty file passes a cap of 0.
    std::size_t maxBytes;
    FileReadStatus status;
    // The bytes of an ok read; a trailing '*' makes it a prefix.
    std::string bytes;
};

std::string file(const fs::path& path, const std::string& bytes) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the path goes to the reader.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

class RegularFileTest : public ::testing::TestWithParam<ReadCase> {
protected:
    void SetUp() override {
        // The random number keeps test processes that run side by side out of each other's
        // folders.
        m_folder =
            fs::temp_directory_path() / ("snug-regular-file-" + std::to_string(std::random_device()()));
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    fs::path m_folder;
};

// A FIFO opened blocking would wait for a writer for good: a regression hangs (the test's timeout).
TEST_P(RegularFileTest, ReadsOnlyWholeRegularFilesWithinTheCap) {
    const ReadCase& c = GetParam();
    const FileRead read = readRegularFile(c.make(m_folder), c.maxBytes);
    ASSERT_EQ(read.status, c.status);
    if (c.status != FileReadStatus::ok) {
        // A refused read must not hand over the part it had already read, which matters for the
        // row that passes the cap midway.
        EXPECT_TRUE(read.bytes.empty());
        return;
    }
    const std::string bytes(read.bytes.begin(), read.bytes.end());
    if (c.bytes.ends_with('*')) {
        EXPECT_TRUE(bytes.starts_with(c.bytes.substr(0, c.bytes.size() - 1))) << bytes;
        EXPECT_LE(bytes.size(), c.maxBytes);
    } else {
        EXPECT_EQ(bytes, c.bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Places, RegularFileTest,
    ::testing::Values(
        ReadCase{"within_the_cap", [](const fs::path& f) { return file(f / "a", "abcdef"); }, 6,
                 FileReadStatus::ok, "abcdef"},
        ReadCase{"one_past_the_cap", [](const fs::path& f) { return file(f / "a", "abcdef"); }, 5,
                 FileReadStatus::tooLarge, ""},
        ReadCase{"empty", [](const fs::path& f) { return file(f / "a", ""); }, 0, FileReadStatus::ok, ""},
        ReadCase{"missing", [](const fs::path& f) { return (f / "none").string(); }, 100,
                 FileReadStatus::missing, ""},
        ReadCase{"below_a_file",
                 [](const fs::path& f) {
                     file(f / "a", "x");
                     return (f / "a" / "b").string();
                 },
                 100, FileReadStatus::missing, ""},
        ReadCase{"dangling_link",
                 [](const fs::path& f) {
                     fs::create_symlink(f / "none", f / "link");
                     return (f / "link").string();
                 },
                 100, FileReadStatus::missing, ""},
        ReadCase{"folder", [](const fs::path& f) { return f.string(); }, 100, FileReadStatus::notRegular, ""},
        ReadCase{"fifo_without_writer",
                 [](const fs::path& f) {
                     // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does
                     // not compile in a lambda that returns a string.
                     EXPECT_EQ(::mkfifo((f / "fifo").c_str(), 0600), 0);
                     return (f / "fifo").string();
                 },
                 100, FileReadStatus::notRegular, ""},
        ReadCase{"endless_device", [](const fs::path&) { return std::string("/dev/zero"); }, 100,
                 FileReadStatus::notRegular, ""},
        ReadCase{"link_to_a_file",
                 [](const fs::path& f) {
                     file(f / "a", "linked");
                     fs::create_symlink(f / "a", f / "link");
                     return (f / "link").string();
                 },
                 100, FileReadStatus::ok, "linked"},
        ReadCase{"link_to_a_fifo",
                 [](const fs::path& f) {
                     EXPECT_EQ(::mkfifo((f / "fifo").c_str(), 0600), 0);
                     fs::create_symlink(f / "fifo", f / "link");
                     return (f / "link").string();
                 },
                 100, FileReadStatus::notRegular, ""},
        // Files of /proc report a size of 0: they are read to their end, and stopped at the cap.
        ReadCase{"size_unknown_up_front", [](const fs::path&) { return std::string("/proc/self/status"); },
                 1 << 20, FileReadStatus::ok, "Name:*"},
        ReadCase{"growing_past_the_cap", [](const fs::path&) { return std::string("/proc/self/status"); }, 16,
                 FileReadStatus::tooLarge, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RegularFileErrorTest, AFailedOpenGivesItsErrno) {
    // A single name of 300 characters is past the 255 that common file systems allow, so the open
    // itself fails and no file need exist.
    const FileRead read = readRegularFile("/" + std::string(300, 'n'), 100);
    EXPECT_EQ(read.status, FileReadStatus::failed);
    EXPECT_EQ(read.error, ENAMETOOLONG);
}

} // namespace
} // namespace snug
