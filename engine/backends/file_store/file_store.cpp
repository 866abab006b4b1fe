#include "engine/backends/file_store/file_store.hpp"

#include "engine/log.hpp"
#include "engine/outside_text.hpp"
#include "engine/regular_file.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace snug {
namespace {

// A settings file is a few hundred bytes; anything this big is not ours.
constexpr std::size_t kMaxFileBytes = 1024 * 1024;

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

// Makes the rename itself durable. Best effort: some file systems refuse to sync a folder. The folder's
// own name is opened; escaping a name is for log lines only.
void syncFolder(const std::filesystem::path& folder, FileStoreProbe* probe) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (probe) {
        probe->folderOpened(folder.string(), fd);
    }
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The cross-process lock of one settings file: an flock on "<settings name>.lock" beside it, released
// when this closes its descriptor (or when the process dies, so a killed save never leaves it taken).
class SaveLock {
public:
    enum class State { held, busy, unavailable };

    // Waits up to `wait` for another process to finish its save.
    SaveLock(const std::filesystem::path& settings, std::chrono::milliseconds wait) {
        const std::filesystem::path path = settings.string() + ".lock";
        // O_NOFOLLOW: a link planted under the lock's name must not make us create a file elsewhere.
        m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
        struct stat info {};
        if (m_fd < 0 || ::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            return;
        }
        const auto giveUp = std::chrono::steady_clock::now() + wait;
        for (;;) {
            if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
                m_state = State::held;
                return;
            }
            if (errno == EINTR) {
                continue;
            }
            if (errno != EWOULDBLOCK) {
                return; // A file system without flock.
            }
            if (std::chrono::steady_clock::now() >= giveUp) {
                m_state = State::busy;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ~SaveLock() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    [[nodiscard]] State state() const { return m_state; }

private:
    int m_fd = -1;
    State m_state = State::unavailable;
};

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

FileStore::FileStore(std::filesystem::path path, FileStoreProbe* probe)
    : m_path(std::move(path)), m_probe(probe) {
    removeLeftovers();
    load();
}

std::filesystem::path FileStore::folder() const {
    return m_path.has_parent_path() ? m_path.parent_path() : ".";
}

// A process killed between creating its temporary file and the rename leaves the file behind; the
// next start removes it, so kills cannot fill the folder. Only regular files of our naming go, and only
// while no save can be in flight: under the lock, or (without locks) once older than any save takes.
// While another process is saving, the leftovers wait for a later start.
void FileStore::removeLeftovers() {
    const SaveLock lock(m_path, std::chrono::milliseconds(0));
    if (lock.state() == SaveLock::State::busy) {
        return;
    }
    const bool locked = lock.state() == SaveLock::State::held;
    const auto staleBefore = std::filesystem::file_time_type::clock::now() - kLeftoverAge;
    const std::string settingsName = m_path.filename().string();
    std::error_code error;
    std::filesystem::directory_iterator entries(folder(), error);
    int removed = 0;
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const auto& entry = *entries;
        std::error_code entryError;
        if (!isOurTemporary(entry.path().filename().string(), settingsName) ||
            entry.symlink_status(entryError).type() != std::filesystem::file_type::regular) {
            continue;
        }
        if (!locked) {
            const auto written = std::filesystem::last_write_time(entry.path(), entryError);
            if (entryError || written > staleBefore) {
                continue;
            }
        }
        if (std::filesystem::remove(entry.path(), entryError)) {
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
    const FileRead file = readRegularFile(m_path.string(), kMaxFileBytes);
    switch (file.status) {
    case FileReadStatus::ok:
        break;
    case FileReadStatus::missing:
        return;
    case FileReadStatus::notRegular:
        logWarning("store: cannot read %s (not a regular file); starting with no settings",
                   shownPath.c_str());
        return;
    case FileReadStatus::tooLarge:
        logWarning("store: %s is too large; starting with no settings", shownPath.c_str());
        return;
    case FileReadStatus::failed:
        logWarning("store: cannot read %s: %s; starting with no settings", shownPath.c_str(),
                   std::strerror(file.error));
        return;
    }
    const std::string_view content(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
    int badLine = 0;
    auto values = parse(content, &badLine);
    if (!values) {
        logWarning("store: %s is corrupt at line %d; starting with no settings", shownPath.c_str(), badLine);
        return;
    }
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
    std::lock_guard flushLock(m_flushMutex);
    std::string text = "# Snugtail settings: one key=true|false per line\n";
    {
        std::lock_guard lock(m_mutex);
        for (const auto& [key, value] : m_values) {
            text += key;
            text += value ? "=true\n" : "=false\n";
        }
    }

    // Held from creating the temporary file to the rename, so that another process's start cannot take
    // this save for the leftover of a killed one. Without locks the save goes on unlocked.
    const SaveLock lock(m_path, kLockWait);
    if (lock.state() == SaveLock::State::busy) {
        logWarning("store: cannot save %s (another process kept it locked for %lld ms)",
                   outsideText(m_path.string()).c_str(), static_cast<long long>(kLockWait.count()));
        return false;
    }

    const std::filesystem::path folder = this->folder();
    // The temporary file sits in the same folder because rename only replaces atomically within
    // one file system.
    std::string temp = (folder / (m_path.filename().string() + ".XXXXXX")).string();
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
    if (!writeAll(fd, text)) {
        failedStep = "write";
    } else {
        if (m_probe != nullptr) {
            m_probe->beforeSync();
        }
        if (::fsync(fd) != 0) {
            failedStep = "fsync";
        }
    }
    const int savedErrno = errno;
    if (::close(fd) != 0 && failedStep == nullptr) {
        failedStep = "close";
    } else {
        errno = savedErrno;
    }
    if (failedStep == nullptr && ::rename(temp.c_str(), m_path.c_str()) != 0) {
        failedStep = "rename";
    }
    if (failedStep != nullptr) {
        const int reason = errno;
        ::unlink(temp.c_str());
        logWarning("store: cannot save %s (%s failed: %s)", outsideText(m_path.string()).c_str(), failedStep,
                   std::strerror(reason));
        return false;
    }
    syncFolder(folder, m_probe);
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
