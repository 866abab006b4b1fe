#include "engine/backends/ffmpeg/audio_stream.hpp"

#include "engine/backends/ffmpeg/audio_decoder.hpp"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/intreadwrite.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
}

#include <cstring>
#include <mutex>
#include <utility>

namespace snug {
namespace {

std::string errorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// The libav free functions want the address of the pointer so they can null it; here that is just
// the local copy, as unique_ptr drops its own. The freers below work the same way.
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
    // Two channels in no stated order become stereo, and a count of 0 is taken as mono.
    if (layout.order == AV_CHANNEL_ORDER_UNSPEC || av_channel_layout_check(&layout) == 0) {
        av_channel_layout_default(&result, layout.nb_channels > 0 ? layout.nb_channels : 1);
    } else {
        av_channel_layout_copy(&result, &layout);
    }
    return result;
}

// ffmpeg's own messages would add several lines per damaged file; the decoder reports one instead.
// No block ffmpeg allocates may pass the sound budget: a container's tables are sized by what it
// declares (an MP4 sample index takes 24 bytes per declared sample) before any audio is read, so a
// few KB could otherwise make it ask for gigabytes. A refused table reads as a file without audio.
void setUpLibraries() {
    static std::once_flag once;
    std::call_once(once, [] {
        av_log_set_level(AV_LOG_QUIET);
        av_max_alloc(kMaxSoundAllocBytes);
    });
}

// The codecs of the sounds the game ships; anything else inside an MP4 is refused.
bool shippedCodec(AVCodecID id) {
    return id == AV_CODEC_ID_MP3 || id == AV_CODEC_ID_AAC;
}

} // namespace

// Turns decoded frames, in whatever layout the file has, into interleaved float at the target format.
// The resampler is built from the first frame and rebuilt when a stream changes its layout midway
// (chained mp3 files do).
class AudioStream::Converter {
public:
    explicit Converter(PcmFormat format) : m_format(format) {
        av_channel_layout_default(&m_outLayout, format.channels);
    }
    ~Converter() {
        av_channel_layout_uninit(&m_outLayout);
        av_channel_layout_uninit(&m_inLayout);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Appends the frame's samples to `out`; returns an error code, or 0.
    int add(const AVFrame& frame, std::vector<float>& out) {
        // The old resampler may still hold a tail of samples, so it is drained before configure
        // replaces it; the other order would lose them.
        if (!matches(frame)) {
            if (const int rc = drain(out); rc < 0) {
                return rc;
            }
            if (const int rc = configure(frame); rc < 0) {
                return rc;
            }
        }
        // extended_data rather than data, because planar audio with more than 8 channels does not
        // fit in data.
        return convert(const_cast<const std::uint8_t**>(frame.extended_data), frame.nb_samples, out);
    }

    // Appends what the resampler still holds; returns an error code, or 0.
    int drain(std::vector<float>& out) { return m_resampler ? convert(nullptr, 0, out) : 0; }

private:
    [[nodiscard]] std::size_t channels() const { return static_cast<std::size_t>(m_format.channels); }

    [[nodiscard]] bool matches(const AVFrame& frame) const {
        if (!m_resampler || frame.format != m_inFormat || frame.sample_rate != m_inRate) {
            return false;
        }
        // m_inLayout holds the usable form, so the frame's layout needs the same treatment before
        // comparing; otherwise an unspecified one would differ each time and force a rebuild per
        // frame.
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
        // With no resampler, matches is false, so the next frame tries to configure again, and
        // drain has nothing to do.
        if (rc < 0) {
            m_resampler.reset();
        }
        return rc;
    }

    // Converts straight into the tail of `out`; a null input flushes the resampler.
    int convert(const std::uint8_t** input, int inFrames, std::vector<float>& out) {
        while (true) {
            // An upper bound, counting what the resampler has buffered as well as this input.
            const int room = swr_get_out_samples(m_resampler.get(), inFrames);
            if (room <= 0) {
                return room;
            }
            const std::size_t old = out.size();
            // Stereo with 200 samples in out, room for 50 frames and 40 produced: grows to 300,
            // then shrinks to 280.
            out.resize(old + static_cast<std::size_t>(room) * channels());
            auto* to = reinterpret_cast<std::uint8_t*>(out.data() + old);
            const int got = swr_convert(m_resampler.get(), &to, room, input, inFrames);
            out.resize(old + static_cast<std::size_t>(got > 0 ? got : 0) * channels());
            // Input is taken whole on the first call; a flush repeats until the resampler is empty.
            if (got < 0 || input != nullptr || got == 0) {
                return got < 0 ? got : 0;
            }
        }
    }

    PcmFormat m_format;
    AVChannelLayout m_outLayout{};
    AVChannelLayout m_inLayout{};
    int m_inFormat = -1;
    int m_inRate = 0;
    std::unique_ptr<SwrContext, ResamplerFreer> m_resampler;
};

// What open builds up and hands over in one piece; on failure it is destroyed with whatever was
// made so far. stream is an index into the container's streams, -1 until one is chosen.
struct AudioStream::Parts {
    std::unique_ptr<MemoryInput> input;
    int stream = -1;
    std::unique_ptr<AVCodecContext, CodecFreer> decoder;
    std::unique_ptr<AVPacket, PacketFreer> packet;
    std::unique_ptr<AVFrame, FrameFreer> frame;
    std::unique_ptr<Converter> converter;
};

std::unique_ptr<AudioStream> AudioStream::open(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                               PcmFormat format, DecodeDeadline deadline,
                                               std::string* problem) {
    setUpLibraries();
    auto failed = [problem](const char* what, int code) -> std::unique_ptr<AudioStream> {
        *problem = code != 0 ? std::string(what) + ": " + errorText(code) : std::string(what);
        return nullptr;
    };
    if (format.sampleRate <= 0 || format.channels <= 0) {
        return failed("no such output format", 0);
    }
    auto parts = std::make_unique<Parts>();
    int rc = 0;
    parts->input = MemoryInput::open(std::move(bytes), deadline, &rc);
    if (!parts->input) {
        return failed("not an MP3 or MP4 sound", rc);
    }
    AVFormatContext* input = parts->input->format();
    if (rc = avformat_find_stream_info(input, nullptr); rc < 0) {
        return failed("cannot read stream info", rc);
    }
    const AVCodec* codec = nullptr;
    parts->stream = av_find_best_stream(input, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (parts->stream < 0 || codec == nullptr) {
        return failed("no audio stream", parts->stream < 0 ? parts->stream : 0);
    }
    if (!shippedCodec(codec->id)) {
        return failed("audio neither MP3 nor AAC", 0);
    }
    parts->decoder.reset(avcodec_alloc_context3(codec));
    parts->packet.reset(av_packet_alloc());
    parts->frame.reset(av_frame_alloc());
    if (!parts->decoder || !parts->packet || !parts->frame) {
        return failed("out of memory", 0);
    }
    if (rc = avcodec_parameters_to_context(parts->decoder.get(), input->streams[parts->stream]->codecpar);
        rc >= 0) {
        rc = avcodec_open2(parts->decoder.get(), codec, nullptr);
    }
    if (rc < 0) {
        return failed("cannot open the decoder", rc);
    }
    parts->converter = std::make_unique<Converter>(format);
    return std::unique_ptr<AudioStream>(new AudioStream(format, std::move(parts)));
}

AudioStream::AudioStream(PcmFormat format, std::unique_ptr<Parts> parts)
    : m_format(format), m_parts(std::move(parts)) {}

// Defined where Parts is complete, which unique_ptr needs to delete it.
AudioStream::~AudioStream() = default;

void AudioStream::fail(const char* what, int code) {
    // The first problem stays and later ones are dropped. Code 0 means there is no libav error to
    // describe.
    if (m_problem.empty()) {
        m_problem = code != 0 ? std::string(what) + ": " + errorText(code) : std::string(what);
    }
}

// Pulls every frame the decoder has ready. A damaged frame is skipped: the rest still plays.
void AudioStream::receive(std::vector<float>& out) {
    while (true) {
        const int got = avcodec_receive_frame(m_parts->decoder.get(), m_parts->frame.get());
        // EAGAIN asks for another packet; EOF comes once the decoder has been flushed.
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) {
            return;
        }
        if (got < 0) {
            fail("damaged audio", got);
            return;
        }
        if (const int converted = m_parts->converter->add(*m_parts->frame, out); converted < 0) {
            fail("cannot convert", converted);
        }
        av_frame_unref(m_parts->frame.get());
    }
}

// The demuxer marks the first packet of a file with the encoder's priming to skip. After a seek back
// some demuxers (MP3) do not mark it again: the first pass's mark is then put back, so that every pass
// of a loop sounds the same.
void AudioStream::primePass(AVPacket& packet) {
    if (!m_firstPacketOfPass) {
        return;
    }
    m_firstPacketOfPass = false;
    std::size_t size = 0;
    const std::uint8_t* mark = av_packet_get_side_data(&packet, AV_PKT_DATA_SKIP_SAMPLES, &size);
    if (!m_rewound) {
        m_firstPacketByte = packet.pos;
        if (mark != nullptr && size >= 4) {
            m_primingFrames = AV_RL32(mark);
        }
        return;
    }
    if (mark == nullptr && m_primingFrames > 0) {
        if (std::uint8_t* added = av_packet_new_side_data(&packet, AV_PKT_DATA_SKIP_SAMPLES, 10)) {
            std::memset(added, 0, 10);
            AV_WL32(added, m_primingFrames);
        }
    }
}

bool AudioStream::rewind(DecodeDeadline deadline) {
    m_parts->input->setDeadline(deadline);
    AVFormatContext* input = m_parts->input->format();
    const AVStream* stream = input->streams[m_parts->stream];
    // Back to the byte where the first packet began where the container can (MP3); otherwise just before
    // the start time, so that the seek lands on the very first packet: an MP4's first AAC packet comes
    // before time 0 (the encoder's priming), and the demuxer skips that priming again only when the
    // seek reaches the packet that holds it.
    const std::int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    const bool byByte = m_firstPacketByte >= 0 && (input->iformat->flags & AVFMT_NO_BYTE_SEEK) == 0 &&
                        av_seek_frame(input, -1, m_firstPacketByte, AVSEEK_FLAG_BYTE) >= 0;
    if (!byByte && av_seek_frame(input, m_parts->stream, start - 1, AVSEEK_FLAG_BACKWARD) < 0) {
        return false;
    }
    // The decoder was drained at the end of the last pass; this readies it for more.
    avcodec_flush_buffers(m_parts->decoder.get());
    m_parts->converter = std::make_unique<Converter>(m_format);
    m_ended = false;
    m_rewound = true;
    m_firstPacketOfPass = true;
    return true;
}

std::size_t AudioStream::read(std::vector<float>& out, std::size_t frames, DecodeDeadline deadline) {
    const std::size_t channels = static_cast<std::size_t>(m_format.channels);
    const std::size_t start = out.size();
    const auto produced = [&] { return (out.size() - start) / channels; };
    m_parts->input->setDeadline(deadline);
    AVPacket* packet = m_parts->packet.get();
    while (!m_ended && produced() < frames) {
        if (m_parts->input->pastDeadline()) {
            fail("decoding took too long", 0);
            m_ended = true;
            break;
        }
        const int rc = av_read_frame(m_parts->input->format(), packet);
        if (rc < 0) {
            if (rc != AVERROR_EOF) {
                fail("read error", rc);
            }
            // The end: what the decoder and the resampler still hold comes out now.
            avcodec_send_packet(m_parts->decoder.get(), nullptr);
            receive(out);
            if (const int drained = m_parts->converter->drain(out); drained < 0) {
                fail("cannot convert", drained);
            }
            m_ended = true;
            break;
        }
        if (packet->stream_index == m_parts->stream) {
            primePass(*packet);
            if (const int sent = avcodec_send_packet(m_parts->decoder.get(), packet); sent < 0) {
                fail("damaged audio", sent);
            }
            receive(out);
        }
        av_packet_unref(packet);
    }
    return produced();
}

} // namespace snug
