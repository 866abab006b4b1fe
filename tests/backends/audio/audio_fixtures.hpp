#pragma once

#include "engine/log.hpp"
#include "engine/pcm_sound.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace snug::test {

// A fresh folder under the system temp folder, removed with everything in it when destroyed.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return m_path; }
    [[nodiscard]] std::string file(std::string_view name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

// A sine tone for the ffmpeg command line to encode.
struct Tone {
    double seconds = 1.0;
    int frequency = 440;
    int sampleRate = 44100;
    int channels = 1;
};

// Encodes `tone` into `path` with the ffmpeg command line and `codec` ("-c:a libmp3lame -b:a 128k").
// Returns the command's error output, empty on success.
[[nodiscard]] std::string encodeTone(const std::string& path, const Tone& tone, const std::string& codec);

// Shorthands for the two formats the game ships.
inline const std::string kMp3Codec = "-c:a libmp3lame -b:a 128k";
inline const std::string kM4aCodec = "-c:a aac -b:a 128k";

// Waits up to a few seconds for `done`, asking again every 2 ms: the audio thread and the HTTP worker
// run in real time. False when it never came.
bool eventually(const std::function<bool()>& done);

// Writes `bytes` to `path` as they are.
void writeFile(const std::string& path, std::string_view bytes);

// Collects log lines while installed.
class LogCapture final : public LogSink {
public:
    LogCapture() { setLogSink(this); }
    ~LogCapture() override { setLogSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void write(std::string_view line) override { m_lines.emplace_back(line); }
    [[nodiscard]] const std::vector<std::string>& lines() const { return m_lines; }

private:
    std::vector<std::string> m_lines;
};

// The pitch of one channel, from its rising zero crossings.
[[nodiscard]] double toneFrequency(const PcmSound& sound, int channel);
// The root mean square of one channel.
[[nodiscard]] double rms(const PcmSound& sound, int channel);

// An M4A file of a few KB whose sample table declares `declaredSamples` AAC samples of 16 bytes each
// (one table entry, one chunk): a reader that sizes its sample index by the declared count before it
// reads any audio allocates 24 bytes per declared sample. The samples themselves are not there.
[[nodiscard]] std::string sampleIndexBombM4a(std::uint32_t declaredSamples);

// The most memory this process has held at once so far, in bytes.
[[nodiscard]] std::size_t peakResidentBytes();

} // namespace snug::test
