#include "engine/asset_path.hpp"
#include "engine/backends/ffmpeg/audio_decoder.hpp"
#include "engine/backends/ffmpeg/sound_cache.hpp"
#include "tests/backends/audio/audio_fixtures.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace snug {
namespace {

using test::encodeTone;
using test::LogCapture;
using test::TempDir;
using test::Tone;

struct DecodeCase {
    const char* file;
    std::string codec;
    Tone tone;
    PcmFormat target;
};

std::ostream& operator<<(std::ostream& out, const DecodeCase& c) {
    return out << c.file << " to " << c.target.sampleRate << " Hz x " << c.target.channels;
}

class DecodeTone : public testing::TestWithParam<DecodeCase> {};

// The sound must come out at the mixer's rate and channels with its pitch and length intact: a rate
// taken for another would shift the pitch, a lost or doubled chunk would change the length.
TEST_P(DecodeTone, KeepsPitchAndLengthAtTheTargetFormat) {
    const DecodeCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.file(c.file);
    ASSERT_EQ(encodeTone(path, c.tone, c.codec), "");
    LogCapture log;

    const auto sound = decodeAudioFile(path, c.target);

    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    EXPECT_EQ(sound->format, c.target);
    EXPECT_EQ(sound->samples.size(), sound->frames() * static_cast<std::size_t>(c.target.channels));
    EXPECT_NEAR(sound->seconds(), c.tone.seconds, 0.05);
    for (int channel = 0; channel < c.target.channels; ++channel) {
        EXPECT_NEAR(test::toneFrequency(*sound, channel), c.tone.frequency, c.tone.frequency * 0.01)
            << "channel " << channel;
        // ffmpeg's sine source has an amplitude of 1/8: an RMS near 0.088, less after a downmix.
        EXPECT_GT(test::rms(*sound, channel), 0.04) << "channel " << channel;
        EXPECT_LT(test::rms(*sound, channel), 0.13) << "channel " << channel;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Mp3AndM4a, DecodeTone,
    testing::Values(DecodeCase{"tone.mp3", test::kMp3Codec, {1.0, 440, 44100, 1}, {44100, 2}},
                    DecodeCase{"tone.mp3", test::kMp3Codec, {1.0, 440, 44100, 2}, {48000, 1}},
                    DecodeCase{"tone.mp3", test::kMp3Codec, {0.5, 1000, 22050, 1}, {44100, 2}},
                    DecodeCase{"tone.m4a", test::kM4aCodec, {1.0, 440, 44100, 1}, {44100, 2}},
                    DecodeCase{"tone.m4a", test::kM4aCodec, {1.0, 660, 48000, 2}, {22050, 1}},
                    DecodeCase{"tone.wav", "-c:a pcm_s16le", {0.25, 440, 8000, 1}, {44100, 2}}));

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file that cannot give any sound yields none, with exactly one line naming it, and no crash.
TEST(DecodeFailure, UnreadableFilesGiveNoSoundAndOneLogLine) {
    TempDir dir;
    ASSERT_EQ(encodeTone(dir.file("good.m4a"), {1.0, 440, 44100, 1}, test::kM4aCodec), "");
    const std::string m4a = readFile(dir.file("good.m4a"));
    std::string noise(4096, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i) {
        noise[i] = static_cast<char>((i * 2654435761u) >> 13);
    }
    test::writeFile(dir.file("noise.mp3"), noise);
    test::writeFile(dir.file("empty.mp3"), "");
    test::writeFile(dir.file("text.m4a"), "this is not a sound\n");
    // ffmpeg writes the m4a index at the end, so the first half is unplayable.
    test::writeFile(dir.file("half.m4a"), std::string_view(m4a).substr(0, m4a.size() / 2));

    for (const char* name : {"missing.mp3", "noise.mp3", "empty.mp3", "text.m4a", "half.m4a"}) {
        LogCapture log;
        const std::string path = dir.file(name);
        EXPECT_EQ(decodeAudioFile(path, {44100, 2}), nullptr) << name;
        ASSERT_EQ(log.lines().size(), 1u) << name;
        EXPECT_NE(log.lines()[0].find(path), std::string::npos) << log.lines()[0];
    }
}

TEST(DecodeFailure, TruncatedMp3KeepsTheSoundBeforeTheCut) {
    TempDir dir;
    ASSERT_EQ(encodeTone(dir.file("good.mp3"), {2.0, 440, 44100, 1}, test::kMp3Codec), "");
    const std::string mp3 = readFile(dir.file("good.mp3"));
    test::writeFile(dir.file("cut.mp3"), std::string_view(mp3).substr(0, mp3.size() / 2 + 77));
    LogCapture log;

    const auto sound = decodeAudioFile(dir.file("cut.mp3"), {44100, 1});

    ASSERT_NE(sound, nullptr);
    EXPECT_NEAR(sound->seconds(), 1.0, 0.1);
    EXPECT_NEAR(test::toneFrequency(*sound, 0), 440, 4.4);
    EXPECT_LE(log.lines().size(), 1u);
}

TEST(DecodeFailure, LongSoundIsCutAtTheLimitWithOneLogLine) {
    TempDir dir;
    ASSERT_EQ(encodeTone(dir.file("long.mp3"), {3.0, 440, 44100, 1}, test::kMp3Codec), "");
    LogCapture log;

    const auto sound = decodeAudioFile(dir.file("long.mp3"), {22050, 1}, 2);

    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->frames(), 2u * 22050u);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("long.mp3"), std::string::npos);
}

TEST(DecodeFailure, BadTargetFormatIsRefused) {
    TempDir dir;
    ASSERT_EQ(encodeTone(dir.file("tone.mp3"), {0.2, 440, 44100, 1}, test::kMp3Codec), "");
    for (const PcmFormat format : {PcmFormat{0, 2}, PcmFormat{44100, 0}, PcmFormat{-1, 1}}) {
        LogCapture log;
        EXPECT_EQ(decodeAudioFile(dir.file("tone.mp3"), format), nullptr);
        EXPECT_EQ(log.lines().size(), 1u);
    }
}

class SoundCacheTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(encodeTone(m_dir.file("chime.mp3"), {0.3, 880, 44100, 1}, test::kMp3Codec), "");
        setAssetRoot(m_dir.path().string());
    }
    void TearDown() override { setAssetRoot("assets"); }

    TempDir m_dir;
    SoundCache m_cache{{48000, 2}};
};

TEST_F(SoundCacheTest, DecodesOnceByAssetName) {
    const auto first = m_cache.get("chime.mp3");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->format, (PcmFormat{48000, 2}));
    // Gone from disk, the sound still comes from the cache, unchanged.
    std::filesystem::remove(m_dir.file("chime.mp3"));
    EXPECT_EQ(m_cache.get("chime.mp3"), first);
    EXPECT_TRUE(m_cache.contains("chime.mp3"));
}

TEST_F(SoundCacheTest, MissingSoundLogsOnceAndIsNotRetried) {
    LogCapture log;
    EXPECT_EQ(m_cache.get("absent.m4a"), nullptr);
    EXPECT_EQ(m_cache.get("absent.m4a"), nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(assetPath("absent.m4a")), std::string::npos) << log.lines()[0];
    EXPECT_TRUE(m_cache.contains("absent.m4a"));
    EXPECT_FALSE(m_cache.contains("chime.mp3"));
}

} // namespace
} // namespace snug
