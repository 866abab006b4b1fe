#include "engine/backends/ffmpeg/audio_decoder.hpp"

#include "engine/log.hpp"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
}

#include <cstdint>
#include <mutex>
#include <utility>

namespace snug {
namespace {

std::string errorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

struct FormatCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecFreer {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct ResamplerFreer {
    void operator()(SwrContext* context) const { swr_free(&context); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};

// A layout with only a channel count cannot be remixed; give it the usual meaning of that count.
AVChannelLayout usableLayout(const AVChannelLayout& layout) {
    AVChannelLayout result{};
    if (layout.order == AV_CHANNEL_ORDER_UNSPEC || av_channel_layout_check(&layout) == 0) {
        av_channel_layout_default(&result, layout.nb_channels > 0 ? layout.nb_channels : 1);
    } else {
        av_channel_layout_copy(&result, &layout);
    }
    return result;
}

// Turns decoded frames, in whatever layout the file has, into interleaved float at the target format.
// The resampler is built from the first frame and rebuilt when a stream changes its layout midway
// (chained mp3 files do).
class Converter {
public:
    Converter(PcmFormat format, std::size_t maxFrames) : m_format(format), m_maxFrames(maxFrames) {
        av_channel_layout_default(&m_outLayout, format.channels);
    }
    ~Converter() {
        av_channel_layout_uninit(&m_outLayout);
        av_channel_layout_uninit(&m_inLayout);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Returns an error code, or 0.
    int add(const AVFrame& frame) {
        if (!matches(frame)) {
            if (const int rc = drain(); rc < 0) {
                return rc;
            }
            if (const int rc = configure(frame); rc < 0) {
                return rc;
            }
        }
        return convert(const_cast<const std::uint8_t**>(frame.extended_data), frame.nb_samples);
    }

    // Emits what the resampler still holds; returns an error code, or 0.
    int drain() { return m_resampler ? convert(nullptr, 0) : 0; }

    [[nodiscard]] bool full() const { return frames() >= m_maxFrames; }
    [[nodiscard]] std::vector<float> take() && {
        if (full()) {
            m_samples.resize(m_maxFrames * channels());
        }
        return std::move(m_samples);
    }

private:
    [[nodiscard]] std::size_t channels() const { return static_cast<std::size_t>(m_format.channels); }
    [[nodiscard]] std::size_t frames() const { return m_samples.size() / channels(); }

    [[nodiscard]] bool matches(const AVFrame& frame) const {
        if (!m_resampler || frame.format != m_inFormat || frame.sample_rate != m_inRate) {
            return false;
        }
        AVChannelLayout layout = usableLayout(frame.ch_layout);
        const bool same = av_channel_layout_compare(&layout, &m_inLayout) == 0;
        av_channel_layout_uninit(&layout);
        return same;
    }

    int configure(const AVFrame& frame) {
        av_channel_layout_uninit(&m_inLayout);
        m_inLayout = usableLayout(frame.ch_layout);
        m_inFormat = frame.format;
        m_inRate = frame.sample_rate;
        SwrContext* raw = nullptr;
        int rc =
            swr_alloc_set_opts2(&raw, &m_outLayout, AV_SAMPLE_FMT_FLT, m_format.sampleRate, &m_inLayout,
                                static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr);
        m_resampler.reset(raw);
        if (rc >= 0) {
            rc = swr_init(m_resampler.get());
        }
        if (rc < 0) {
            m_resampler.reset();
        }
        return rc;
    }

    // Converts straight into the tail of the sample vector; a null input flushes the resampler.
    int convert(const std::uint8_t** input, int inFrames) {
        while (true) {
            const int room = swr_get_out_samples(m_resampler.get(), inFrames);
            if (room <= 0) {
                return room;
            }
            const std::size_t old = m_samples.size();
            m_samples.resize(old + static_cast<std::size_t>(room) * channels());
            auto* out = reinterpret_cast<std::uint8_t*>(m_samples.data() + old);
            const int got = swr_convert(m_resampler.get(), &out, room, input, inFrames);
            m_samples.resize(old + static_cast<std::size_t>(got > 0 ? got : 0) * channels());
            // Input is taken whole on the first call; a flush repeats until the resampler is empty.
            if (got < 0 || input != nullptr || got == 0) {
                return got < 0 ? got : 0;
            }
        }
    }

    PcmFormat m_format;
    std::size_t m_maxFrames;
    AVChannelLayout m_outLayout{};
    AVChannelLayout m_inLayout{};
    int m_inFormat = -1;
    int m_inRate = 0;
    std::unique_ptr<SwrContext, ResamplerFreer> m_resampler;
    std::vector<float> m_samples;
};

// ffmpeg's own messages would add several lines per damaged file; the decoder reports one instead.
void quietLibraries() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

struct Outcome {
    std::vector<float> samples;
    std::string problem; // the first thing that went wrong, empty if nothing did
    bool truncated = false;
};

Outcome decode(const std::string& path, PcmFormat format, std::size_t maxFrames) {
    Outcome outcome;
    auto fail = [&](const char* what, int code) {
        if (outcome.problem.empty()) {
            outcome.problem = code != 0 ? std::string(what) + ": " + errorText(code) : std::string(what);
        }
    };

    // "file:" keeps a name with a colon from being read as a protocol, and the whitelist keeps a
    // crafted playlist or reference file from reaching the network.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVFormatContext* rawFormat = nullptr;
    int rc = avformat_open_input(&rawFormat, ("file:" + path).c_str(), nullptr, &options);
    av_dict_free(&options);
    if (rc < 0) {
        fail("cannot open", rc);
        return outcome;
    }
    std::unique_ptr<AVFormatContext, FormatCloser> input(rawFormat);
    if (rc = avformat_find_stream_info(input.get(), nullptr); rc < 0) {
        fail("cannot read stream info", rc);
        return outcome;
    }
    const AVCodec* codec = nullptr;
    const int stream = av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (stream < 0 || codec == nullptr) {
        fail("no audio stream", stream < 0 ? stream : 0);
        return outcome;
    }
    std::unique_ptr<AVCodecContext, CodecFreer> decoder(avcodec_alloc_context3(codec));
    if (!decoder) {
        fail("out of memory", 0);
        return outcome;
    }
    if (rc = avcodec_parameters_to_context(decoder.get(), input->streams[stream]->codecpar); rc >= 0) {
        rc = avcodec_open2(decoder.get(), codec, nullptr);
    }
    if (rc < 0) {
        fail("cannot open the decoder", rc);
        return outcome;
    }

    Converter converter(format, maxFrames);
    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
    if (!packet || !frame) {
        fail("out of memory", 0);
        return outcome;
    }

    // Pulls every frame the decoder has ready. A damaged packet is skipped: the rest still plays.
    auto receive = [&] {
        while (!converter.full()) {
            const int got = avcodec_receive_frame(decoder.get(), frame.get());
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) {
                return;
            }
            if (got < 0) {
                fail("damaged audio", got);
                return;
            }
            if (const int converted = converter.add(*frame); converted < 0) {
                fail("cannot convert", converted);
            }
            av_frame_unref(frame.get());
        }
    };

    while (!converter.full()) {
        rc = av_read_frame(input.get(), packet.get());
        if (rc < 0) {
            if (rc != AVERROR_EOF) {
                fail("read error", rc);
            }
            break;
        }
        if (packet->stream_index == stream) {
            if (const int sent = avcodec_send_packet(decoder.get(), packet.get()); sent < 0) {
                fail("damaged audio", sent);
            }
            receive();
        }
        av_packet_unref(packet.get());
    }
    if (!converter.full()) {
        avcodec_send_packet(decoder.get(), nullptr);
        receive();
        if (const int drained = converter.drain(); drained < 0) {
            fail("cannot convert", drained);
        }
    }
    outcome.truncated = converter.full();
    outcome.samples = std::move(converter).take();
    return outcome;
}

} // namespace

std::shared_ptr<const PcmBuffer> decodeAudioFile(const std::string& path, PcmFormat format, int maxSeconds) {
    if (format.sampleRate <= 0 || format.channels <= 0 || maxSeconds <= 0) {
        log("audio: cannot decode %s to %d Hz x %d channels, at most %d s", path.c_str(), format.sampleRate,
            format.channels, maxSeconds);
        return nullptr;
    }
    quietLibraries();
    const auto maxFrames = static_cast<std::size_t>(maxSeconds) * static_cast<std::size_t>(format.sampleRate);
    Outcome outcome = decode(path, format, maxFrames);
    if (outcome.samples.empty()) {
        log("audio: cannot decode %s: %s", path.c_str(),
            outcome.problem.empty() ? "no audio in the file" : outcome.problem.c_str());
        return nullptr;
    }
    auto buffer = std::make_shared<PcmBuffer>();
    buffer->format = format;
    buffer->samples = std::move(outcome.samples);
    if (outcome.truncated) {
        log("audio: %s is longer than %d s; keeping the start", path.c_str(), maxSeconds);
    } else if (!outcome.problem.empty()) {
        log("audio: %s is damaged (%s); keeping %.2f s that decoded", path.c_str(), outcome.problem.c_str(),
            buffer->seconds());
    }
    return buffer;
}

} // namespace snug
