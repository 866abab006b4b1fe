// The desktop's and the headless runner's photo album: new names only, nothing overwritten, and every
// way a save can fail survived with one log line; and where the desktop finds the pictures folder.

#include "apps/host_common/folder_photo_album.hpp"
#include "engine/backends/fake/recording_log.hpp"
#include "engine/backends/stb/image_decoder.hpp"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sys/resource.h>
#include <unistd.h>

namespace snug {
namespace {

namespace fs = std::filesystem;

// A photo whose every pixel differs from its neighbours, so its PNG cannot shrink to nothing.
Photo patterned(int width, int height) {
    // The product is taken as int before the cast, so it has to fit one. Four bytes go to each
    // pixel: 40 x 30 gives 4800.
    Photo photo{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height) * 4)};
    // A fixed seed makes the same size give the same picture on each run, so a failure can be
    // repeated.
    std::uint32_t seed = 12345;
    for (std::size_t i = 0; i < photo.rgba.size(); ++i) {
        // Unsigned arithmetic wraps at 2^32 by definition, so the overflow here is intended. The
        // pixel takes the top byte, because the low bits of such a generator repeat after a few
        // steps.
        seed = seed * 1103515245u + 12345u;
        photo.rgba[i] = (i % 4 == 3) ? 255 : static_cast<std::uint8_t>(seed >> 24);
    }
    return photo;
}

// A file that cannot be opened reads as an empty string, so a comparison with the expected text
// fails instead of throwing. Binary mode keeps the bytes as they are.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test gets its own fixture object, so the log starts empty and line counts belong to that
// test alone.
class PhotoAlbumFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side out of each other's folder; the
        // removal that follows clears what a killed run with the same id left behind.
        m_dir = fs::temp_directory_path() / ("snug_album_" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Bare names, not recursing. A set makes the comparison independent of the order in which the
    // directory lists its entries, which is unspecified. A missing folder throws and so fails the
    // test.
    [[nodiscard]] std::set<fs::path> files(const fs::path& folder) const {
        std::set<fs::path> out;
        for (const auto& entry : fs::directory_iterator(folder)) {
            out.insert(entry.path().filename());
        }
        return out;
    }

    RecordingLog m_log;
    fs::path m_dir;
};

TEST_F(PhotoAlbumFolder, EveryPhotoGetsANewNameAndTheRightPicture) {
    // The stem function gives the same answer each time, so the different names must come from the
    // album: the bare stem first, then suffixes from 2 on.
    FolderPhotoAlbum album(m_dir / "Snugtail", [] { return std::string("snap"); });
    const Photo photo = patterned(40, 30);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(album.save(photo));
    }
    EXPECT_EQ(files(m_dir / "Snugtail"), (std::set<fs::path>{"snap.png", "snap-2.png", "snap-3.png"}))
        << "the folder is made when missing";
    EXPECT_EQ(album.lastSaved(), m_dir / "Snugtail" / "snap-3.png");

    const std::optional<DecodedImage> decoded = decodeImageFile((m_dir / "Snugtail" / "snap.png").string());
    // Stops here on failure, as reading through an empty optional below is undefined. PNG is
    // lossless, so the pixels can be compared byte for byte.
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 40);
    EXPECT_EQ(decoded->height, 30);
    EXPECT_EQ(decoded->rgba, photo.rgba) << "rows top first, as the photo holds them";
    EXPECT_EQ(m_log.lines().size(), 3u) << "one line per photo kept";
}

TEST_F(PhotoAlbumFolder, NeverWritesOverAFileThatIsThereAlready) {
    // Another program's file, and a photo of an earlier run, under the names the album would pick.
    std::ofstream(m_dir / "snap.png") << "not ours";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // album looks at the folder.
    std::ofstream(m_dir / "snap-2.png") << "an older photo";
    FolderPhotoAlbum album(m_dir, [] { return std::string("snap"); });
    ASSERT_TRUE(album.save(patterned(8, 8)));
    EXPECT_EQ(album.lastSaved(), m_dir / "snap-3.png");
    EXPECT_EQ(slurp(m_dir / "snap.png"), "not ours");
    EXPECT_EQ(slurp(m_dir / "snap-2.png"), "an older photo");

    // A second album on the same folder (the game started again) still finds new names.
    FolderPhotoAlbum again(m_dir, [] { return std::string("snap"); });
    // This album saw none of the earlier saves and can learn of snap-3 from the folder alone,
    // hence snap-4.
    ASSERT_TRUE(again.save(patterned(8, 8)));
    EXPECT_EQ(again.lastSaved(), m_dir / "snap-4.png");
}

TEST_F(PhotoAlbumFolder, AsksWhereThePhotosGoOnlyWhenTheFirstIsTaken) {
    // Declared before the album, so it outlives the lambda that holds a reference to it.
    int asked = 0;
    FolderPhotoAlbum album(
        [&] {
            ++asked;
            return m_dir / "later";
        },
        [] { return std::string("snap"); });
    // Zero here shows that building the album does not ask; one after two saves shows that the
    // first answer is kept.
    EXPECT_EQ(asked, 0);
    ASSERT_TRUE(album.save(patterned(8, 8)));
    ASSERT_TRUE(album.save(patterned(8, 8)));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(files(m_dir / "later"), (std::set<fs::path>{"snap.png", "snap-2.png"}));
}

TEST_F(PhotoAlbumFolder, NoFolderAtAllIsOneLogLine) {
    // An empty path is how the folder function says there is nowhere to save.
    FolderPhotoAlbum album([] { return fs::path(); }, [] { return std::string("snap"); });
    EXPECT_FALSE(album.save(patterned(8, 8)));
    EXPECT_EQ(m_log.lines().size(), 1u);
}

// Holds a function instead of a path, because the scratch folder is known only once SetUp has run.
// Lambdas without captures convert to this pointer.
struct BadFolder {
    const char* name;
    fs::path (*folder)(const fs::path& scratch);
};

// Found by GoogleTest through the parameter's namespace; without it a failure would show the
// struct as raw bytes.
void PrintTo(const BadFolder& c, std::ostream* os) {
    *os << c.name;
}

class PhotoAlbumBadFolder : public PhotoAlbumFolder, public ::testing::WithParamInterface<BadFolder> {};

// Even for root: a folder under a plain file cannot exist, and /proc takes no new folders.
const BadFolder kBadFolders[] = {
    {"under_a_file",
     [](const fs::path& scratch) {
         std::ofstream(scratch / "plain") << "x";
         return scratch / "plain" / "Snugtail";
     }},
    {"in_proc", [](const fs::path&) { return fs::path("/proc/snugtail-photos"); }},
    {"a_file_itself",
     [](const fs::path& scratch) {
         // Here the parent folder is fine and the wanted name itself is taken by a plain file.
         std::ofstream(scratch / "Snugtail") << "x";
         return scratch / "Snugtail";
     }},
};

TEST_P(PhotoAlbumBadFolder, IsSurvivedWithOneLogLine) {
    // The obstacle is put in place once, before the album exists, so both saves below meet the
    // same one.
    FolderPhotoAlbum album(GetParam().folder(m_dir), [] { return std::string("snap"); });
    EXPECT_FALSE(album.save(patterned(8, 8)));
    EXPECT_EQ(m_log.lines().size(), 1u);
    EXPECT_TRUE(album.lastSaved().empty());
    EXPECT_FALSE(album.save(patterned(8, 8))) << "and again, the same way";
    // The log is not cleared in between: one line from each failure makes two.
    EXPECT_EQ(m_log.lines().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Folders, PhotoAlbumBadFolder, ::testing::ValuesIn(kBadFolders),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhotoAlbumFolder, AFullDiskLeavesNoHalfPhoto) {
    // A file size limit refuses writes the way a full disk does, without filling one.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit tiny = old;
    // Lowers the soft limit and keeps the hard one, so the old value can be set again without
    // privileges. The 64 x 64 photo holds 12288 bytes of noise in its colours, far more than 2048
    // even when compressed.
    tiny.rlim_cur = 2048;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    FolderPhotoAlbum album(m_dir, [] { return std::string("snap"); });
    const bool saved = album.save(patterned(64, 64));
    // The limit holds for the whole process, so it is lifted before any check can fail or write
    // output of its own. That is why the result waits in a variable.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(saved);
    EXPECT_TRUE(files(m_dir).empty()) << "the partial file is removed";
    EXPECT_EQ(m_log.lines().size(), 1u);
    ASSERT_TRUE(album.save(patterned(64, 64))) << "with room again, photos are kept again";
    // The plain name, without a suffix: the failed save did not use it up.
    EXPECT_EQ(files(m_dir), std::set<fs::path>{"snap.png"});
}

TEST(PhotoStem, HoldsTheDateAndTimeOfDay) {
    const std::string stem = timeOfDayStem();
    // Must stop on a wrong length, since the index below relies on it: 9 characters of prefix and
    // 8 of date put the second dash at 17.
    ASSERT_EQ(stem.size(), std::string("snugtail-YYYYMMDD-HHMMSS").size()) << stem;
    EXPECT_EQ(stem.rfind("snugtail-", 0), 0u);
    EXPECT_EQ(stem[17], '-');
}

// Where the desktop's photos go, with a stand-in xdg-user-dir on PATH.
struct PicturesCase {
    const char* name;
    const char* script;   // the stand-in's body; nullptr for no xdg-user-dir at all
    const char* expected; // "HOME" stands for the home folder
};

void PrintTo(const PicturesCase& c, std::ostream* os) {
    *os << c.name;
}

class PicturesFolder : public PhotoAlbumFolder, public ::testing::WithParamInterface<PicturesCase> {};

TEST_P(PicturesFolder, FollowsTheUsersFolderNamesElsePictures) {
    const fs::path bin = m_dir / "bin";
    fs::create_directories(bin);
    if (GetParam().script) {
        // The stream is closed before the script is run, as Linux refuses to execute a file still
        // open for writing. The shell is named by its full path and the bodies use its builtins,
        // so the narrowed PATH is enough.
        std::ofstream(bin / "xdg-user-dir") << "#!/bin/sh\n" << GetParam().script << "\n";
        fs::permissions(bin / "xdg-user-dir", fs::perms::owner_all);
    }
    const fs::path home = m_dir / "home";
    setenv("HOME", home.c_str(), 1);
    setenv("PATH", bin.c_str(), 1);
    const std::string expected = GetParam().expected;
    // "HOME/Pictures" loses its first 5 characters, slash included, and "Pictures" is joined to
    // the home folder. With the slash left on, the join would see an absolute path and drop the
    // home folder.
    const fs::path want = expected.rfind("HOME", 0) == 0 ? home / expected.substr(5) : fs::path(expected);
    EXPECT_EQ(userPicturesFolder(), want);
}

// The named folder is never created, so the answer is taken without it existing. An answer equal
// to the home folder, a failure without output, a relative path and a missing tool each lead to
// the same fallback.
INSTANTIATE_TEST_SUITE_P(Answers, PicturesFolder,
                         ::testing::Values(PicturesCase{"named", "echo /srv/kids/Bilder", "/srv/kids/Bilder"},
                                           PicturesCase{"unnamed", "echo \"$HOME\"", "HOME/Pictures"},
                                           PicturesCase{"failing", "exit 3", "HOME/Pictures"},
                                           PicturesCase{"relative", "echo Pictures", "HOME/Pictures"},
                                           PicturesCase{"absent", nullptr, "HOME/Pictures"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace snug
