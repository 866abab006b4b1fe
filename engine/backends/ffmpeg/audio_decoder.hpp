#pragma once

#include "engine/backends/ffmpeg/pcm_buffer.hpp"

#include <memory>
#include <string>

namespace snug {

// The longest sound decodeAudioFile keeps by default, in seconds: a stray long file cannot exhaust memory.
inline constexpr int kMaxDecodedSeconds = 600;

// Decodes a whole audio file that ffmpeg can read (mp3, m4a, wav, ...) into float PCM at `format`,
// resampling and remixing as needed. Logs at most one line per call: a missing or corrupt file, or one
// without audio, returns nullptr; a file damaged in places, or longer than `maxSeconds`, returns what
// decoded. Only local files are opened. Blocking: call it from the game thread, never the audio one.
[[nodiscard]] std::shared_ptr<const PcmBuffer> decodeAudioFile(const std::string& path, PcmFormat format,
                                                               int maxSeconds = kMaxDecodedSeconds);

} // namespace snug
