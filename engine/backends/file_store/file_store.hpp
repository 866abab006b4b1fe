#pragma once

#include "engine/services/store.hpp"

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace snug {

// Bool settings in a small text file. The format, written sorted by key:
//
//     # any line starting with '#' is a comment
//     music_on=true
//     tutorial.seen=false
//
// One `key=true` or `key=false` per line, '\n' line ends (a '\r' before it is tolerated), blank lines
// ignored. Keys are 1 to 128 of the characters A-Z a-z 0-9 _ . - so a key can never break the format.
// Any other line makes the whole file count as empty: half of a damaged file is not trusted.
class FileStore final : public Store {
public:
    static constexpr std::size_t kMaxKeyLength = 128;

    // Loads `path` now, after removing the temporary files an interrupted flush left beside it (one log
    // line when there were any). A missing file is a first run; an unreadable or corrupt one logs a line
    // and counts as empty. The folder must exist for flush() to succeed.
    explicit FileStore(std::filesystem::path path);

    // A key outside the allowed characters is refused with a log line.
    void setBool(const std::string& key, bool value) override;
    [[nodiscard]] bool getBool(const std::string& key, bool fallback) const override;
    // Writes a temporary file beside the settings file, syncs it and renames it over the file, so a
    // crash leaves the old or the new file, never a mix. Logs a line and returns false on failure.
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

    const std::filesystem::path m_path;
    mutable std::mutex m_mutex;
    std::map<std::string, bool> m_values;
    // Held through a whole flush so that two flushes rename in the order of their snapshots.
    std::mutex m_flushMutex;
};

} // namespace snug
