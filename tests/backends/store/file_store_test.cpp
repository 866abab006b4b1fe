#include "engine/backends/file_store/file_store.hpp"
#include "engine/log.hpp"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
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

    void writeFile(const std::string& text) { std::ofstream(m_path, std::ios::binary) << text; }
    std::string readFile() {
        std::ifstream file(m_path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // Sorted. The lock file beside a settings file stays once a store has taken it.
    std::vector<std::string> folderEntries(bool withLocks = true) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder)) {
            const std::string name = entry.path().filename().string();
            if (withLocks || !name.ends_with(".lock")) {
                names.push_back(name);
            }
        }
        std::sort(names.begin(), names.end());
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

// Each is refused on the opened file, not on its name; a FIFO no writer opens would block a reader that
// opened it blocking, so a regression hangs (the test's timeout) rather than passes.
TEST_F(FileStoreTest, WhatIsNoRegularFileCountsAsEmptyWithOneLogLine) {
    const std::vector<std::pair<std::string, std::function<void(const fs::path&)>>> cases = {
        {"folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"link to a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
    };
    for (const auto& [name, make] : cases) {
        fs::remove_all(m_path);
        make(m_path);
        const std::size_t linesBefore = m_log.lines().size();
        FileStore store(m_path);
        EXPECT_TRUE(store.getBool("sound", true)) << name;
        EXPECT_EQ(m_log.lines().size(), linesBefore + 1) << name;
    }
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
    store.setBool("sound", false);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"settings.txt", "settings.txt.lock"}));
}

TEST_F(FileStoreTest, OpeningRemovesOnlyOurOwnUnfinishedSaves) {
    writeFile("sound=true\n");
    const std::vector<std::string> ours = {"settings.txt.aZ09xQ", "settings.txt.000000"};
    const std::vector<std::string> others = {"settings.txt.bak", "settings.txt.abcdefg", "other.txt.aZ09xQ",
                                             "settings.txt.ab-def", "notes"};
    for (const auto& name : ours) {
        std::ofstream(m_folder / name) << "sound=fal";
    }
    for (const auto& name : others) {
        std::ofstream(m_folder / name) << "keep";
    }
    fs::create_directory(m_folder / "settings.txt.folder");

    FileStore store(m_path);
    EXPECT_TRUE(store.getBool("sound", false));
    std::vector<std::string> expected = others;
    expected.push_back("settings.txt");
    expected.push_back("settings.txt.folder");
    expected.push_back("settings.txt.lock");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folderEntries(), expected);
    EXPECT_EQ(m_log.lines(),
              std::vector<std::string>{"store: removed 2 unfinished save(s) beside settings.txt"});
}

// A writer process saving in a loop, killed at random moments: each time, the file holds one whole
// save (every key true or every key false) and opening the store leaves nothing else in the folder.
TEST_F(FileStoreTest, KilledSavesLeaveTheOldOrTheNewFileAndNoLeftovers) {
    constexpr int kKills = 150;
    std::mt19937 random(20261224);
    std::uniform_int_distribution<int> delayMicros(0, 4000);
    int leftoversSeen = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::execl(SNUG_SETTINGS_WRITER, SNUG_SETTINGS_WRITER, m_path.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::usleep(static_cast<useconds_t>(2000 + delayMicros(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself at kill " << kill;

        leftoversSeen += static_cast<int>(folderEntries(false).size()) - (fs::exists(m_path) ? 1 : 0);
        if (!fs::exists(m_path)) {
            continue; // killed before its first save
        }
        const auto values = FileStore::parse(readFile());
        ASSERT_TRUE(values.has_value()) << "a torn file at kill " << kill;
        ASSERT_TRUE(values->empty() || values->size() == 16u) << "kill " << kill;
        for (const auto& [key, value] : *values) {
            ASSERT_EQ(value, values->begin()->second) << "a mix of two saves at kill " << kill;
        }
        const FileStore reopened(m_path);
        ASSERT_EQ(folderEntries(), (std::vector<std::string>{"settings.txt", "settings.txt.lock"}))
            << "kill " << kill;
    }
    // The kills must have caught saves in flight, or this test proves nothing.
    EXPECT_GT(leftoversSeen, 0);
}

// Slows each save between writing its temporary file and syncing it, and tells another process when a
// save is there: a byte to `inFlight`, then it waits for a byte on `go` (-1: no such pipe).
class SlowSync final : public FileStoreProbe {
public:
    SlowSync(unsigned seed, int inFlight, int go) : m_random(seed), m_inFlight(inFlight), m_go(go) {}
    void beforeSync() override {
        char byte = 0;
        if (::write(m_inFlight, &byte, 1) == 1 && m_go >= 0) {
            [[maybe_unused]] const ssize_t got = ::read(m_go, &byte, 1); // 0 once the other one ended
        }
        ::usleep(static_cast<useconds_t>(m_micros(m_random)));
    }

private:
    std::mt19937 m_random;
    std::uniform_int_distribution<int> m_micros{100, 2000};
    int m_inFlight;
    int m_go;
};

// Two game processes on one file, saving round after round with their syncs slowed, each starting a
// store of its own while the other's save is in flight: the first waits in its sync until the second
// has started, the first starts again once the second's save is in flight. Each save must land, the
// file must parse whenever it is read, and nothing but the file and its lock may be left.
TEST_F(FileStoreTest, TwoProcessesSavingAtOnceLoseNoSave) {
    constexpr int kRounds = 100;
    int firstInFlight[2];
    int secondStarted[2];
    int secondInFlight[2];
    ASSERT_EQ(::pipe(firstInFlight), 0);
    ASSERT_EQ(::pipe(secondStarted), 0);
    ASSERT_EQ(::pipe(secondInFlight), 0);
    const auto saveInRounds = [&](bool first) {
        ::alarm(15); // A deadlock fails the test instead of stalling the suite.
        ::signal(SIGPIPE, SIG_IGN);
        for (const int fd : first ? std::vector<int>{firstInFlight[0], secondStarted[1], secondInFlight[1]}
                                  : std::vector<int>{firstInFlight[1], secondStarted[0], secondInFlight[0]}) {
            ::close(fd);
        }
        SlowSync slow(first ? 1 : 2, first ? firstInFlight[1] : secondInFlight[1],
                      first ? secondStarted[0] : -1);
        int landed = 0;
        for (int round = 0; round < kRounds; ++round) {
            char byte = 0;
            const int waitFor = first ? secondInFlight[0] : firstInFlight[0];
            if ((!first || round > 0) && ::read(waitFor, &byte, 1) != 1) {
                break; // The other process ended early.
            }
            FileStore store(m_path, &slow);
            if (!first && ::write(secondStarted[1], &byte, 1) != 1) {
                break;
            }
            store.setBool(first ? "first" : "second", round % 2 == 0);
            landed += store.flush() ? 1 : 0;
        }
        ::_exit(landed == kRounds ? 0 : 1);
    };
    std::vector<pid_t> pids;
    for (const bool first : {true, false}) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            saveInRounds(first);
        }
        pids.push_back(pid);
    }
    for (const int* pipe : {firstInFlight, secondStarted, secondInFlight}) {
        ::close(pipe[0]);
        ::close(pipe[1]);
    }

    int reads = 0;
    int torn = 0;
    std::vector<int> statuses(pids.size(), 0);
    std::vector<bool> ended(pids.size(), false);
    for (std::size_t running = pids.size(); running > 0;) {
        if (fs::exists(m_path)) {
            ++reads;
            torn += FileStore::parse(readFile()).has_value() ? 0 : 1;
        }
        for (std::size_t p = 0; p < pids.size(); ++p) {
            int status = 0;
            if (!ended[p] && ::waitpid(pids[p], &status, WNOHANG) == pids[p]) {
                statuses[p] = status;
                ended[p] = true;
                --running;
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    for (std::size_t p = 0; p < pids.size(); ++p) {
        EXPECT_TRUE(WIFEXITED(statuses[p]) && WEXITSTATUS(statuses[p]) == 0)
            << "process " << p << " lost a save or hung";
    }
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    EXPECT_GT(reads, 0);
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"settings.txt", "settings.txt.lock"}));
}

// Holds the settings file's lock, as another process's save in flight does.
class HeldLock {
public:
    explicit HeldLock(const fs::path& settings)
        : m_fd(::open((settings.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        EXPECT_EQ(::flock(m_fd, LOCK_EX | LOCK_NB), 0);
    }
    ~HeldLock() { ::close(m_fd); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

private:
    int m_fd;
};

TEST_F(FileStoreTest, OpeningLeavesATemporaryFileAloneWhileAnotherSaveIsInFlight) {
    writeFile("sound=true\n");
    const fs::path inFlight = m_folder / "settings.txt.aZ09xQ";
    std::ofstream(inFlight) << "sound=fal";
    {
        const HeldLock other(m_path);
        const FileStore store(m_path);
        EXPECT_TRUE(store.getBool("sound", false));
        EXPECT_TRUE(fs::exists(inFlight));
        EXPECT_TRUE(m_log.lines().empty());
    }
    // Its process died without finishing: now it is a leftover.
    const FileStore later(m_path);
    EXPECT_FALSE(fs::exists(inFlight));
    EXPECT_EQ(m_log.lines(),
              std::vector<std::string>{"store: removed 1 unfinished save(s) beside settings.txt"});
}

TEST_F(FileStoreTest, ASaveThatCannotHaveTheLockFailsWithOneLogLineAndKeepsItsValues) {
    FileStore store(m_path);
    store.setBool("sound", true);
    {
        const HeldLock other(m_path);
        EXPECT_FALSE(store.flush());
        EXPECT_EQ(m_log.lines().size(), 1u);
        EXPECT_FALSE(fs::exists(m_path));
    }
    EXPECT_TRUE(store.flush());
    EXPECT_TRUE(FileStore(m_path).getBool("sound", false));
}

// A folder standing under the lock's name leaves no lock to take: saves still land, and only leftovers
// older than any save takes are removed.
TEST_F(FileStoreTest, WithoutALockOnlyOldLeftoversGoAndSavesStillLand) {
    fs::create_directory(m_folder / "settings.txt.lock");
    const fs::path old = m_folder / "settings.txt.aZ09xQ";
    const fs::path young = m_folder / "settings.txt.bY18wR";
    std::ofstream(old) << "sound=fal";
    std::ofstream(young) << "sound=tr";
    fs::last_write_time(old,
                        fs::file_time_type::clock::now() - FileStore::kLeftoverAge - std::chrono::minutes(1));

    FileStore store(m_path);
    EXPECT_FALSE(fs::exists(old));
    EXPECT_TRUE(fs::exists(young));
    EXPECT_EQ(m_log.lines(),
              std::vector<std::string>{"store: removed 1 unfinished save(s) beside settings.txt"});
    store.setBool("sound", true);
    EXPECT_TRUE(store.flush());
    EXPECT_TRUE(FileStore(m_path).getBool("sound", false));
}

// Records the folder opens that make renames durable.
class FolderOpens final : public FileStoreProbe {
public:
    void folderOpened(const std::string& path, int fd) override { opens.emplace_back(path, fd); }
    std::vector<std::pair<std::string, int>> opens;
};

// The folder sync opens the folder itself whatever its name holds: escaping names is for log lines.
TEST_F(FileStoreTest, TheFolderSyncOpensTheFolderWhateverItsName) {
    for (const std::string name : {"plain", "J\xc3\xb6s\xc3\xa9", "back\\slash", "Z\xc3\xbcrich \\ 2"}) {
        const fs::path folder = m_folder / name;
        fs::create_directory(folder);
        FolderOpens probe;
        FileStore store(folder / "settings.txt", &probe);
        store.setBool("sound", true);
        ASSERT_TRUE(store.flush()) << name;
        ASSERT_EQ(probe.opens.size(), 1u) << name;
        EXPECT_EQ(probe.opens[0].first, folder.string()) << name;
        EXPECT_GE(probe.opens[0].second, 0) << name << ": the open failed";
        EXPECT_TRUE(FileStore(folder / "settings.txt").getBool("sound", false)) << name;
    }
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
    // The lock is made wherever the folder takes it.
    EXPECT_EQ(folderEntries(false), (std::vector<std::string>{"busy", "settings.txt"}));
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
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"settings.txt", "settings.txt.lock"}));
}

} // namespace
} // namespace snug
