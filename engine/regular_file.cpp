#include "engine/regular_file.hpp"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace snug {
namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() { ::close(m_fd); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    [[nodiscard]] int get() const { return m_fd; }

private:
    int m_fd;
};

FileRead failure(FileReadStatus status, int error = 0) {
    return FileRead{status, {}, error};
}

} // namespace

FileRead readRegularFile(const std::string& path, std::size_t maxBytes) {
    // O_NONBLOCK: opening a FIFO would otherwise wait for a writer, and some devices wait for a carrier.
    // O_NOCTTY: a terminal named here must not become the process's controlling terminal.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int reason = errno;
        if (reason == ENOENT || reason == ENOTDIR) {
            return failure(FileReadStatus::missing);
        }
        return failure(FileReadStatus::failed, reason);
    }
    const Descriptor file(fd);
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        return failure(FileReadStatus::failed, errno);
    }
    if (!S_ISREG(info.st_mode)) {
        return failure(FileReadStatus::notRegular);
    }
    if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        return failure(FileReadStatus::tooLarge);
    }
    // A regular file reads the same either way, but a file system may still answer EAGAIN to a
    // non-blocking read; best effort.
    const int status = ::fcntl(file.get(), F_GETFL);
    if (status >= 0) {
        ::fcntl(file.get(), F_SETFL, status & ~O_NONBLOCK);
    }

    // One byte past the size the file had, so that growth past the cap shows without reading it all.
    // Files whose size is not known up front (those of /proc report 0) grow the buffer as they go.
    const std::size_t limit = maxBytes == std::numeric_limits<std::size_t>::max() ? maxBytes : maxBytes + 1;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled >= limit) {
                return failure(FileReadStatus::tooLarge);
            }
            bytes.resize(std::min(limit, std::max<std::size_t>(filled * 2, 4096)));
        }
        const ssize_t got = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return failure(FileReadStatus::failed, errno);
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    if (filled > maxBytes) {
        return failure(FileReadStatus::tooLarge);
    }
    bytes.resize(filled);
    return FileRead{FileReadStatus::ok, std::move(bytes), 0};
}

} // namespace snug
