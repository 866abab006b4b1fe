#pragma once

#include "engine/backends/ffmpeg/memory_input.hpp"
#include "engine/pcm_sound.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct AVPacket;

namespace snug {

// One sound file decoded a piece at a time into float PCM at `format`, resampled and remixed as needed:
// the music player's source, and the whole-file decoder's. Only MP3 and AAC audio in MP3 and MP4/M4A
// files is decoded. Not thread-safe; one thread at a time.
class AudioStream {
public:
    // Opens the sound in `bytes`. On failure returns nullptr and says why in `*problem`. Gives up once
    // `deadline` passes.
    [[nodiscard]] static std::unique_ptr<AudioStream>
    open(std::shared_ptr<const std::vector<std::uint8_t>> bytes, PcmFormat format, DecodeDeadline deadline,
         std::string* problem);
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    // Appends at least `frames` frames to `out` (a little more when a packet ends past them), fewer only
    // at the end of the sound or once `deadline` has passed. Returns the frames appended. A damaged
    // packet is skipped: the rest still plays, and problem() says what went wrong first.
    std::size_t read(std::vector<float>& out, std::size_t frames, DecodeDeadline deadline);
    // Goes back to the start of the sound for another pass, without reading the file's headers again.
    // False when the file cannot seek: the stream stays ended.
    bool rewind(DecodeDeadline deadline);
    // No more frames will come (until a rewind).
    [[nodiscard]] bool ended() const { return m_ended; }
    // The first thing that went wrong while reading, empty if nothing did.
    [[nodiscard]] const std::string& problem() const { return m_problem; }
    [[nodiscard]] const PcmFormat& format() const { return m_format; }

private:
    class Converter;
    struct Parts;

    AudioStream(PcmFormat format, std::unique_ptr<Parts> parts);
    void fail(const char* what, int code);
    void receive(std::vector<float>& out);
    void primePass(AVPacket& packet);

    PcmFormat m_format;
    std::unique_ptr<Parts> m_parts;
    bool m_ended = false;
    std::string m_problem;
    bool m_firstPacketOfPass = true;
    bool m_rewound = false;
    std::uint32_t m_primingFrames = 0;   // the first pass's priming, in the file's own samples
    std::int64_t m_firstPacketByte = -1; // where the first pass's first packet began in the file
};

} // namespace snug
