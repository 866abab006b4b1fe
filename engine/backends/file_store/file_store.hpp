#pragma once

#include "engine/services/store.hpp"

#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace snug {

// What a test may watch or slow down in the store's file work. Called on the thread doing that work.
class FileStoreProbe {
public:
    virtual ~FileStoreProbe() = default;
    // A save's temporary file is written and about to be synced: a test sleeps here to hold a save in
    // flight.
    virtual void beforeSync() {}
    // The folder was opened to make a rename durable: the path given to open() and what it returned.
    virtual void folderOpened(const std::string& /*path*/, int /*fd*/) {}
};

// Bool settings in a small text file. The format, written sorted by key:
//
//     # any line starting with '#' is a comment
//     music_on=true
//     tutorial.seen=false
//
// One `key=true` or `key=false` per line, '\n' line ends (a '\r' before it is tolerated), blank lines
// ignored. Keys are 1 to 128 of the characters A-Z a-z 0-9 _ . - so a key can never break the format.
// Any other line makes the whole file count as empty: half of a damaged file is not trusted.
//
// Several processes may share one file (two games started at once). Each save holds an flock on
// "<file name>.lock" beside the file from creating its temporary file until its rename is synced, and
// removing the leftovers of killed saves takes the same lock, so one process never removes another's
// save in flight. The lock file stays; where locks are not to be had, saves go on unlocked and only
// leftovers older than kLeftoverAge are removed.
class FileStore final : public Store {
public:
    static constexpr std::size_t kMaxKeyLength = 128;
    // How long a save waits for another process's save before it gives up (with a log line).
    static constexpr std::chrono::milliseconds kLockWait{2000};
    // Without a lock, a temporary file younger than this may still be some process's save in flight.
    static constexpr std::chrono::minutes kLeftoverAge{10};

    // Loads `path` now, after removing the temporary files an interrupted flush left beside it (one log
    // line when there were any). A missing file is a first run; an unreadable or corrupt one logs a line
    // and counts as empty. The folder must exist for flush() to succeed. `probe`, when given, is
    // observed and must outlive the store.
    explicit FileStore(std::filesystem::path path, FileStoreProbe* probe = nullptr);

    // A key outside the allowed characters is refused with a log line.
    void setBool(const std::string& key, bool value) override;
    [[nodiscard]] bool getBool(const std::string& key, bool fallback) const override;
    // Writes a temporary file beside the settings file, syncs it and renames it over the file, so a
    // crash leaves the old or the new file, never a mix. Waits (blocking) up to kLockWait while another
    // process saves the same file. Logs a line and returns false on failure, keeping the values for the
    // next flush.
    bool flush() override;

    [[nodiscard]] const std::filesystem::path& path() const { return m_path; }
    // True when the key may be stored.
    [[nodiscard]] static bool isValidKey(const std::string& key);
    // The settings in a file's text, or nothing when any line is bad (its number goes to `badLine`).
    [[nodiscard]] static std::optional<std::map<std::string, bool>> parse(std::string_view text,
                                                                          int* badLine = nullptr);

private:
    void removeLeftovers();
    void load();
    [[nodiscard]] std::filesystem::path folder() const;

    const std::filesystem::path m_path;
    FileStoreProbe* const m_probe;
    mutable std::mutex m_mutex;
    std::map<std::string, bool> m_values;
    // Held through a whole flush so that two flushes rename in the order of their snapshots.
    std::mutex m_flushMutex;
};

} // namespace snug
