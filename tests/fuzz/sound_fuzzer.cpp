// Sound files of arbitrary bytes, read as the game reads them: through the asset source, decoded whole
// as an effect and streamed as music, with the size, container and time limits the decoder applies.
#include "engine/backends/ffmpeg/audio_decoder.hpp"
#include "engine/backends/sdl2/audio/music_stream.hpp"
#include "engine/folder_asset_source.hpp"
#include "engine/log.hpp"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <thread>
#include <vector>

namespace {

constexpr snug::PcmFormat kFormat{8000, 1};
constexpr int kMaxSeconds = 2;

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

void checkSamples(const float* samples, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (!std::isfinite(samples[i])) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzSource source;
    static Quiet quiet;
    snug::setAssetSource(&source);
    snug::setLogSink(&quiet);
    source.m_bytes.assign(data, data + size);

    const snug::DecodeLimits limits{.maxSeconds = kMaxSeconds, .maxTime = std::chrono::milliseconds(500)};
    if (const auto sound = snug::decodeAudioAsset("fuzz.m4a", kFormat, limits)) {
        if (sound->format != kFormat || sound->frames() == 0 ||
            sound->frames() > static_cast<std::size_t>(kMaxSeconds * kFormat.sampleRate)) {
            std::abort();
        }
        checkSamples(sound->samples.data(), sound->samples.size());
    }

    if (auto music = snug::MusicStream::open("fuzz.mp3", kFormat, true)) {
        // A few blocks as the audio thread would pull them; then the stream must stop at once.
        float block[256];
        for (int i = 0; i < 8 && !music->finished(); ++i) {
            const std::size_t got = music->pull(block, 256);
            if (got > 256) {
                std::abort();
            }
            checkSamples(block, got);
            if (got == 0) {
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
        }
    }
    return 0;
}
