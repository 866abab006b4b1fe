/*
 * Loads a sound asset into memory and decodes it whole into PCM of the wanted format. The bytes go
 * to an AudioStream, which does the ffmpeg work; this code sets the length and time limits, cuts
 * what is too long, and decides whether a partial result is kept or refused. Each failure is
 * logged where it is found, so callers only need to check for null.
 */
#include "engine/backends/ffmpeg/audio_decoder.hpp"

#include "engine/backends/ffmpeg/audio_stream.hpp"
#include "engine/folder_asset_source.hpp"
#include "engine/log.hpp"
#include "engine/outside_text.hpp"

#include <algorithm>
#include <utility>

namespace snug {

std::shared_ptr<const std::vector<std::uint8_t>> readSoundAsset(const std::string& name) {
    auto bytes = assetSource().read(name, kMaxSoundFileBytes);
    if (!bytes) {
        logWarning("audio: cannot read %s (missing, not a regular file, or over %zu bytes)",
                   outsideText(name).c_str(), kMaxSoundFileBytes);
        return nullptr;
    }
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes));
}

std::shared_ptr<const PcmSound> decodeAudio(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                            const std::string& name, PcmFormat format, DecodeLimits limits) {
    const std::string shown = outsideText(name);
    // Zero and negative values must stop here: the casts to size_t below would turn a negative one
    // into a huge count.
    if (format.sampleRate <= 0 || format.channels <= 0 || limits.maxSeconds <= 0 || !bytes) {
        logWarning("audio: cannot decode %s to %d Hz x %d channels, at most %d s", shown.c_str(),
                   format.sampleRate, format.channels, limits.maxSeconds);
        return nullptr;
    }
    // One deadline covers both opening and reading, so a slow open leaves less time for the
    // samples.
    const auto deadline = std::chrono::steady_clock::now() + limits.maxTime;
    std::string problem;
    auto stream = AudioStream::open(std::move(bytes), format, deadline, &problem);
    if (!stream) {
        logWarning("audio: cannot decode %s: %s", shown.c_str(), problem.c_str());
        return nullptr;
    }
    // 30 s at 44,100 Hz gives 1,323,000 frames. A frame holds one sample per channel, so stereo is
    // cut to 2,646,000 floats.
    const auto maxFrames =
        static_cast<std::size_t>(limits.maxSeconds) * static_cast<std::size_t>(format.sampleRate);
    auto buffer = std::make_shared<PcmSound>();
    buffer->format = format;
    // One extra frame tells a sound of exactly the limit from a longer one.
    stream->read(buffer->samples, maxFrames + 1, deadline);
    // The stream checks the frame count only between packets, so it may return well over the one
    // extra frame; the cut handles any excess.
    const bool truncated = buffer->frames() > maxFrames;
    if (truncated) {
        buffer->samples.resize(maxFrames * static_cast<std::size_t>(format.channels));
    }
    buffer->samples.shrink_to_fit();
    if (buffer->samples.empty()) {
        logWarning("audio: cannot decode %s: %s", shown.c_str(),
                   stream->problem().empty() ? "no audio in the file" : stream->problem().c_str());
        return nullptr;
    }
    // Length is tested before damage, so a sound with both still gets a single log line.
    if (truncated) {
        logWarning("audio: %s is longer than %d s; keeping the start", shown.c_str(), limits.maxSeconds);
    } else if (!stream->problem().empty()) {
        logWarning("audio: %s is damaged (%s); keeping %.2f s that decoded", shown.c_str(),
                   stream->problem().c_str(), buffer->seconds());
    }
    return buffer;
}

std::shared_ptr<const PcmSound> decodeAudioAsset(const std::string& name, PcmFormat format,
                                                 DecodeLimits limits) {
    auto bytes = readSoundAsset(name);
    // A failed read has already logged its line, so null is passed on without decoding.
    return bytes ? decodeAudio(std::move(bytes), name, format, limits) : nullptr;
}

} // namespace snug
