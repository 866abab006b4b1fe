/*
 * Makes and measures the sounds the audio tests need. Real tones come from the ffmpeg command line
 * and are written into temporary folders; once decoded, they are judged by their frequency and RMS
 * level. A second path needs no encoder: small box and descriptor builders assemble an MP4 in
 * memory, innermost boxes first, whose sample tables claim as many samples as the caller likes.
 * Polling with a deadline and a reading of the process's peak memory complete the set.
 */
#include "tests/backends/audio/audio_fixtures.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/resource.h>
#include <thread>

namespace snug::test {

// The condition is tested before the clock, so one that already holds returns without sleeping.
// The five seconds are checked only between calls: a `done` that blocks is not interrupted.
bool eventually(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

TempDir::TempDir() {
    // mkdtemp replaces the six X's in place, so the pattern must be a writable string, and
    // afterwards it holds the real folder name.
    std::string pattern = (std::filesystem::temp_directory_path() / "snug-audio-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    m_path = pattern;
}

TempDir::~TempDir() {
    // The error_code overload reports a failed removal instead of throwing; an exception leaving a
    // destructor would end the test program.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

// Returns an empty string on success and the reason otherwise, so a test can compare with "" and
// print what went wrong. `codec` goes into the command unquoted because it may hold several
// arguments, such as "-c:a flac"; the paths are quoted and may contain spaces.
std::string encodeTone(const std::string& path, const Tone& tone, const std::string& codec) {
    const std::string cli = SNUG_FFMPEG_CLI;
    if (cli.empty() || cli.ends_with("NOTFOUND")) {
        return "the ffmpeg command line was not found when the build was configured";
    }
    const std::string errors = path + ".log";
    std::ostringstream command;
    command << '"' << cli
            << "\" -hide_banner -nostdin -loglevel error -y -f lavfi -i sine=frequency=" << tone.frequency
            << ":sample_rate=" << tone.sampleRate << ":duration=" << tone.seconds << " -ac " << tone.channels
            << ' ' << codec << " \"" << path << "\" 2>\"" << errors << '"';
    const int status = std::system(command.str().c_str());
    std::ifstream log(errors);
    std::string output((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    std::remove(errors.c_str());
    if (status != 0) {
        return "ffmpeg failed (" + std::to_string(status) + "): " + output;
    }
    return {};
}

void writeFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Measures the span between the first and last upward zero crossings; n crossings enclose n - 1
// periods. Eleven crossings from frame 100 to frame 1102 at 44100 Hz give 10 * 44100 / 1002, about
// 440 Hz.
double toneFrequency(const PcmSound& sound, int channel) {
    // A crossing counts only after the wave has been clearly negative, so the encoder's low noise
    // around the tone's end adds none.
    constexpr float kArm = -0.03f;
    const auto channels = static_cast<std::size_t>(sound.format.channels);
    std::size_t first = 0;
    std::size_t last = 0;
    int crossings = 0;
    bool armed = false;
    for (std::size_t frame = 0; frame < sound.frames(); ++frame) {
        // Samples are interleaved: in stereo, frame 3 of channel 1 is samples[7]. `channel` must
        // be below the channel count.
        const float value = sound.samples[frame * channels + static_cast<std::size_t>(channel)];
        if (value < kArm) {
            armed = true;
        } else if (armed && value >= 0.0f) {
            armed = false;
            if (crossings == 0) {
                first = frame;
            }
            last = frame;
            ++crossings;
        }
    }
    // One crossing encloses no period and would make the divisor below zero.
    if (crossings < 2) {
        return 0.0;
    }
    return (crossings - 1) * static_cast<double>(sound.format.sampleRate) / static_cast<double>(last - first);
}

double rms(const PcmSound& sound, int channel) {
    const auto channels = static_cast<std::size_t>(sound.format.channels);
    double sum = 0.0;
    for (std::size_t frame = 0; frame < sound.frames(); ++frame) {
        const double value = sound.samples[frame * channels + static_cast<std::size_t>(channel)];
        sum += value * value;
    }
    return sound.frames() > 0 ? std::sqrt(sum / static_cast<double>(sound.frames())) : 0.0;
}

namespace {

// A tiny MP4 box writer: big-endian fields, boxes that size themselves.
class Box {
public:
    // The first four bytes are kept free for the size, which bytes() fills in. `type` must be
    // exactly four characters.
    explicit Box(std::string_view type) : m_bytes(4, '\0') { m_bytes.append(type); }
    // A full box: version 0 and `flags`.
    static Box full(std::string_view type, std::uint32_t flags = 0) {
        Box box(type);
        // The version is the top byte of this word, so it stays 0 only while `flags` is below 1 <<
        // 24.
        box.u32(flags);
        return box;
    }
    Box& u8(std::uint8_t value) {
        m_bytes.push_back(static_cast<char>(value));
        return *this;
    }
    Box& u16(std::uint16_t value) {
        return u8(static_cast<std::uint8_t>(value >> 8)).u8(static_cast<std::uint8_t>(value));
    }
    Box& u32(std::uint32_t value) {
        return u16(static_cast<std::uint16_t>(value >> 16)).u16(static_cast<std::uint16_t>(value));
    }
    Box& zeros(std::size_t count) {
        m_bytes.append(count, '\0');
        return *this;
    }
    Box& text(std::string_view value) {
        m_bytes.append(value);
        return *this;
    }
    // Copies the child as it is now; fields appended to it later do not reach the parent, so
    // finish each child first.
    Box& add(const Box& child) { return text(child.bytes()); }
    // The unity matrix of mvhd and tkhd.
    Box& matrix() {
        // 0x10000 is 1.0 in 16.16 fixed point; the last entry is 1.0 in 2.30.
        for (std::uint32_t value : {0x10000u, 0u, 0u, 0u, 0x10000u, 0u, 0u, 0u, 0x40000000u}) {
            u32(value);
        }
        return *this;
    }
    [[nodiscard]] std::string bytes() const {
        // The size is patched into a copy, so the box can still grow afterwards. It counts the
        // eight header bytes too.
        std::string out = m_bytes;
        const auto size = static_cast<std::uint32_t>(out.size());
        for (int i = 0; i < 4; ++i) {
            out[static_cast<std::size_t>(i)] = static_cast<char>(size >> (24 - 8 * i));
        }
        return out;
    }

private:
    std::string m_bytes;
};

// An MPEG-4 descriptor: tag, one length byte, body.
std::string descriptor(std::uint8_t tag, const std::string& body) {
    // A single length byte carries seven bits, so a body must stay under 128 bytes; the largest
    // one here has 25.
    return std::string(1, static_cast<char>(tag)) + static_cast<char>(body.size()) + body;
}

} // namespace

// The file's size does not depend on `declaredSamples`: each table describes all samples with one
// entry. The 4096 data bytes hold only 256 samples of 16 bytes, so any larger count exists in the
// index alone.
std::string sampleIndexBombM4a(std::uint32_t declaredSamples) {
    constexpr std::uint32_t kRate = 44100;
    constexpr std::uint32_t kSampleBytes = 16;
    const std::string ftyp = Box("ftyp").text("M4A ").u32(0).text("M4A isom").bytes();
    const std::string mdat = Box("mdat").zeros(4096).bytes();
    // Counted from the start of the file: 24 bytes of ftyp plus the 8-byte mdat header give 32.
    // This holds only while mdat directly follows ftyp.
    const auto chunkOffset = static_cast<std::uint32_t>(ftyp.size() + 8);
    const std::uint32_t duration = 1024 * 1000;

    // AAC LC, 44.1 kHz, stereo.
    const std::string config = descriptor(5, std::string("\x12\x10", 2));
    std::string decoderConfig = {'\x40', '\x15', '\0', '\0', '\0'};
    decoderConfig += std::string(8, '\0') + config;
    // Explicit lengths keep the zero bytes, at which a plain literal would end.
    const std::string es = descriptor(3, std::string("\0\0\0", 3) + descriptor(4, decoderConfig) +
                                             descriptor(6, std::string("\x02", 1)));
    Box esds = Box::full("esds");
    esds.text(es);
    Box mp4a("mp4a");
    mp4a.zeros(6).u16(1).zeros(8).u16(2).u16(16).zeros(4).u32(kRate << 16).add(esds);

    Box stbl("stbl");
    stbl.add(Box::full("stsd").u32(1).add(mp4a));
    stbl.add(Box::full("stts").u32(1).u32(declaredSamples).u32(1024));
    stbl.add(Box::full("stsc").u32(1).u32(1).u32(declaredSamples).u32(1));
    // A nonzero common size means that no list of sizes per sample follows.
    stbl.add(Box::full("stsz").u32(kSampleBytes).u32(declaredSamples));
    stbl.add(Box::full("stco").u32(1).u32(chunkOffset));

    Box dinf("dinf");
    dinf.add(Box::full("dref").u32(1).add(Box::full("url ", 1)));
    Box minf("minf");
    minf.add(Box::full("smhd").u32(0)).add(dinf).add(stbl);
    Box mdia("mdia");
    mdia.add(Box::full("mdhd").u32(0).u32(0).u32(kRate).u32(duration).u16(0x55c4).u16(0));
    mdia.add(Box::full("hdlr").u32(0).text("soun").zeros(12).u8(0));
    mdia.add(minf);
    Box trak("trak");
    trak.add(Box::full("tkhd", 3)
                 .u32(0)
                 .u32(0)
                 .u32(1)
                 .u32(0)
                 .u32(duration)
                 .zeros(8)
                 .u16(0)
                 .u16(0)
                 .u16(0x100)
                 .u16(0)
                 .matrix()
                 .u32(0)
                 .u32(0));
    trak.add(mdia);
    Box moov("moov");
    // Uses the same timescale as mdhd, so one `duration` fits the movie, track and media headers.
    moov.add(Box::full("mvhd")
                 .u32(0)
                 .u32(0)
                 .u32(kRate)
                 .u32(duration)
                 .u32(0x10000)
                 .u16(0x100)
                 .zeros(10)
                 .matrix()
                 .zeros(24)
                 .u32(2));
    moov.add(trak);
    return ftyp + mdat + moov.bytes();
}

// A high-water mark for the whole process that never falls, so compare readings taken before and
// after the work; use below an earlier peak does not show.
std::size_t peakResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::size_t>(usage.ru_maxrss) * 1024; // kilobytes on Linux
}

} // namespace snug::test
