// Sound files of arbitrary bytes, opened as the game opens them: through the asset source and the
// ffmpeg sound decoder, with its size, container, allocation and time limits. Each run reads the
// container and the first packets, rewinds as a looping track does and reads again; a whole decode
// would spend the run's time in the codec rather than in what a file can steer.
#include "engine/backends/ffmpeg/ffmpeg_sound_decoder.hpp"
#include "engine/folder_asset_source.hpp"
#include "engine/log.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

constexpr snug::PcmFormat kFormat{8000, 1};
// About the first 0.1 s: a few packets of either codec.
constexpr std::size_t kFirstFrames = 1024;

// Hands the fuzzer's bytes to whoever reads a sound asset.
class FuzzSource final : public snug::AssetSource {
public:
    std::optional<std::vector<std::uint8_t>> read(const std::string&, std::size_t maxBytes) const override {
        if (m_bytes.size() > maxBytes) {
            return std::nullopt;
        }
        return m_bytes;
    }
    std::vector<std::uint8_t> m_bytes;
};

class Quiet final : public snug::LogSink {
public:
    void write(std::string_view) override {}
};

void checkSamples(const std::vector<float>& samples) {
    for (float sample : samples) {
        if (!std::isfinite(sample)) {
            std::abort();
        }
    }
}

// A read appends whole frames, and no more than a packet past what was asked.
void readFirst(snug::SoundStream& stream) {
    std::vector<float> out;
    const std::size_t got = stream.read(out, kFirstFrames);
    if (got * static_cast<std::size_t>(kFormat.channels) != out.size() || got > 64 * kFirstFrames) {
        std::abort();
    }
    checkSamples(out);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzSource source;
    static Quiet quiet;
    static snug::FfmpegSoundDecoder decoder;
    snug::setAssetSource(&source);
    snug::setLogSink(&quiet);
    source.m_bytes.assign(data, data + size);

    if (auto stream = decoder.openStream("fuzz.m4a", kFormat)) {
        readFirst(*stream);
        if (stream->rewind()) {
            readFirst(*stream);
        }
    }
    return 0;
}
