#include "engine/asset_path.hpp"
#include "engine/backends/ffmpeg/audio_decoder.hpp"
#include "engine/backends/ffmpeg/ffmpeg_sound_decoder.hpp"
#include "engine/backends/sdl2/audio/mixer.hpp"
#include "engine/backends/sdl2/audio/music_stream.hpp"
#include "tests/backends/audio/audio_fixtures.hpp"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace snug {
namespace {

using namespace std::chrono_literals;

constexpr PcmFormat kFormat{22050, 1};

class MusicStreamTest : public testing::Test {
protected:
    void SetUp() override { setAssetRoot(m_dir.path().string()); }
    void TearDown() override { setAssetRoot("assets"); }

    // Pulls as the audio thread would, as fast as the stream decodes, until `frames` frames came or
    // the stream finished; the pulled samples go to `out` when given.
    static std::size_t pullUpTo(MusicSource& music, std::size_t frames, std::vector<float>* out = nullptr) {
        std::vector<float> block(512 * static_cast<std::size_t>(kFormat.channels));
        std::size_t pulled = 0;
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (pulled < frames && !music.finished() && std::chrono::steady_clock::now() < deadline) {
            const std::size_t got = music.pull(block.data(), std::min<std::size_t>(512, frames - pulled));
            if (out != nullptr) {
                out->insert(out->end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(got));
            }
            pulled += got;
            if (got == 0) {
                std::this_thread::sleep_for(1ms);
            }
        }
        return pulled;
    }

    test::TempDir m_dir;
    FfmpegSoundDecoder m_decoder;
};

// Music is not cut where a whole decode would be: all of a long track plays, and then it ends.
TEST_F(MusicStreamTest, PlaysATrackLongerThanAWholeDecodeKeepsAndThenEnds) {
    const double seconds = kMaxDecodedSeconds + 5.0;
    ASSERT_EQ(test::encodeTone(m_dir.file("long.mp3"), {seconds, 440, 22050, 1}, test::kMp3Codec), "");
    auto music = MusicStream::open(m_decoder, "long.mp3", kFormat, false);
    ASSERT_NE(music, nullptr);
    const std::size_t whole = static_cast<std::size_t>(seconds * kFormat.sampleRate);

    const std::size_t pulled = pullUpTo(*music, whole * 2);

    EXPECT_NEAR(static_cast<double>(pulled), static_cast<double>(whole), 0.05 * kFormat.sampleRate);
    EXPECT_TRUE(music->finished());
    float sample = 1.0f;
    EXPECT_EQ(music->pull(&sample, 1), 0u);
}

// A loop goes back to the file's start without opening it again; each pass must skip the encoder's
// priming as the first did, or the pitch measured over many passes drops.
TEST_F(MusicStreamTest, ALoopingTrackStartsAgainWithItsPitchIntact) {
    for (const auto& [file, codec] :
         {std::pair{"loop.m4a", test::kM4aCodec}, std::pair{"loop.mp3", test::kMp3Codec}}) {
        ASSERT_EQ(test::encodeTone(m_dir.file(file), {0.5, 660, 22050, 1}, codec), "");
        auto music = MusicStream::open(m_decoder, file, kFormat, true);
        ASSERT_NE(music, nullptr) << file;
        PcmSound heard;
        heard.format = kFormat;

        const std::size_t pulled = pullUpTo(*music, 5 * kFormat.sampleRate / 2, &heard.samples);

        EXPECT_EQ(pulled, 5u * kFormat.sampleRate / 2) << file << ": 2.5 s of a 0.5 s loop";
        EXPECT_FALSE(music->finished()) << file;
        EXPECT_NEAR(test::toneFrequency(heard, 0), 660, 660 * 0.02) << file;
    }
}

TEST_F(MusicStreamTest, MusicThatCannotPlayIsRefusedWithOneLogLine) {
    test::writeFile(m_dir.file("text.mp3"), "this is not music\n");
    test::writeFile(m_dir.file("empty.mp3"), "");
    for (const char* name : {"absent.mp3", "text.mp3", "empty.mp3"}) {
        test::LogCapture log;
        EXPECT_EQ(MusicStream::open(m_decoder, name, kFormat, true), nullptr) << name;
        ASSERT_EQ(log.lines().size(), 1u) << name;
        EXPECT_NE(log.lines()[0].find(name), std::string::npos) << log.lines()[0];
    }
}

// A few KB declaring 89 million samples: the reader's sample index must not take the memory the file
// asks for (2 GB), whether the file is the music or an effect, and it plays as silence with one line.
TEST_F(MusicStreamTest, ASampleIndexBombIsSilentWithinTheBudget) {
    test::writeFile(m_dir.file("bomb.m4a"), test::sampleIndexBombM4a(89'000'000));
    const std::size_t before = test::peakResidentBytes();
    {
        test::LogCapture log;
        EXPECT_EQ(MusicStream::open(m_decoder, "bomb.m4a", kFormat, true), nullptr);
        EXPECT_EQ(log.lines().size(), 1u);
    }
    {
        test::LogCapture log;
        EXPECT_EQ(decodeAudioAsset("bomb.m4a", kFormat), nullptr);
        EXPECT_EQ(log.lines().size(), 1u);
    }
    EXPECT_LT(test::peakResidentBytes() - before, 2 * kMaxSoundAllocBytes)
        << "the declared index was allocated";
}

// The mixer plays a stream as music; destroying the stream while it still decodes ahead stops its
// thread at once (the test's time limit catches a join that waits).
TEST_F(MusicStreamTest, PlaysThroughTheMixerAndStopsAtOnce) {
    ASSERT_EQ(test::encodeTone(m_dir.file("theme.mp3"), {5.0, 440, 22050, 1}, test::kMp3Codec), "");
    std::shared_ptr<MusicStream> music = MusicStream::open(m_decoder, "theme.mp3", kFormat, true);
    ASSERT_NE(music, nullptr);
    Mixer mixer(kFormat);
    mixer.playMusic(music);
    std::vector<float> out(2048);
    mixer.mix(out.data(), out.size());
    float loudest = 0;
    for (const float sample : out) {
        loudest = std::max(loudest, std::abs(sample));
    }
    EXPECT_GT(loudest, 0.05f) << "the first frames were decoded before open returned";
    EXPECT_TRUE(mixer.musicPlaying());
    mixer.stopMusic();
    music.reset();
}

} // namespace
} // namespace snug
