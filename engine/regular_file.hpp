#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace snug {

// What readRegularFile() found at a path.
enum class FileReadStatus { ok, missing, notRegular, tooLarge, failed };

struct FileRead {
    FileReadStatus status = FileReadStatus::failed;
    // The file's bytes, when the status is ok.
    std::vector<std::uint8_t> bytes;
    // The errno of the call that failed, when the status is failed.
    int error = 0;
};

// The whole regular file at `path` (links followed), when it holds at most `maxBytes` bytes; missing
// when nothing stands at the path. The file is opened first, non-blocking, and the opened descriptor is
// checked, never the name: a FIFO or a device can neither hold the caller up nor be swapped in between
// a check and the open. A file that grows past `maxBytes` while it is read is too large; one that
// shrinks gives what it still held. Callable from any thread.
[[nodiscard]] FileRead readRegularFile(const std::string& path, std::size_t maxBytes);

} // namespace snug
