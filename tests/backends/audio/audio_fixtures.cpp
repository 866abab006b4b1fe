/*
 * Makes sound files for the audio tests and measures decoded sound. A test creates a TempDir, and
 * encodeTone runs the ffmpeg command line through the shell to put a sine tone in it. A failed
 * encode comes back as text instead of an exception, so a test can compare the result with "" and
 * see the reason printed. toneFrequency and rms each reduce one channel of interleaved samples to
 * a number.
 */
#include "tests/backends/audio/audio_fixtures.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace snug::test {

TempDir::TempDir() {
    // mkdtemp replaces the X's in place, so this must be a writable string; afterwards it holds
    // the real folder name.
    std::string pattern = (std::filesystem::temp_directory_path() / "snug-audio-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    m_path = pattern;
}

TempDir::~TempDir() {
    // With an error code, a failed removal is dropped instead of thrown from the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string encodeTone(const std::string& path, const Tone& tone, const std::string& codec) {
    const std::string cli = SNUG_FFMPEG_CLI;
    // CMake stores a value ending in NOTFOUND for a program it could not find.
    if (cli.empty() || cli.ends_with("NOTFOUND")) {
        return "the ffmpeg command line was not found when the build was configured";
    }
    const std::string errors = path + ".log";
    std::ostringstream command;
    // The paths are quoted against spaces, while `codec` stays bare so that the shell splits it
    // into separate options.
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

double toneFrequency(const PcmBuffer& sound, int channel) {
    // A crossing counts only after the wave has been clearly negative, so the encoder's low noise
    // around the tone's end adds none.
    constexpr float kArm = -0.03f;
    const auto channels = static_cast<std::size_t>(sound.format.channels);
    std::size_t first = 0;
    std::size_t last = 0;
    int crossings = 0;
    bool armed = false;
    for (std::size_t frame = 0; frame < sound.frames(); ++frame) {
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
    // One crossing spans no period, and `last - first` would be zero below.
    if (crossings < 2) {
        return 0.0;
    }
    // N crossings enclose N - 1 periods: 11 crossings over 1000 frames at 44100 Hz give 10 * 44100
    // / 1000 = 441 Hz.
    return (crossings - 1) * static_cast<double>(sound.format.sampleRate) / static_cast<double>(last - first);
}

double rms(const PcmBuffer& sound, int channel) {
    const auto channels = static_cast<std::size_t>(sound.format.channels);
    double sum = 0.0;
    for (std::size_t frame = 0; frame < sound.frames(); ++frame) {
        const double value = sound.samples[frame * channels + static_cast<std::size_t>(channel)];
        sum += value * value;
    }
    return sound.frames() > 0 ? std::sqrt(sum / static_cast<double>(sound.frames())) : 0.0;
}

} // namespace snug::test
