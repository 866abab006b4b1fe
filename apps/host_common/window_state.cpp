/*
 * Keeps the desktop window's size and fullscreen flag between runs as short key=value text, and
 * reserves file names for screenshots. Loading reads a bounded amount from a regular file and
 * passes it to a strict parser, which gives a complete state or nothing. Saving writes the same
 * text form to a temporary file and renames it over the old one. Write failures are logged and
 * reported to the caller, while an unreadable or bad state file just yields nothing.
 */
#include "apps/host_common/window_state.hpp"

#include "engine/log.hpp"

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace snug {
namespace {

// With both sides at 8192 and fullscreen false, windowStateText() gives 40 bytes, so the limit
// leaves ample room for comment lines.
constexpr std::size_t kMaxStateBytes = 512;
constexpr int kMaxScreenshotTries = 1000;

std::optional<int> side(std::string_view text) {
    int value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || ptr != text.data() + text.size() || value < kMinWindowSide ||
        value > kMaxWindowSide) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<WindowState> parseWindowState(std::string_view text) {
    // Being empty also means "not seen yet": a second width= line fails its test below and falls
    // through to the refusal.
    std::optional<int> width, height;
    std::optional<bool> fullscreen;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline gives npos: substr above took all the rest, and emptying
        // text ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view key = line.substr(0, eq);
        const std::string_view value = line.substr(eq + 1);
        if (key == "width" && !width) {
            width = side(value);
            if (!width) {
                return std::nullopt;
            }
        } else if (key == "height" && !height) {
            height = side(value);
            if (!height) {
                return std::nullopt;
            }
        } else if (key == "fullscreen" && !fullscreen && (value == "true" || value == "false")) {
            fullscreen = value == "true";
        } else {
            // Unknown keys, repeated keys and other fullscreen values end here. Spaces are not
            // trimmed, so "width =800" has the unknown key "width ".
            return std::nullopt;
        }
    }
    if (!width || !height || !fullscreen) {
        return std::nullopt;
    }
    return WindowState{{*width, *height}, *fullscreen};
}

std::string windowStateText(const WindowState& state) {
    return "width=" + std::to_string(state.size.width) + "\nheight=" + std::to_string(state.size.height) +
           "\nfullscreen=" + (state.fullscreen ? "true" : "false") + "\n";
}

std::optional<WindowState> loadWindowState(const std::filesystem::path& path) {
    // Non-blocking and checked on the opened descriptor: a FIFO in its place must not hang the start.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    // One byte above the limit, so a read of 513 bytes reveals a file that is too long, instead of
    // a cut-off text being parsed.
    std::string text(kMaxStateBytes + 1, '\0');
    struct stat info {};
    // Stays -1 when the descriptor is not a regular file, so that case shares the read-failure
    // exit below.
    ssize_t got = -1;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        got = ::read(fd, text.data(), text.size());
    }
    ::close(fd);
    if (got < 0 || static_cast<std::size_t>(got) > kMaxStateBytes) {
        return std::nullopt;
    }
    text.resize(static_cast<std::size_t>(got));
    return parseWindowState(text);
}

bool saveWindowState(const std::filesystem::path& path, const WindowState& state) {
    // Beside the target, because rename cannot cross file systems; the process id keeps two
    // running hosts from writing the same temporary file.
    const std::filesystem::path temp = path.string() + ".tmp-" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << windowStateText(state);
        // Buffered output may fail only when flushed, so the stream is tested after this. A failed
        // open shows in the same test.
        out.flush();
        if (!out) {
            logWarning("desktop: cannot write the window's size to %s", temp.c_str());
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temp, path, error);
    if (error) {
        logWarning("desktop: cannot keep the window's size in %s: %s", path.c_str(), error.message().c_str());
        std::filesystem::remove(temp, error);
        return false;
    }
    return true;
}

std::filesystem::path reserveScreenshotPath(const std::filesystem::path& folder, const std::string& stem) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        logWarning("desktop: cannot make the screenshot folder %s: %s", folder.c_str(),
                   error.message().c_str());
        return {};
    }
    for (int n = 1; n <= kMaxScreenshotTries; ++n) {
        // Built with append: GCC 12 at -O3 warns (-Wrestrict) about `"-" + std::to_string(n)`.
        std::string name = stem;
        // The first try has no number: "shot.png", then "shot-2.png" and so on up to
        // "shot-1000.png".
        if (n > 1) {
            name.append("-").append(std::to_string(n));
        }
        const std::filesystem::path path = folder / name.append(".png");
        // O_EXCL: the name is ours only if no file had it, so nothing is ever overwritten.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        // Only a taken name is worth another number; other errors, such as a folder without write
        // permission, end the search at once.
        if (errno != EEXIST) {
            logWarning("desktop: cannot write a screenshot in %s", folder.c_str());
            return {};
        }
    }
    return {};
}

} // namespace snug
