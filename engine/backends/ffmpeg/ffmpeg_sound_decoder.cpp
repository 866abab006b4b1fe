/*
 * Turns a sound asset's name into PCM, decoded whole or opened as a stream. For a stream, the
 * asset's bytes go to AudioStream, and the opened result is wrapped in an adapter that adds to
 * each call the deadline that SoundStream's own methods do not take.
 */
#include "engine/backends/ffmpeg/ffmpeg_sound_decoder.hpp"

#include "engine/backends/ffmpeg/audio_decoder.hpp"
#include "engine/backends/ffmpeg/audio_stream.hpp"
#include "engine/log.hpp"
#include "engine/outside_text.hpp"

namespace snug {
namespace {

DecodeDeadline stepDeadline() {
    // An absolute point in time, so it must be computed afresh for each call: one kept from
    // openStream would pass while a long track is still being read.
    return std::chrono::steady_clock::now() + kMaxDecodeTime;
}

// Each read and rewind gets a whole decode's time of its own: music is read a step at a time.
class FfmpegSoundStream final : public SoundStream {
public:
    explicit FfmpegSoundStream(std::unique_ptr<AudioStream> stream) : m_stream(std::move(stream)) {}

    std::size_t read(std::vector<float>& out, std::size_t frames) override {
        return m_stream->read(out, frames, stepDeadline());
    }
    bool rewind() override { return m_stream->rewind(stepDeadline()); }
    [[nodiscard]] bool ended() const override { return m_stream->ended(); }
    [[nodiscard]] const std::string& problem() const override { return m_stream->problem(); }

private:
    std::unique_ptr<AudioStream> m_stream;
};

} // namespace

std::shared_ptr<const PcmSound> FfmpegSoundDecoder::decode(const std::string& name, PcmFormat format) {
    return decodeAudioAsset(name, format);
}

std::unique_ptr<SoundStream> FfmpegSoundDecoder::openStream(const std::string& name, PcmFormat format) {
    auto bytes = readSoundAsset(name);
    if (!bytes) {
        return nullptr;
    }
    std::string problem;
    auto stream = AudioStream::open(std::move(bytes), format, stepDeadline(), &problem);
    if (!stream) {
        // AudioStream::open explains itself in problem only when it returns nullptr, so the text
        // is used on this path alone.
        logWarning("audio: cannot decode %s: %s", outsideText(name).c_str(), problem.c_str());
        return nullptr;
    }
    return std::make_unique<FfmpegSoundStream>(std::move(stream));
}

} // namespace snug
