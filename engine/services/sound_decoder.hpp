#pragma once

#include "engine/pcm_sound.hpp"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace snug {

// One sound decoded a piece at a time into PCM at the format it was opened with: music, which is
// never decoded whole. Opened once; a loop rewinds it. One thread at a time.
class SoundStream {
public:
    virtual ~SoundStream() = default;

    // Appends at least `frames` frames to `out` (a little more when a packet ends past them), fewer only
    // at the end of the sound or when a step takes longer than the decoder allows. Returns the frames
    // appended; a damaged packet is skipped and problem() says so.
    virtual std::size_t read(std::vector<float>& out, std::size_t frames) = 0;
    // Back to the start for another pass, without reading the file's headers again; false when the
    // sound cannot seek (it stays ended).
    virtual bool rewind() = 0;
    // No more frames will come (until a rewind).
    [[nodiscard]] virtual bool ended() const = 0;
    // The first thing that went wrong while reading, empty if nothing did.
    [[nodiscard]] virtual const std::string& problem() const = 0;
};

// Turns sound assets (named as the game names them, read through the process's asset source) into
// PCM at a format the caller chooses. The host picks one and hands it to the audio device that needs
// one; it must outlive that device. Every call is bounded in time and memory by the decoder's own
// budget and may come from any thread (a player decodes ahead on a worker).
class SoundDecoder {
public:
    virtual ~SoundDecoder() = default;

    // The whole sound `name`, cut at the decoder's length limit; nullptr, with one log line, when it
    // cannot be read or decoded.
    [[nodiscard]] virtual std::shared_ptr<const PcmSound> decode(const std::string& name,
                                                                 PcmFormat format) = 0;
    // `name` opened for streaming; nullptr, with one log line, when it cannot be read or opened.
    [[nodiscard]] virtual std::unique_ptr<SoundStream> openStream(const std::string& name,
                                                                  PcmFormat format) = 0;
};

} // namespace snug
