/*
 * Keeps bool settings in a map and saves them as a text file that is replaced as a whole. The
 * constructor first clears stale temporary files, then loads the file through parse(); a file that
 * fails any check leaves the map empty. After that, setBool() and getBool() touch only the map,
 * and nothing reaches the disk until flush() is called. One mutex guards the map and a second one
 * puts flushes in sequence; flush() takes the second first and holds the map's only while copying.
 */
#include "engine/backends/file_store/file_store.hpp"

#include "engine/log.hpp"
#include "engine/outside_text.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <vector>

namespace snug {
namespace {

// A settings file is a few hundred bytes; anything this big is not ours.
constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;

bool isKeyChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.' || c == '-';
}

// write() may accept fewer bytes than asked, so the loop drops what was written and goes on with
// the rest. A signal that interrupts the call before anything is written only causes a retry. On
// failure errno is left for flush() to report.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Makes the rename itself durable. Best effort: some file systems refuse to sync a folder.
void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(outsideText(folder.string()).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// mkostemp's six letters and digits after "<settings name>.": only our own temporary files match.
bool isOurTemporary(const std::string& name, const std::string& settingsName) {
    // For "settings.txt" a match has 12 + 1 + 6 = 19 characters, such as "settings.txt.a1B2c3".
    // The exact length keeps names like "settings.txt.backup1" out.
    constexpr std::size_t kRandomLength = 6;
    if (name.size() != settingsName.size() + 1 + kRandomLength || !name.starts_with(settingsName + ".")) {
        return false;
    }
    return std::all_of(name.end() - kRandomLength, name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

} // namespace

FileStore::FileStore(std::filesystem::path path) : m_path(std::move(path)) {
    removeLeftovers();
    load();
}

// A process killed between creating its temporary file and the rename leaves the file behind; the
// next start removes it, so kills cannot fill the folder. Only regular files of our naming go.
void FileStore::removeLeftovers() {
    // A bare file name has no parent path, and an empty path cannot be listed, so the current
    // folder stands in. flush() makes the same choice, so both look in the same place.
    const std::filesystem::path folder = m_path.has_parent_path() ? m_path.parent_path() : ".";
    const std::string settingsName = m_path.filename().string();
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    int removed = 0;
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const auto& entry = *entries;
        // Kept apart from `error`, so that one file that cannot be examined or removed does not
        // end the scan. symlink_status does not follow links, so a link with a matching name is
        // left alone.
        std::error_code entryError;
        if (isOurTemporary(entry.path().filename().string(), settingsName) &&
            entry.symlink_status(entryError).type() == std::filesystem::file_type::regular &&
            std::filesystem::remove(entry.path(), entryError)) {
            ++removed;
        }
    }
    if (removed > 0) {
        log("store: removed %d unfinished save(s) beside %s", removed,
            outsideText(m_path.filename().string()).c_str());
    }
}

bool FileStore::isValidKey(const std::string& key) {
    if (key.empty() || key.size() > kMaxKeyLength) {
        return false;
    }
    for (const char c : key) {
        if (!isKeyChar(c)) {
            return false;
        }
    }
    return true;
}

void FileStore::load() {
    const std::string shownPath = outsideText(m_path.string());
    std::error_code error;
    const auto status = std::filesystem::status(m_path, error);
    // Tested before `error`, because a missing file may set the error code too, and a first run
    // should not log a warning.
    if (status.type() == std::filesystem::file_type::not_found) {
        return;
    }
    if (error || status.type() != std::filesystem::file_type::regular) {
        logWarning("store: cannot read %s (not a regular file); starting with no settings",
                   shownPath.c_str());
        return;
    }
    // The size is checked before reading, so a huge file is never pulled into memory.
    const auto size = std::filesystem::file_size(m_path, error);
    if (error || size > kMaxFileBytes) {
        logWarning("store: %s is unreadable or too large; starting with no settings", shownPath.c_str());
        return;
    }
    std::ifstream file(m_path, std::ios::binary);
    const std::string content{std::istreambuf_iterator<char>(file), {}};
    if (!file.is_open() || file.bad()) {
        logWarning("store: cannot read %s: %s; starting with no settings", shownPath.c_str(),
                   std::strerror(errno));
        return;
    }
    int badLine = 0;
    auto values = parse(content, &badLine);
    if (!values) {
        logWarning("store: %s is corrupt at line %d; starting with no settings", shownPath.c_str(), badLine);
        return;
    }
    // The map is replaced only after the whole text has parsed, so no settings from a bad file get
    // in.
    std::lock_guard lock(m_mutex);
    m_values = std::move(*values);
}

void FileStore::setBool(const std::string& key, bool value) {
    if (!isValidKey(key)) {
        logWarning("store: refusing key '%s' (allowed: letters, digits, _ . -)", key.c_str());
        return;
    }
    std::lock_guard lock(m_mutex);
    m_values[key] = value;
}

// A key that setBool() would refuse is simply not found here and yields the fallback, without a
// log line.
bool FileStore::getBool(const std::string& key, bool fallback) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_values.find(key);
    return it == m_values.end() ? fallback : it->second;
}

bool FileStore::flush() {
    // Taken before the snapshot: otherwise a flush with an older snapshot could rename last and
    // undo a newer save.
    std::lock_guard flushLock(m_flushMutex);
    std::string text = "# Snugtail settings: one key=true|false per line\n";
    {
        // Held only while the text is built, so setBool() and getBool() never wait for the disk.
        std::lock_guard lock(m_mutex);
        for (const auto& [key, value] : m_values) {
            text += key;
            text += value ? "=true\n" : "=false\n";
        }
    }

    const std::filesystem::path folder = m_path.has_parent_path() ? m_path.parent_path() : ".";
    // The temporary file sits in the same folder because rename only replaces atomically within
    // one file system.
    std::string temp = (folder / (m_path.filename().string() + ".XXXXXX")).string();
    // mkostemp overwrites the six X's in place, so it needs a writable, null-terminated copy. The
    // name it chose is read back into `temp` below.
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        logWarning("store: cannot write in %s: %s", outsideText(folder.string()).c_str(),
                   std::strerror(errno));
        return false;
    }
    temp = name.data();

    const char* failedStep = nullptr;
    // The data is synced before the rename; otherwise a crash could leave the new name pointing at
    // content that never reached the disk.
    if (!writeAll(fd, text)) {
        failedStep = "write";
    } else if (::fsync(fd) != 0) {
        failedStep = "fsync";
    }
    // close() may overwrite errno, so the value from a failed write or fsync is put back. Only
    // when close() is the first step to fail does its own errno stand.
    const int savedErrno = errno;
    if (::close(fd) != 0 && failedStep == nullptr) {
        failedStep = "close";
    } else {
        errno = savedErrno;
    }
    // Runs only if every earlier step succeeded, so a failed save leaves the old settings file as
    // it was.
    if (failedStep == nullptr && ::rename(temp.c_str(), m_path.c_str()) != 0) {
        failedStep = "rename";
    }
    if (failedStep != nullptr) {
        // Saved because unlink may change errno before the message is built.
        const int reason = errno;
        ::unlink(temp.c_str());
        logWarning("store: cannot save %s (%s failed: %s)", outsideText(m_path.string()).c_str(), failedStep,
                   std::strerror(reason));
        return false;
    }
    // The result is not checked: the new file is already in place, so flush() still reports
    // success.
    syncFolder(folder);
    return true;
}

std::optional<std::map<std::string, bool>> FileStore::parse(std::string_view text, int* badLine) {
    std::map<std::string, bool> values;
    int lineNumber = 0;
    while (!text.empty()) {
        // Without a final '\n', `end` is npos: the line takes all the remaining text and the loop
        // ends after it.
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Counts comments and blank lines too, so the reported number matches what a text editor
        // shows.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        // Splits at the first '='. "music_on=true" gives position 8, key "music_on" and value
        // "true"; "a=b=true" gives the value "b=true" and is rejected. Spaces are not trimmed, so
        // "a= true" is rejected as well.
        const auto equals = line.find('=');
        const std::string key{line.substr(0, equals)};
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view{} : line.substr(equals + 1);
        if (equals == std::string_view::npos || !isValidKey(key) || (value != "true" && value != "false")) {
            if (badLine) {
                *badLine = lineNumber;
            }
            return std::nullopt;
        }
        // When a key appears twice, the later line wins.
        values[key] = value == "true";
    }
    return values;
}

} // namespace snug
