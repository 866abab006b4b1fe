/*
 * Tests FileStore against real files: values saved and read back by a second store, files that
 * must count as empty, flushes that must fail, and saves cut off by SIGKILL. The fixture gives a
 * test its own folder and a log sink, so results are judged by three things together: the values
 * returned, the entries left in the folder and the log lines written. A bad or leftover file has
 * to be in place before the store is opened, because opening is when it is read and cleaned up.
 * The kill test runs a separate writer program, whose path comes from SNUG_SETTINGS_WRITER.
 */
#include "engine/backends/file_store/file_store.hpp"
#include "engine/log.hpp"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace snug {
namespace {

namespace fs = std::filesystem;

// Takes the log lines for as long as it lives. The log is handed a plain pointer to this object,
// so the destructor has to withdraw it before the members go.
class CapturedLog final : public LogSink {
public:
    CapturedLog() { setLogSink(this); }
    ~CapturedLog() override { setLogSink(nullptr); }
    // Locked because a store used from several threads may log from any of them.
    void write(std::string_view line) override {
        std::lock_guard lock(m_mutex);
        m_lines.emplace_back(line);
    }
    // Returns a copy made under the lock, so a caller can go through the lines while other threads
    // still write.
    [[nodiscard]] std::vector<std::string> lines() {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

// Each test gets an empty folder of its own.
class FileStoreTest : public ::testing::Test {
protected:
    // The process id keeps test processes that run at the same time apart. The folder is removed
    // first because an earlier process with the same id may have died before its TearDown.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        std::replace(name.begin(), name.end(), '/', '_'); // Parameterised names hold slashes.
        m_folder = fs::temp_directory_path() / ("snug_store_" + std::to_string(::getpid()) + "_" + name);
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        m_path = m_folder / "settings.txt";
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // Binary mode keeps "\r\n" and NUL bytes as given. The temporary stream closes at the end of
    // the statement, so the text is in the file before a test opens a store on it.
    void writeFile(const std::string& text) { std::ofstream(m_path, std::ios::binary) << text; }
    // A missing file gives an empty string, not an error.
    std::string readFile() {
        std::ifstream file(m_path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // The order of a directory_iterator is unspecified, so tests that expect more than one entry
    // sort the names before comparing.
    std::vector<std::string> folderEntries() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    // A fixture member outlives the stores, which are locals of the test bodies, so a line logged
    // by a store's destructor still has a sink.
    CapturedLog m_log;
    fs::path m_folder;
    fs::path m_path;
};

TEST_F(FileStoreTest, FlushedValuesComeBackInANewStore) {
    {
        // This store is gone before the next one opens, so the values below can only have come
        // through the file.
        FileStore store(m_path);
        store.setBool("music_on", true);
        store.setBool("tutorial.seen", false);
        store.setBool("pet-2_unlocked", true);
        store.setBool("music_on", false); // The last write wins.
        ASSERT_TRUE(store.flush());
    }
    FileStore reloaded(m_path);
    // The default passed is the opposite of the stored value. A lost key would return the default
    // and fail the check.
    EXPECT_FALSE(reloaded.getBool("music_on", true));
    EXPECT_FALSE(reloaded.getBool("tutorial.seen", true));
    EXPECT_TRUE(reloaded.getBool("pet-2_unlocked", false));
    EXPECT_TRUE(reloaded.getBool("never_set", true));
    EXPECT_FALSE(reloaded.getBool("never_set", false));
    EXPECT_TRUE(m_log.lines().empty());
}

TEST_F(FileStoreTest, WritesTheDocumentedFormatSortedByKey) {
    FileStore store(m_path);
    store.setBool("b", false);
    store.setBool("a", true);
    ASSERT_TRUE(store.flush());

    const std::string text = readFile();
    // The search text starts with a newline, so some line has to stand before the first key.
    EXPECT_NE(text.find("\na=true\nb=false\n"), std::string::npos) << text;
}

TEST_F(FileStoreTest, ReadsHandWrittenFileWithCommentsBlankLinesAndCrLf) {
    // Only one line ends in "\r\n". If the "\r" were kept, its value would be "true\r" and not a
    // plain true.
    writeFile("# mine\n\nsound=true\r\nhints=false\n");
    FileStore store(m_path);
    EXPECT_TRUE(store.getBool("sound", false));
    EXPECT_FALSE(store.getBool("hints", true));
    EXPECT_TRUE(m_log.lines().empty());
}

TEST_F(FileStoreTest, MissingFileIsAQuietFirstRun) {
    FileStore store(m_path);
    EXPECT_TRUE(store.getBool("sound", true));
    EXPECT_TRUE(m_log.lines().empty());
}

struct CorruptCase {
    // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    // A std::string and not a char pointer, because one case holds a NUL byte.
    std::string content;
};

class CorruptFileTest : public FileStoreTest, public ::testing::WithParamInterface<CorruptCase> {};

// Asking with both defaults proves that the key is absent: a kept "sound=true" would fail the
// second check. The log line belongs to the load, so two lookups still leave just one.
TEST_P(CorruptFileTest, CountsAsEmptyWithOneLogLine) {
    writeFile(GetParam().content);
    FileStore store(m_path);
    EXPECT_TRUE(store.getBool("sound", true));
    EXPECT_FALSE(store.getBool("sound", false));
    EXPECT_EQ(m_log.lines().size(), 1u);
}

// The nul_byte case passes the length 12 to keep the NUL and the four characters around the end of
// the line; without it the string would stop at "sound=tr".
INSTANTIATE_TEST_SUITE_P(
    Contents, CorruptFileTest,
    ::testing::Values(
        // A good line before a bad one does not save the file.
        CorruptCase{"unknown_value", "sound=true\nhints=maybe\n"},
        CorruptCase{"no_equals", "sound=true\nbroken\n"}, CorruptCase{"empty_key", "=true\n"},
        CorruptCase{"space_in_key", "so und=true\n"}, CorruptCase{"upper_case", "sound=TRUE\n"},
        CorruptCase{"two_values", "sound=true=false\n"}, CorruptCase{"binary", "\x89PNG\r\n\x1a\n"},
        CorruptCase{"nul_byte", std::string("sound=tr\0ue\n", 12)}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike a missing file, a path that exists but cannot be read as a file is reported.
TEST_F(FileStoreTest, UnreadableFileCountsAsEmptyWithOneLogLine) {
    fs::create_directory(m_path); // A folder where the file should be.
    FileStore store(m_path);
    EXPECT_TRUE(store.getBool("sound", true));
    EXPECT_EQ(m_log.lines().size(), 1u);
}

TEST_F(FileStoreTest, OversizedFileCountsAsEmpty) {
    // One comment line of 2 MiB with no bad entry in it, so the size is what has to turn it down.
    writeFile(std::string(2 * 1024 * 1024, '#'));
    FileStore store(m_path);
    EXPECT_TRUE(store.getBool("sound", true));
    EXPECT_EQ(m_log.lines().size(), 1u);
}

TEST_F(FileStoreTest, RefusesKeysThatCouldBreakTheFormat) {
    FileStore store(m_path);
    // The last key is 129 characters, one more than the longest accepted key, which is tested
    // after the loop.
    for (const std::string& key :
         std::vector<std::string>{"", "a=b", "new\nline", "sp ace", "slash/", std::string(129, 'k')}) {
        store.setBool(key, true);
        EXPECT_FALSE(store.getBool(key, false)) << key;
    }
    store.setBool(std::string(128, 'k'), true);
    EXPECT_TRUE(store.getBool(std::string(128, 'k'), false));
    // One line for each of the six refused setBool calls. Looking up a bad key and storing the
    // 128-character key add none.
    EXPECT_EQ(m_log.lines().size(), 6u);
    ASSERT_TRUE(store.flush());
    FileStore reloaded(m_path);
    EXPECT_TRUE(reloaded.getBool(std::string(128, 'k'), false));
    EXPECT_EQ(m_log.lines().size(), 6u);
}

TEST_F(FileStoreTest, FlushLeavesOnlyTheSettingsFile) {
    FileStore store(m_path);
    store.setBool("sound", true);
    ASSERT_TRUE(store.flush());
    // The second flush has to replace a file that already exists, while the first one created it.
    store.setBool("sound", false);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"settings.txt"});
}

TEST_F(FileStoreTest, OpeningRemovesOnlyOurOwnUnfinishedSaves) {
    writeFile("sound=true\n");
    // An unfinished save is named after the settings file, plus a dot and six letters or digits.
    // The names in the next list miss that: "bak" is too short, "abcdefg" is one too long,
    // "ab-def" has a hyphen, and "other.txt" belongs to another file.
    const std::vector<std::string> ours = {"settings.txt.aZ09xQ", "settings.txt.000000"};
    const std::vector<std::string> others = {"settings.txt.bak", "settings.txt.abcdefg", "other.txt.aZ09xQ",
                                             "settings.txt.ab-def", "notes"};
    for (const auto& name : ours) {
        std::ofstream(m_folder / name) << "sound=fal";
    }
    for (const auto& name : others) {
        std::ofstream(m_folder / name) << "keep";
    }
    // "folder" has six letters, so the name fits the pattern. It must stay because it is a
    // directory.
    fs::create_directory(m_folder / "settings.txt.folder");

    FileStore store(m_path);
    // Still true, so the value came from the settings file and not from a leftover holding
    // "sound=fal".
    EXPECT_TRUE(store.getBool("sound", false));
    std::vector<std::string> expected = others;
    expected.push_back("settings.txt");
    expected.push_back("settings.txt.folder");
    std::vector<std::string> left = folderEntries();
    std::sort(expected.begin(), expected.end());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, expected);
    EXPECT_EQ(m_log.lines(),
              std::vector<std::string>{"store: removed 2 unfinished save(s) beside settings.txt"});
}

// A writer process saving in a loop, killed at random moments: each time, the file holds one whole
// save (every key true or every key false) and opening the store leaves nothing else in the folder.
TEST_F(FileStoreTest, KilledSavesLeaveTheOldOrTheNewFileAndNoLeftovers) {
    constexpr int kKills = 150;
    // The fixed seed repeats the same delays in each run, though scheduling still shifts the
    // moment a kill lands.
    std::mt19937 random(20261224);
    std::uniform_int_distribution<int> delayMicros(0, 4000);
    int leftoversSeen = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // If execl fails, the child leaves through _exit, which skips the exit handlers and stdio
        // buffers copied from the test process. An exit like that, or the writer's own after a
        // failed flush, is caught by the WIFSIGNALED check.
        if (pid == 0) {
            ::execl(SNUG_SETTINGS_WRITER, SNUG_SETTINGS_WRITER, m_path.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::usleep(static_cast<useconds_t>(2000 + delayMicros(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        // Waiting ensures that the writer is gone, so the folder no longer changes while it is
        // inspected.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself at kill " << kill;

        // Counts entries other than the settings file: that file plus one temporary gives 2 - 1 =
        // 1. It has to happen before the store is reopened below, since opening removes them.
        leftoversSeen += static_cast<int>(folderEntries().size()) - (fs::exists(m_path) ? 1 : 0);
        if (!fs::exists(m_path)) {
            continue; // killed before its first save
        }
        // Parses the raw text, because a store would treat a torn file as empty and hide the
        // damage.
        const auto values = FileStore::parse(readFile());
        ASSERT_TRUE(values.has_value()) << "a torn file at kill " << kill;
        // 16 is the number of keys the writer program sets in a save, so the two must be changed
        // together.
        ASSERT_TRUE(values->empty() || values->size() == 16u) << "kill " << kill;
        for (const auto& [key, value] : *values) {
            ASSERT_EQ(value, values->begin()->second) << "a mix of two saves at kill " << kill;
        }
        const FileStore reopened(m_path);
        ASSERT_EQ(folderEntries(), std::vector<std::string>{"settings.txt"}) << "kill " << kill;
    }
    // The kills must have caught saves in flight, or this test proves nothing.
    EXPECT_GT(leftoversSeen, 0);
}

// Root ignores permission bits, so the unwritable places here defeat everyone.
struct UnwritableCase {
    const char* name;
    // Relative to the test folder.
    const char* settingsPath;
};

class UnwritableFolderTest : public FileStoreTest, public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(UnwritableFolderTest, FlushReturnsFalseWithOneLogLineAndNoLeftovers) {
    writeFile("sound=true\n");
    // A rename cannot put a file over a directory, and the folder inside keeps "busy" from being
    // removed as an empty one.
    fs::create_directories(m_folder / "busy" / "inside");
    const fs::path path = m_folder / GetParam().settingsPath;
    FileStore store(path);
    // Loading may log too, as it does for a folder in the file's place, so only the lines after
    // this point count for the flush.
    const std::size_t linesAfterLoad = m_log.lines().size();
    store.setBool("sound", true);

    EXPECT_FALSE(store.flush());
    EXPECT_EQ(m_log.lines().size(), linesAfterLoad + 1);
    EXPECT_TRUE(store.getBool("sound", false)) << "a failed flush must not lose the values in memory";
    std::vector<std::string> entries = folderEntries();
    std::sort(entries.begin(), entries.end());
    // Neither a temporary file nor the folder "nowhere" may have been created.
    EXPECT_EQ(entries, (std::vector<std::string>{"busy", "settings.txt"}));
}

INSTANTIATE_TEST_SUITE_P(Places, UnwritableFolderTest,
                         ::testing::Values(UnwritableCase{"missing_folder", "nowhere/settings.txt"},
                                           UnwritableCase{"file_as_folder", "settings.txt/settings.txt"},
                                           // The rename fails after the temporary file was written.
                                           UnwritableCase{"folder_in_the_way", "busy"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The key writer `t` sets for its `k`-th setting. Appended piece by piece: GCC 12 at -O3 takes
// `"t" + std::string&&` for an overlapping copy (a false -Wrestrict).
std::string writerKey(int t, int k) {
    std::string key = "t";
    key += std::to_string(t);
    key += ".k";
    key += std::to_string(k);
    return key;
}

// Eight threads write 200 keys of their own and one shared key. Each thread flushes at k = 0, 50,
// 100 and 150, so 32 flushes compete with one another and with the writes.
TEST_F(FileStoreTest, ConcurrentWritersAndFlushesLoseNothing) {
    FileStore store(m_path);
    constexpr int kThreads = 8;
    constexpr int kKeysEach = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&store, t] {
            for (int k = 0; k < kKeysEach; ++k) {
                store.setBool(writerKey(t, k), k % 2 == 0);
                store.setBool("shared", t % 2 == 0);
                if (k % 50 == 0) {
                    EXPECT_TRUE(store.flush());
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    ASSERT_TRUE(store.flush());

    FileStore reloaded(m_path);
    for (int t = 0; t < kThreads; ++t) {
        for (int k = 0; k < kKeysEach; ++k) {
            const std::string key = writerKey(t, k);
            ASSERT_EQ(reloaded.getBool(key, k % 2 != 0), k % 2 == 0) << key;
        }
    }
    // Which thread writes "shared" last is open, so the file is compared with memory. The
    // differing defaults make the check fail if the key is missing from both.
    EXPECT_EQ(reloaded.getBool("shared", false), store.getBool("shared", true));
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"settings.txt"});
}

} // namespace
} // namespace snug
