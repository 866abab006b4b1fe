#pragma once

#include "engine/pcm_sound.hpp"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace snug {

// The largest a sound file may be, in bytes: every sound the game ships is far smaller.
inline constexpr std::size_t kMaxSoundFileBytes = 16 * 1024 * 1024;
// The longest sound decoded whole, in seconds: effects are a few seconds, and music is streamed
// instead (a minute of 44.1 kHz stereo float is 21 MB).
inline constexpr int kMaxDecodedSeconds = 30;
// The longest one whole decode may take; a file that would take longer is refused or cut there.
inline constexpr std::chrono::milliseconds kMaxDecodeTime{2000};

// The largest block ffmpeg may allocate while it reads or decodes a sound: far above what the
// game's sounds need (a 16 MB file's whole sample index is a few MB), far below what a hostile
// file's declared tables would take.
inline constexpr std::size_t kMaxSoundAllocBytes = 16 * 1024 * 1024;

struct DecodeLimits {
    int maxSeconds = kMaxDecodedSeconds;
    std::chrono::milliseconds maxTime = kMaxDecodeTime;
};

// The bytes of the sound asset `name`, read through the process's asset source: a regular file no
// larger than kMaxSoundFileBytes. Logs one line and returns nullptr when there is none.
[[nodiscard]] std::shared_ptr<const std::vector<std::uint8_t>> readSoundAsset(const std::string& name);

// Decodes a whole MP3 or M4A sound from `bytes` into float PCM at `format`, resampling and remixing
// as needed. `name` is only for the log, which gets at most one line per call: bytes that are not a
// sound, or have no audio, give nullptr; a sound damaged in places, longer than the limit or slower
// to decode than it allows, gives what decoded. Blocking: the game thread, never the audio one.
[[nodiscard]] std::shared_ptr<const PcmSound>
decodeAudio(std::shared_ptr<const std::vector<std::uint8_t>> bytes, const std::string& name, PcmFormat format,
            DecodeLimits limits = {});

// readSoundAsset, then decodeAudio.
[[nodiscard]] std::shared_ptr<const PcmSound> decodeAudioAsset(const std::string& name, PcmFormat format,
                                                               DecodeLimits limits = {});

} // namespace snug
