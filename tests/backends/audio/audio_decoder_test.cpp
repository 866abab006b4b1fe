#include "engine/asset_path.hpp"
#include "engine/backends/ffmpeg/audio_decoder.hpp"
#include "tests/backends/audio/audio_fixtures.hpp"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace snug {
namespace {

using test::encodeTone;
using test::LogCapture;
using test::TempDir;
using test::Tone;

struct DecodeCase {
    const char* file;
    // Encoder arguments in ffmpeg's form, such as -c:a flac, and not a bare codec name.
    std::string codec;
    Tone tone;
    PcmFormat target;
};

// gtest prints a failing parameter through this operator; without it the report would show the raw
// bytes of the struct.
std::ostream& operator<<(std::ostream& out, const DecodeCase& c) {
    return out << c.file << " to " << c.target.sampleRate << " Hz x " << c.target.channels;
}

// Sound files are assets: they are read through the asset source from a folder of the test's own.
class AssetFolder {
public:
    // m_dir is a member and so is complete before this body runs. In the destructor the body comes
    // first, so the root has left the folder before the folder object is destroyed.
    AssetFolder() { setAssetRoot(m_dir.path().string()); }
    ~AssetFolder() { setAssetRoot("assets"); }
    // A copy going away would reset the asset root while the first object is still in use.
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;
    [[nodiscard]] std::string file(std::string_view name) const { return m_dir.file(name); }

private:
    TempDir m_dir;
};

class DecodeTone : public testing::TestWithParam<DecodeCase> {};

// The sound must come out at the mixer's rate and channels with its pitch and length intact: a rate
// taken for another would shift the pitch, a lost or doubled chunk would change the length.
TEST_P(DecodeTone, KeepsPitchAndLengthAtTheTargetFormat) {
    const DecodeCase& c = GetParam();
    AssetFolder dir;
    ASSERT_EQ(encodeTone(dir.file(c.file), c.tone, c.codec), "");
    LogCapture log;

    const auto sound = decodeAudioAsset(c.file, c.target);

    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    EXPECT_EQ(sound->format, c.target);
    // The samples of all channels lie in one array, so its size is the frame count times the
    // channels: one second at 44100 Hz in stereo is about 44100 frames and 88200 samples.
    EXPECT_EQ(sound->samples.size(), sound->frames() * static_cast<std::size_t>(c.target.channels));
    EXPECT_NEAR(sound->seconds(), c.tone.seconds, 0.05);
    for (int channel = 0; channel < c.target.channels; ++channel) {
        // One percent is 4.4 Hz at 440 Hz. Taking 44100 Hz for 48000 Hz would move the tone by
        // almost 9 percent, to about 479 or 404 Hz, far outside it.
        EXPECT_NEAR(test::toneFrequency(*sound, channel), c.tone.frequency, c.tone.frequency * 0.01)
            << "channel " << channel;
        // ffmpeg's sine source has an amplitude of 1/8: an RMS near 0.088, less after a downmix.
        EXPECT_GT(test::rms(*sound, channel), 0.04) << "channel " << channel;
        // The upper bound catches a gain in level: a tone doubled in amplitude would have an RMS
        // near 0.177.
        EXPECT_LT(test::rms(*sound, channel), 0.13) << "channel " << channel;
    }
}

// The first row changes only the channels. The others also change the rate, up or down, and both
// mono to stereo and stereo to mono occur, so resampling and mixing are checked together.
INSTANTIATE_TEST_SUITE_P(
    Mp3AndM4a, DecodeTone,
    testing::Values(DecodeCase{"tone.mp3", test::kMp3Codec, {1.0, 440, 44100, 1}, {44100, 2}},
                    DecodeCase{"tone.mp3", test::kMp3Codec, {1.0, 440, 44100, 2}, {48000, 1}},
                    DecodeCase{"tone.mp3", test::kMp3Codec, {0.5, 1000, 22050, 1}, {44100, 2}},
                    DecodeCase{"tone.m4a", test::kM4aCodec, {1.0, 440, 44100, 1}, {44100, 2}},
                    DecodeCase{"tone.m4a", test::kM4aCodec, {1.0, 660, 48000, 2}, {22050, 1}}));

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file that cannot give any sound yields none, with exactly one line naming it, and no crash.
TEST(DecodeFailure, UnreadableFilesGiveNoSoundAndOneLogLine) {
    AssetFolder dir;
    ASSERT_EQ(encodeTone(dir.file("good.m4a"), {1.0, 440, 44100, 1}, test::kM4aCodec), "");
    const std::string m4a = readFile(dir.file("good.m4a"));
    std::string noise(4096, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i) {
        // The bytes follow from the index alone, so the noise is the same in each run and a
        // failure can be repeated.
        noise[i] = static_cast<char>((i * 2654435761u) >> 13);
    }
    test::writeFile(dir.file("noise.mp3"), noise);
    test::writeFile(dir.file("empty.mp3"), "");
    test::writeFile(dir.file("text.m4a"), "this is not a sound\n");
    // ffmpeg writes the m4a index at the end, so the first half is unplayable.
    test::writeFile(dir.file("half.m4a"), std::string_view(m4a).substr(0, m4a.size() / 2));

    for (const char* name : {"missing.mp3", "noise.mp3", "empty.mp3", "text.m4a", "half.m4a"}) {
        // A new capture for each name makes the count of one apply to that file and not to the
        // whole list.
        LogCapture log;
        EXPECT_EQ(decodeAudioAsset(name, {44100, 2}), nullptr) << name;
        ASSERT_EQ(log.lines().size(), 1u) << name;
        EXPECT_NE(log.lines()[0].find(name), std::string::npos) << log.lines()[0];
    }
}

// What stands in for a sound file may be anything: each is refused at once, before a byte of it is
// decoded, so none can hang the game or fill its memory. The test's time limit catches a hang.
TEST(DecodeFailure, FilesThatAreNotPlainSmallFilesAreRefusedAtOnce) {
    AssetFolder dir;
    // Opening a pipe for reading normally blocks until a writer opens it, and none ever does here.
    // The two device links below never reach an end, so reading them whole would not finish.
    ASSERT_EQ(::mkfifo(dir.file("fifo.mp3").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir.file("zero.mp3"));
    std::filesystem::create_symlink("/dev/urandom", dir.file("urandom.m4a"));
    std::filesystem::create_directory(dir.file("folder.mp3"));
    for (const char* name : {"huge.mp3", "over.mp3"}) {
        // resize_file works only on a file that exists, so each one is created with a single byte
        // first.
        std::ofstream(dir.file(name), std::ios::binary).put('\0');
    }
    std::filesystem::resize_file(dir.file("huge.mp3"), 1ull << 30); // sparse: no real gigabyte written
    // One byte over the limit, to test the exact edge; huge.mp3 lies far beyond it.
    std::filesystem::resize_file(dir.file("over.mp3"), kMaxSoundFileBytes + 1);

    for (const char* name : {"fifo.mp3", "zero.mp3", "urandom.m4a", "folder.mp3", "huge.mp3", "over.mp3"}) {
        LogCapture log;
        // The steady clock does not jump when the system time is set, so the measured second is a
        // real one.
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(decodeAudioAsset(name, {44100, 2}), nullptr) << name;
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1)) << name;
        ASSERT_EQ(log.lines().size(), 1u) << name;
        // The wording shows that the refusal came from reading the file and not from a decoder
        // that had already been given its bytes.
        EXPECT_NE(log.lines()[0].find(std::string("cannot read ") + name), std::string::npos)
            << log.lines()[0];
    }
}

// Only the containers and codecs the game ships are decoded, and a sound never makes the decoder
// open another file: a playlist naming a real sound elsewhere on disk plays nothing.
TEST(DecodeFailure, OnlyMp3AndMp4SoundsAreDecodedAndNothingElseIsOpened) {
    AssetFolder dir;
    TempDir elsewhere;
    ASSERT_EQ(encodeTone(elsewhere.file("private.mp3"), {1.0, 440, 44100, 1}, test::kMp3Codec), "");
    ASSERT_EQ(encodeTone(dir.file("tone.wav"), {0.25, 440, 8000, 1}, "-c:a pcm_s16le"), "");
    ASSERT_EQ(encodeTone(dir.file("tone.flac"), {0.25, 440, 8000, 1}, "-c:a flac"), "");
    // The container is an accepted one here; only the codec inside it is not, so checking the
    // container alone would let this file through.
    ASSERT_EQ(encodeTone(dir.file("alac.m4a"), {0.25, 440, 44100, 1}, "-c:a alac"), "");
    // A playlist under an mp3 name, which a decoder that goes by content could follow. It names
    // the same sound twice, once with the file: prefix and once as a plain path.
    test::writeFile(dir.file("list.mp3"), "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n"
                                          "#EXT-X-MEDIA-SEQUENCE:0\n#EXTINF:1.0,\nfile:" +
                                              elsewhere.file("private.mp3") + "\n#EXTINF:1.0,\n" +
                                              elsewhere.file("private.mp3") + "\n#EXT-X-ENDLIST\n");
    test::writeFile(dir.file("concat.mp3"),
                    "ffconcat version 1.0\nfile '" + elsewhere.file("private.mp3") + "'\n");
    // Hands the bytes over directly, since the file lies outside the asset root. It must decode,
    // or the playlists below could fail merely because their target is broken.
    ASSERT_NE(decodeAudio(std::make_shared<const std::vector<std::uint8_t>>([&] {
                              const std::string bytes = readFile(elsewhere.file("private.mp3"));
                              return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
                          }()),
                          "private.mp3", {44100, 1}),
              nullptr)
        << "the sound the playlist names is a good one";

    for (const char* name : {"tone.wav", "tone.flac", "alac.m4a", "list.mp3", "concat.mp3"}) {
        LogCapture log;
        EXPECT_EQ(decodeAudioAsset(name, {44100, 2}), nullptr) << name;
        EXPECT_EQ(log.lines().size(), 1u) << name;
    }
}

TEST(DecodeFailure, DecodingStopsAtItsTimeLimit) {
    AssetFolder dir;
    ASSERT_EQ(encodeTone(dir.file("tone.mp3"), {1.0, 440, 44100, 1}, test::kMp3Codec), "");
    LogCapture log;
    // With no time allowed, decoding gives no sound at all, unlike the length limit further down,
    // which keeps what fits.
    EXPECT_EQ(decodeAudioAsset("tone.mp3", {44100, 2}, DecodeLimits{.maxTime = std::chrono::milliseconds(0)}),
              nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(decodeAudioAsset("tone.mp3", {44100, 2}), nullptr) << "the same file within the limit";
}

TEST(DecodeFailure, TruncatedMp3KeepsTheSoundBeforeTheCut) {
    AssetFolder dir;
    ASSERT_EQ(encodeTone(dir.file("good.mp3"), {2.0, 440, 44100, 1}, test::kMp3Codec), "");
    const std::string mp3 = readFile(dir.file("good.mp3"));
    // Half the bytes hold about half of the two seconds, hence the 1.0 expected below. The extra
    // 77 bytes move the cut away from the exact middle.
    test::writeFile(dir.file("cut.mp3"), std::string_view(mp3).substr(0, mp3.size() / 2 + 77));
    LogCapture log;

    const auto sound = decodeAudioAsset("cut.mp3", {44100, 1});

    ASSERT_NE(sound, nullptr);
    EXPECT_NEAR(sound->seconds(), 1.0, 0.1);
    EXPECT_NEAR(test::toneFrequency(*sound, 0), 440, 4.4);
    // A line about the cut is allowed but not required, since a usable sound still comes out.
    EXPECT_LE(log.lines().size(), 1u);
}

TEST(DecodeFailure, LongSoundIsCutAtTheLimitWithOneLogLine) {
    AssetFolder dir;
    ASSERT_EQ(encodeTone(dir.file("long.mp3"), {3.0, 440, 44100, 1}, test::kMp3Codec), "");
    LogCapture log;

    const auto sound = decodeAudioAsset("long.mp3", {22050, 1}, DecodeLimits{.maxSeconds = 2});

    ASSERT_NE(sound, nullptr);
    // The cut is exact to the frame at the target rate: 2 seconds at 22050 Hz are 44100 frames,
    // although the file itself runs at 44100 Hz for 3 seconds.
    EXPECT_EQ(sound->frames(), 2u * 22050u);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("long.mp3"), std::string::npos);
}

TEST(DecodeFailure, BadTargetFormatIsRefused) {
    AssetFolder dir;
    ASSERT_EQ(encodeTone(dir.file("tone.mp3"), {0.2, 440, 44100, 1}, test::kMp3Codec), "");
    // The file is a good one, so only the format can be the reason for a refusal: a rate of zero,
    // no channels, a negative rate.
    for (const PcmFormat format : {PcmFormat{0, 2}, PcmFormat{44100, 0}, PcmFormat{-1, 1}}) {
        LogCapture log;
        EXPECT_EQ(decodeAudioAsset("tone.mp3", format), nullptr);
        EXPECT_EQ(log.lines().size(), 1u);
    }
}

} // namespace
} // namespace snug
