#pragma once

#include "engine/services/sound_decoder.hpp"

namespace snug {

// The sound decoder on ffmpeg's libraries: MP3 and AAC audio in MP3 and MP4/M4A files, each read
// whole through the asset source (at most kMaxSoundFileBytes), each decode within the limits of
// audio_decoder.hpp. Holds no state: one may serve any number of players and threads.
class FfmpegSoundDecoder final : public SoundDecoder {
public:
    [[nodiscard]] std::shared_ptr<const PcmSound> decode(const std::string& name, PcmFormat format) override;
    [[nodiscard]] std::unique_ptr<SoundStream> openStream(const std::string& name, PcmFormat format) override;
};

} // namespace snug
