/*
 * Turns a photo into PNG bytes in memory, then writes them to a newly created file in the album's
 * folder. save() runs the steps in order, encoding, folder, name, file, and the first one that
 * fails logs its reason and ends the save. The folder is settled once and remembered, while the
 * stem is asked for again with each photo. The two free functions supply a stem from the clock and
 * a folder from the user's desktop settings.
 */
#include "apps/host_common/folder_photo_album.hpp"

#include "apps/host_common/png_writer.hpp"
#include "engine/log.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace snug {
namespace {

// Far more photos of one name than a child takes in a second: past this, something else is wrong.
constexpr int kMaxNameTries = 1000;

std::string nameFor(const std::string& stem, int attempt) {
    return attempt == 1 ? stem + ".png" : stem + "-" + std::to_string(attempt) + ".png";
}

// Writes every byte; false (with errno set) when the file system refuses some.
bool writeAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A signal that arrives before any byte is written is no failure; the same bytes are tried
        // again.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // A write of zero bytes sets no errno, so one is supplied here for the caller's log
            // line.
            if (n == 0) {
                errno = ENOSPC;
            }
            return false;
        }
        // write() may take only part of the bytes; the next round goes on from there.
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

FolderPhotoAlbum::FolderPhotoAlbum(std::filesystem::path folder, StemFn stem)
    : m_folder(std::move(folder)), m_stem(std::move(stem)) {}

FolderPhotoAlbum::FolderPhotoAlbum(FolderFn folder, StemFn stem)
    : m_folderFn(std::move(folder)), m_stem(std::move(stem)) {}

const std::filesystem::path& FolderPhotoAlbum::folder() {
    // The optional tells "not asked yet" from "asked, and there is none": an empty answer is kept
    // too, so the folder function runs at most once.
    if (!m_folder) {
        m_folder = m_folderFn ? m_folderFn() : std::filesystem::path();
    }
    return *m_folder;
}

bool FolderPhotoAlbum::save(const Photo& photo) {
    // Encoding comes first, so a photo that cannot be encoded creates neither folder nor file.
    const std::vector<std::uint8_t> png = encodePng(photo.width, photo.height, photo.rgba);
    if (png.empty()) {
        log("photo album: a %dx%d photo could not be encoded", photo.width, photo.height);
        return false;
    }
    const std::filesystem::path& where = folder();
    if (where.empty()) {
        log("photo album: there is no folder for photos here");
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(where, error);
    if (error) {
        log("photo album: cannot make the folder %s: %s", where.c_str(), error.message().c_str());
        return false;
    }
    const std::string stem = m_stem();
    for (int attempt = 1; attempt <= kMaxNameTries; ++attempt) {
        const std::filesystem::path path = where / nameFor(stem, attempt);
        // O_EXCL makes the check for an existing name and the creation one step, so two processes
        // saving at once cannot both get the same name.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST) {
            continue;
        }
        if (fd < 0) {
            log("photo album: cannot create %s: %s", path.c_str(), std::strerror(errno));
            return false;
        }
        const bool written = writeAll(fd, png);
        // Kept before close(), which may set errno itself; the log line needs the reason of the
        // write that failed.
        const int writeError = errno;
        // Some file systems report a failed write only at close, so the photo counts as saved only
        // after both succeed.
        const bool closed = ::close(fd) == 0;
        if (!written || !closed) {
            ::unlink(path.c_str()); // a half photo is no photo
            log("photo album: cannot write %s: %s", path.c_str(),
                std::strerror(written ? errno : writeError));
            return false;
        }
        m_lastSaved = path;
        log("photo album: %s (%dx%d)", path.c_str(), photo.width, photo.height);
        return true;
    }
    log("photo album: no free name for %s in %s", stem.c_str(), where.c_str());
    return false;
}

// Two photos within one second get the same stem; save() then tells them apart by its number.
std::string timeOfDayStem() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "snugtail-%Y%m%d-%H%M%S", &local);
    return text;
}

std::filesystem::path userPicturesFolder() {
    const char* homeText = std::getenv("HOME");
    const std::filesystem::path home = homeText && *homeText ? homeText : "";
    // xdg-user-dir reads the user's own folder names (user-dirs.dirs); it answers the home folder
    // itself when no pictures folder is named.
    if (std::FILE* pipe = ::popen("xdg-user-dir PICTURES 2>/dev/null", "r")) {
        std::string answer;
        char chunk[256];
        // A line longer than the chunk arrives in pieces, which are joined here.
        while (std::fgets(chunk, sizeof chunk, pipe)) {
            answer += chunk;
        }
        const int status = ::pclose(pipe);
        while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) {
            answer.pop_back();
        }
        // Only an absolute path from a successful run is taken. The home folder as answer means no
        // pictures folder is named, so the fallback below applies.
        if (status == 0 && !answer.empty() && answer[0] == '/' && std::filesystem::path(answer) != home) {
            return answer;
        }
    }
    return home.empty() ? std::filesystem::path() : home / "Pictures";
}

} // namespace snug
