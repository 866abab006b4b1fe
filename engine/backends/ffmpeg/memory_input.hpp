#pragma once

// Internal to the ffmpeg backend: ffmpeg reads a sound from bytes already in memory, never from a
// file or a URL of its own choosing.

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

struct AVFormatContext;
struct AVIOContext;

namespace snug {

// A point in time after which decoding gives up, so a hostile file costs a bounded time.
using DecodeDeadline = std::chrono::steady_clock::time_point;

// The bytes of one sound and the demuxer reading them. Only the containers the game ships are
// probed (MP3, and MP4/M4A), and every attempt to open another file on behalf of this one (a playlist
// entry, an external reference) is refused. Reading stops with an error once the deadline passes.
class MemoryInput {
public:
    // Opens the demuxer over `bytes`; on failure returns nullptr and the ffmpeg error in `*error`.
    [[nodiscard]] static std::unique_ptr<MemoryInput>
    open(std::shared_ptr<const std::vector<std::uint8_t>> bytes, DecodeDeadline deadline, int* error);
    ~MemoryInput();
    MemoryInput(const MemoryInput&) = delete;
    MemoryInput& operator=(const MemoryInput&) = delete;

    [[nodiscard]] AVFormatContext* format() const { return m_format; }
    // Later reads give up at this deadline instead.
    void setDeadline(DecodeDeadline deadline) { m_deadline = deadline; }
    [[nodiscard]] bool pastDeadline() const { return std::chrono::steady_clock::now() > m_deadline; }

private:
    MemoryInput() = default;
    static int read(void* self, std::uint8_t* buffer, int size);
    static std::int64_t seek(void* self, std::int64_t offset, int whence);
    static int interrupted(void* self);

    std::shared_ptr<const std::vector<std::uint8_t>> m_bytes;
    std::size_t m_position = 0;
    DecodeDeadline m_deadline;
    AVIOContext* m_io = nullptr;
    AVFormatContext* m_format = nullptr;
};

} // namespace snug
