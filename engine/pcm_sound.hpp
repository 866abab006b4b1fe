#pragma once

#include <cstddef>
#include <vector>

namespace snug {

// Decoded sound as the engine passes it between a sound decoder and an audio device.

// The sample rate and channel count that decoded sound is converted to: the audio device's own.
struct PcmFormat {
    int sampleRate = 44100;
    int channels = 2;

    friend bool operator==(const PcmFormat&, const PcmFormat&) = default;
};

// A whole sound, decoded: interleaved float samples in -1..1. Immutable once built, so it can be shared
// between the cache, the game thread and the audio thread.
struct PcmSound {
    PcmFormat format;
    std::vector<float> samples;

    [[nodiscard]] std::size_t frames() const {
        return format.channels > 0 ? samples.size() / static_cast<std::size_t>(format.channels) : 0;
    }
    [[nodiscard]] double seconds() const {
        return format.sampleRate > 0 ? static_cast<double>(frames()) / format.sampleRate : 0.0;
    }
};

} // namespace snug
