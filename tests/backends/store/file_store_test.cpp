#include "engine/backends/file_store/file_store.hpp"
#include "engine/log.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace snug {
namespace {

namespace fs = std::filesystem;

class CapturedLog final : public LogSink {
public:
    CapturedLog() { setLogSink(this); }
    ~CapturedLog() override { setLogSink(nullptr); }
    void write(std::string_view line) override {
        std::lock_guard lock(m_mutex);
        m_lines.emplace_back(line);
    }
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

    void writeFile(const std::string& text) { std::ofstream(m_path, std::ios::binary) << text; }
    std::string readFile() {
        std::ifstream file(m_path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    std::vector<std::string> folderEntries() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    CapturedLog m_log;
    fs::path m_folder;
    fs::path m_path;
};

TEST_F(FileStoreTest, FlushedValuesComeBackInANewStore) {
    {
        FileStore store(m_path);
        store.setBool("music_on", true);
        store.setBool("tutorial.seen", false);
        store.setBool("pet-2_unlocked", true);
        store.setBool("music_on", false); // The last write wins.
        ASSERT_TRUE(store.flush());
    }
    FileStore reloaded(m_path);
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
    EXPECT_NE(text.find("\na=true\nb=false\n"), std::string::npos) << text;
}

TEST_F(FileStoreTest, ReadsHandWrittenFileWithCommentsBlankLinesAndCrLf) {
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
    const char* name;
    std::string content;
};

class CorruptFileTest : public FileStoreTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptFileTest, CountsAsEmptyWithOneLogLine) {
    writeFile(GetParam().content);
    FileStore store(m_path);
    EXPECT_TRUE(store.getBool("sound", true));
    EXPECT_FALSE(store.getBool("sound", false));
    EXPECT_EQ(m_log.lines().size(), 1u);
}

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

TEST_F(FileStoreTest, UnreadableFileCountsAsEmptyWithOneLogLine) {
    fs::create_directory(m_path); // A folder where the file should be.
    FileStore store(m_path);
    EXPECT_TRUE(store.getBool("sound", true));
    EXPECT_EQ(m_log.lines().size(), 1u);
}

TEST_F(FileStoreTest, OversizedFileCountsAsEmpty) {
    writeFile(std::string(2 * 1024 * 1024, '#'));
    FileStore store(m_path);
    EXPECT_TRUE(store.getBool("sound", true));
    EXPECT_EQ(m_log.lines().size(), 1u);
}

TEST_F(FileStoreTest, RefusesKeysThatCouldBreakTheFormat) {
    FileStore store(m_path);
    for (const std::string& key :
         std::vector<std::string>{"", "a=b", "new\nline", "sp ace", "slash/", std::string(129, 'k')}) {
        store.setBool(key, true);
        EXPECT_FALSE(store.getBool(key, false)) << key;
    }
    store.setBool(std::string(128, 'k'), true);
    EXPECT_TRUE(store.getBool(std::string(128, 'k'), false));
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
    store.setBool("sound", false);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"settings.txt"});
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
    fs::create_directories(m_folder / "busy" / "inside");
    const fs::path path = m_folder / GetParam().settingsPath;
    FileStore store(path);
    const std::size_t linesAfterLoad = m_log.lines().size();
    store.setBool("sound", true);

    EXPECT_FALSE(store.flush());
    EXPECT_EQ(m_log.lines().size(), linesAfterLoad + 1);
    EXPECT_TRUE(store.getBool("sound", false)) << "a failed flush must not lose the values in memory";
    std::vector<std::string> entries = folderEntries();
    std::sort(entries.begin(), entries.end());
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
    EXPECT_EQ(reloaded.getBool("shared", false), store.getBool("shared", true));
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"settings.txt"});
}

} // namespace
} // namespace snug
