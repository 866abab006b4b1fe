// The every-scene tour under injected faults: pictures missing or corrupt, a settings file that cannot
// be read or written, no audio device. In each case the game must get through all nine scenes with its
// state in range, and (under the sanitizers) without a memory fault.

#include "engine/backends/fake/recording_log.hpp"
#include "engine/backends/ffmpeg/ffmpeg_sound_decoder.hpp"
#include "engine/backends/file_store/file_store.hpp"
#include "engine/backends/sdl2/audio/sdl_audio_player.hpp"
#include "engine/director.hpp"
#include "engine/texture_cache.hpp"
#include "tests/reliability/egl_rig.hpp"
#include "tests/reliability/tour_fixture.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <ostream>

namespace {

using namespace snug::reliability;
namespace fs = std::filesystem;

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) {
        out.append(line).append("\n");
    }
    return out;
}

// Both checks are EXPECT rather than ASSERT, so after a bad tour the calling test still goes on to
// its log, store or audio checks and reports them too.
void expectEveryScene(const TourResult& result) {
    EXPECT_TRUE(result.faults.empty()) << joined(result.faults);
    EXPECT_EQ(result.unvisited(), "") << "scenes the tour never reached";
}

// Binary mode keeps every byte as it is on disk. A file that cannot be opened gives an empty
// string, since the stream iterator then equals the end iterator at once.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. The stream is a temporary, so it is flushed and closed at the
// end of the statement and the next line can already read the file back.
void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// --- pictures ---------------------------------------------------------------------------------------

enum class Drawing { Null, Gles2 };

void PrintTo(Drawing d, std::ostream* os) {
    *os << (d == Drawing::Null ? "null renderer" : "GLES2");
}

class PictureFaults : public ::testing::TestWithParam<Drawing> {
protected:
    // Only the GLES2 case makes a rig and can be skipped; the null renderer case also runs where
    // there is no headless EGL.
    void SetUp() override {
        if (GetParam() == Drawing::Gles2) {
            m_rig = std::make_unique<EglRig>();
            if (!m_rig->ok()) {
                GTEST_SKIP() << m_rig->error();
            }
        }
    }
    // With no rig the parts stay empty and GameHost falls back on its own null renderer. The rig
    // belongs to the fixture and the host is a local of the test body, so the renderer outlives
    // the host that draws with it.
    [[nodiscard]] HostParts parts() { return m_rig ? m_rig->parts() : HostParts{}; }

    // A fixture member, so it exists before the test body builds its host and the first scene's
    // failed loads are among its lines.
    snug::RecordingLog m_log;
    std::unique_ptr<EglRig> m_rig;
};

// The asset folder is empty, so no picture can be found in it. The direct addImage after the tour
// also pins down the contract for a failed load: an empty texture object, which callers may
// dereference, and a log line naming the picture.
TEST_P(PictureFaults, EveryPictureMissing) {
    const fs::path empty = freshTestDir("assets");
    GameHost host(empty.string(), parts());
    expectEveryScene(playTour(host, everySceneTour()));
    EXPECT_TRUE(host.director().textureCache().addImage("bg_ipad.png")->isEmpty());
    EXPECT_TRUE(m_log.contains("texture: cannot load picture \"bg_ipad.png\""));
}

// Ways a picture file goes bad, taken in turn over the sorted asset names; every eighth stays good.
using Corruption = std::function<void(const fs::path&)>;

// The position in this list decides which picture gets which fault: with eight kinds, sorted
// pictures 0 and 8 are cut in half and 7 and 15 are left alone. Inserting a kind therefore shifts
// the faults of the pictures after it.
const std::vector<std::pair<const char*, Corruption>>& corruptions() {
    static const std::vector<std::pair<const char*, Corruption>> kinds{
        {"cut in half", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) / 2); }},
        {"the signature alone",
         [](const fs::path& p) { fs::resize_file(p, std::min<std::uintmax_t>(8, fs::file_size(p))); }},
        {"data flipped after the header",
         [](const fs::path& p) {
             std::string bytes = readFile(p);
             // Bytes 64, 71, 78 and so on change. A PNG's signature and IHDR chunk take the first
             // 33 bytes and stay whole, so the decoder gets past them and meets the damage later.
             // A file of 64 bytes or fewer is written back unchanged.
             for (std::size_t i = std::min<std::size_t>(64, bytes.size()); i < bytes.size(); i += 7) {
                 bytes[i] = static_cast<char>(bytes[i] ^ 0xa5);
             }
             writeFile(p, bytes);
         }},
        {"empty", [](const fs::path& p) { writeFile(p, ""); }},
        {"a huge size in the header",
         [](const fs::path& p) {
             std::string bytes = readFile(p);
             // A PNG's IHDR width and height, big-endian at bytes 16 to 23: 60000 x 60000.
             if (bytes.size() > 24 && bytes.compare(1, 3, "PNG") == 0) {
                 // 0xea60 is 234 * 256 + 96 = 60000. The length 4 is passed to replace below
                 // because the array starts with zero bytes, where a plain C string would end.
                 const char huge[4] = {0, 0, static_cast<char>(0xea), 0x60};
                 bytes.replace(16, 4, huge, 4);
                 bytes.replace(20, 4, huge, 4);
             }
             writeFile(p, bytes);
         }},
        {"a folder of that name",
         [](const fs::path& p) {
             // The file has to go first: a directory cannot be created over an existing regular
             // file.
             fs::remove(p);
             fs::create_directory(p);
         }},
        {"noise",
         [](const fs::path& p) {
             std::string bytes(fs::file_size(p), '\0');
             // A fixed seed for the xorshift steps below, so the noise is the same in every run.
             // It must not be zero, because xorshift never leaves zero. The file keeps its old
             // length.
             std::uint32_t x = 2463534242u;
             for (char& c : bytes) {
                 x ^= x << 13;
                 x ^= x >> 17;
                 x ^= x << 5;
                 c = static_cast<char>(x);
             }
             writeFile(p, bytes);
         }},
        {"left good", [](const fs::path&) {}},
    };
    return kinds;
}

// The faults go into a copy of the asset folder, so the real assets stay whole for the other
// tests. The host is built only after the last file is spoiled, so it cannot have loaded a good
// version earlier.
TEST_P(PictureFaults, CorruptPictures) {
    const fs::path dir = freshTestDir("assets");
    std::vector<fs::path> pictures;
    for (const auto& entry : fs::directory_iterator(SNUG_TEST_ASSET_DIR)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        // Copied whatever its type, so the sounds and other files are present and good, and only
        // pictures are at fault.
        fs::copy_file(entry.path(), dir / entry.path().filename());
        const auto ext = entry.path().extension();
        if (ext == ".png" || ext == ".jpg") {
            pictures.push_back(dir / entry.path().filename());
        }
    }
    ASSERT_FALSE(pictures.empty()) << "no pictures in " << SNUG_TEST_ASSET_DIR;
    // Directory iteration has no set order; sorting gives each picture the same fault on every
    // machine and in every run.
    std::sort(pictures.begin(), pictures.end());
    const auto& kinds = corruptions();
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        kinds[i % kinds.size()].second(pictures[i]);
    }

    GameHost host(dir.string(), parts());
    expectEveryScene(playTour(host, everySceneTour()));
    std::size_t refused = 0;
    for (const auto& line : m_log.lines()) {
        // rfind with position 0 can match only at the start of the line, so this counts the lines
        // that begin with the message.
        refused += line.rfind("texture: cannot load picture", 0) == 0 ? 1 : 0;
    }
    EXPECT_GT(refused, 0u) << "no corrupt picture was refused: the tour never met one";
}

INSTANTIATE_TEST_SUITE_P(Renderers, PictureFaults, ::testing::Values(Drawing::Null, Drawing::Gles2),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the text from PrintTo, which has a space, would not do.
                             return info.param == Drawing::Null ? "NullRenderer" : "Gles2";
                         });

// --- settings ---------------------------------------------------------------------------------------

struct SettingsCase {
    const char* name;
    // Prepares the folder and returns the settings path to use.
    std::function<fs::path(const fs::path& dir)> make;
    bool flushes; // whether a write can succeed at that path
};

void PrintTo(const SettingsCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsFaults : public ::testing::TestWithParam<SettingsCase> {};

// The settings file may be unusable from the start, yet the values set during the tour must be
// readable from the store in memory. Only the flush result and what follows it depend on the case.
// The store is declared before the host, so it outlives it.
TEST_P(SettingsFaults, TourGetsThroughAndTheStoreKeepsItsValues) {
    const SettingsCase& c = GetParam();
    snug::RecordingLog log;
    const fs::path path = c.make(freshTestDir("settings"));
    snug::FileStore store(path);
    HostParts parts;
    parts.store = &store;
    GameHost host(SNUG_TEST_ASSET_DIR, parts);
    expectEveryScene(playTour(host, everySceneTour()));

    // The tour ends on the home screen, which marks itself as the main screen at every build.
    EXPECT_TRUE(store.getBool("isMainScreen", false));
    EXPECT_EQ(store.flush(), c.flushes);
    if (c.flushes) {
        // Read back from disk with the static parser, not through the store, whose values in
        // memory would hide a badly written file.
        const auto saved = snug::FileStore::parse(readFile(path));
        ASSERT_TRUE(saved.has_value()) << "the file was not replaced by a good one";
        EXPECT_EQ(saved->count("isMainScreen"), 1u);
    } else {
        const auto lines = log.lines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
            return l.rfind("store: cannot", 0) == 0;
        })) << "a failed write should leave a log line";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsFaults,
    ::testing::Values(
        SettingsCase{"FolderWhereTheFileShouldBe",
                     [](const fs::path& dir) {
                         // The path exists but is a folder, so it can be neither read as text nor
                         // replaced by a file.
                         fs::create_directory(dir / "settings.txt");
                         return dir / "settings.txt";
                     },
                     false},
        SettingsCase{"GarbageInTheFile",
                     [](const fs::path& dir) {
                         // The first line uses the very key the test checks later, with a value
                         // that is no boolean. The explicit length in the next line keeps the
                         // bytes after the embedded zero, and the minus 1 drops only the literal's
                         // own terminator.
                         static constexpr char kGarbage[] = "isMainScreen=maybe\n\0\xff\xfe junk\n";
                         writeFile(dir / "settings.txt", std::string(kGarbage, sizeof kGarbage - 1));
                         return dir / "settings.txt";
                     },
                     true},
        // We run as root, so a read-only mode would not stop the writes: a folder that cannot exist does.
        SettingsCase{"FolderIsARegularFile",
                     [](const fs::path& dir) {
                         writeFile(dir / "plain", "not a folder");
                         return dir / "plain" / "settings.txt";
                     },
                     false},
        SettingsCase{"FolderMissing", [](const fs::path& dir) { return dir / "missing" / "settings.txt"; },
                     false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- audio ------------------------------------------------------------------------------------------

class NoAudioDevice : public ::testing::TestWithParam<bool> {};

TEST_P(NoAudioDevice, TourGetsThroughOnASilentPlayer) {
    const bool withSounds = GetParam();
    // A driver that does not exist, and no fallback: the player runs silent.
    setenv("SDL_AUDIODRIVER", "snugtail_no_such_driver", 1);
    snug::SdlAudioConfig config;
    // Without this the player could open the fallback driver when the named one fails, and the
    // test would no longer run without a device.
    config.fallbackDriver.clear();
    // The player refers to this decoder and the host to the player, so they are declared in that
    // order and destroyed in reverse.
    snug::FfmpegSoundDecoder decoder;
    snug::SdlAudioPlayer audio(decoder, config);
    ASSERT_TRUE(audio.driver().empty()) << "an audio device opened after all: " << audio.driver();

    // The empty folder lacks the pictures as well as the sounds, so that run meets both faults at
    // once.
    const fs::path assets = withSounds ? fs::path(SNUG_TEST_ASSET_DIR) : freshTestDir("assets");
    HostParts parts;
    parts.audio = &audio;
    GameHost host(assets.string(), parts);
    expectEveryScene(playTour(host, everySceneTour()));
    // Silent, the player still keeps track: the home screen's music is on, if there is a file for it.
    EXPECT_EQ(audio.musicPlaying(), withSounds);
    // With no device asking for samples nothing is mixed, even in the run where musicPlaying() is
    // true.
    EXPECT_EQ(audio.mixedFrames(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Sounds, NoAudioDevice, ::testing::Bool(), [](const auto& info) {
    return info.param ? "SoundFilesPresent" : "SoundFilesMissing";
});

} // namespace
