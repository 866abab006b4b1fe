/*
 * Lets ffmpeg demux a sound from a byte vector through a custom I/O context. open() wires read()
 * and seek() to that context, and both work on one shared position in the bytes. The deadline is
 * checked in read() and again in interrupted(), so ffmpeg can be stopped between reads as well.
 * ffmpeg keeps a raw pointer to the MemoryInput, which therefore has to outlive the demuxer, and
 * the destructor takes the two down in that order.
 */
#include "engine/backends/ffmpeg/memory_input.hpp"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <cstring>

namespace snug {
namespace {

// The demuxers of the containers the game ships: "mov" reads MP4 and M4A.
constexpr const char* kDemuxers = "mp3,mov";
constexpr int kIoBufferBytes = 16 * 1024;

// Whatever a container names (an HLS entry, an MP4 data reference), nothing else is opened.
int refuseOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
    return AVERROR(EPERM);
}

} // namespace

std::unique_ptr<MemoryInput> MemoryInput::open(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                               DecodeDeadline deadline, int* error) {
    std::unique_ptr<MemoryInput> input(new MemoryInput);
    input->m_bytes = std::move(bytes);
    input->m_deadline = deadline;
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kIoBufferBytes));
    if (buffer != nullptr) {
        input->m_io = avio_alloc_context(buffer, kIoBufferBytes, 0, input.get(), &MemoryInput::read, nullptr,
                                         &MemoryInput::seek);
    }
    // Also reached when the buffer itself could not be allocated; av_free accepts null. Until the
    // context exists, the buffer is still ours to free.
    if (input->m_io == nullptr) {
        av_free(buffer);
        *error = AVERROR(ENOMEM);
        return nullptr;
    }
    AVFormatContext* format = avformat_alloc_context();
    if (format == nullptr) {
        *error = AVERROR(ENOMEM);
        return nullptr;
    }
    format->pb = input->m_io;
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    format->io_open = &refuseOpen;
    format->interrupt_callback = {&MemoryInput::interrupted, input.get()};
    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", kDemuxers, 0);
    av_dict_set(&options, "protocol_whitelist", "none", 0);
    // On failure avformat_open_input frees the context itself.
    const int rc = avformat_open_input(&format, nullptr, nullptr, &options);
    // ffmpeg leaves the options it did not consume in the dictionary, so it is freed on success
    // and failure alike.
    av_dict_free(&options);
    if (rc < 0) {
        *error = rc;
        return nullptr;
    }
    // Stored only once opening succeeded: after a failure the context is already freed, and the
    // destructor must not close it again.
    input->m_format = format;
    return input;
}

MemoryInput::~MemoryInput() {
    if (m_format != nullptr) {
        avformat_close_input(&m_format); // leaves our own I/O context alone
    }
    if (m_io != nullptr) {
        // Freed through the context, not through the pointer from open(), because ffmpeg may have
        // replaced the buffer meanwhile.
        av_freep(&m_io->buffer);
        avio_context_free(&m_io);
    }
}

int MemoryInput::read(void* self, std::uint8_t* buffer, int size) {
    auto* input = static_cast<MemoryInput*>(self);
    if (input->pastDeadline()) {
        return AVERROR_EXIT;
    }
    const std::size_t left = input->m_bytes->size() - input->m_position;
    if (left == 0) {
        return AVERROR_EOF;
    }
    const std::size_t count = std::min(left, static_cast<std::size_t>(std::max(size, 0)));
    std::memcpy(buffer, input->m_bytes->data() + input->m_position, count);
    input->m_position += count;
    return static_cast<int>(count);
}

std::int64_t MemoryInput::seek(void* self, std::int64_t offset, int whence) {
    auto* input = static_cast<MemoryInput*>(self);
    const auto size = static_cast<std::int64_t>(input->m_bytes->size());
    // ffmpeg may add this flag to any whence value; left in, it would defeat the comparisons
    // below.
    whence &= ~AVSEEK_FORCE;
    if (whence == AVSEEK_SIZE) {
        return size;
    }
    std::int64_t base = 0;
    if (whence == SEEK_CUR) {
        base = static_cast<std::int64_t>(input->m_position);
    } else if (whence == SEEK_END) {
        base = size;
    } else if (whence != SEEK_SET) {
        return AVERROR(EINVAL);
    }
    // Compared without adding first, so a huge offset cannot overflow. With 100 bytes and position
    // 40, SEEK_CUR accepts -40 to 60; landing exactly on the end is allowed, and read() then
    // reports end of file.
    if (offset < -base || offset > size - base) {
        return AVERROR(EINVAL);
    }
    input->m_position = static_cast<std::size_t>(base + offset);
    return base + offset;
}

int MemoryInput::interrupted(void* self) {
    return static_cast<MemoryInput*>(self)->pastDeadline() ? 1 : 0;
}

} // namespace snug
