#pragma once

#include "engine/backends/ffmpeg/pcm_buffer.hpp"

#include <memory>
#include <string>
#include <unordered_map>

namespace snug {

// Decoded sounds by asset name, each decoded once at the cache's format and kept for the cache's life.
// A name that failed to decode is remembered too, so a missing file logs once and is not retried.
// Game thread only; the buffers it hands out may be shared with the audio thread.
class SoundCache {
public:
    explicit SoundCache(PcmFormat format) : m_format(format) {}

    // The sound named `name` (read through the asset source), decoding it on first use; nullptr if it
    // cannot be decoded.
    [[nodiscard]] std::shared_ptr<const PcmBuffer> get(const std::string& name);
    // Whether `name` has been looked up before, successfully or not.
    [[nodiscard]] bool contains(const std::string& name) const { return m_sounds.count(name) != 0; }
    [[nodiscard]] const PcmFormat& format() const { return m_format; }

private:
    PcmFormat m_format;
    std::unordered_map<std::string, std::shared_ptr<const PcmBuffer>> m_sounds;
};

} // namespace snug
