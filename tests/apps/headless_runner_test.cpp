// The headless runner end to end: the real executable plays tours on headless EGL, and the tests probe
// its PNG shots at sprite centres.

#include "tests/apps/child_process.hpp"
#include "tests/apps/front_pictures.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace snug::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// One point of a shot and the colour it must show there. The match goes through colorNear, so it
// may be off by that function's default tolerance.
struct Probe {
    const char* what;
    float x, y; // design units
    Color4B expected;
};

// Each test gets a fresh output folder and its own set of solid-colour pictures. A test writes a
// tour with writeTour (or takes a shipped one), plays it with run, then reads the PNG files back
// with shot and checks them with expectProbes.
class HeadlessRunner : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart. Tests within one process
        // share the path, so the folder is emptied before each of them: a shot left by an earlier
        // test would otherwise pass for a new one, or spoil a check that no shot was written.
        m_out = fs::temp_directory_path() / ("snug_runner_" + std::to_string(::getpid()));
        fs::remove_all(m_out);
        fs::create_directories(m_out);
    }
    void TearDown() override { fs::remove_all(m_out); }

    // Plays a tour on the solid-colour pictures and waits up to 60 seconds for the runner to end.
    // Extra options go in before the tour's path, which stays the last argument. Shots land in the
    // "shots" folder, where shot() looks for them.
    ChildResult run(const fs::path& tour, std::vector<std::string> extra = {}) {
        std::vector<std::string> argv = {SNUG_HEADLESS_RUNNER, "--assets", m_pictures.path().string(),
                                         "--out", (m_out / "shots").string()};
        argv.insert(argv.end(), extra.begin(), extra.end());
        argv.push_back(tour.string());
        return runChild(argv, {{"LIBGL_ALWAYS_SOFTWARE", "1"}}, 60s);
    }

    fs::path writeTour(const std::string& name, const std::string& text) {
        const fs::path path = m_out / name;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a runner can open it.
        std::ofstream(path) << text;
        return path;
    }

    // Takes the name used in the tour's shot step, without ".png". A missing or unreadable picture
    // fails the test but still returns an empty screenshot, because gtest's ASSERT macros cannot
    // be used in a function that returns a value.
    Screenshot shot(const std::string& name) {
        std::optional<Screenshot> loaded = Screenshot::load(m_out / "shots" / (name + ".png"));
        if (!loaded) {
            ADD_FAILURE() << "no shot " << name;
            return Screenshot{};
        }
        return *loaded;
    }

    static void expectProbes(const Screenshot& shot, const std::vector<Probe>& probes,
                             const std::string& name) {
        for (const Probe& probe : probes) {
            // Zero width marks the empty screenshot that shot() returns after a failure. The test
            // has failed already, and there are no pixels to probe.
            if (shot.width() == 0) {
                return;
            }
            EXPECT_TRUE(colorNear(shot.atDesign(probe.x, probe.y), probe.expected))
                << name << ": " << probe.what << " at (" << probe.x << ", " << probe.y << ")";
        }
    }

    FrontPictureFolder m_pictures;
    fs::path m_out;
};

const std::vector<Probe> kSplashProbes = {
    {"play button", 538, 203, kPlay.color},
    {"splash background", 100, 700, kSplashBackground.color},
};
// These hold only for a shot taken soon after the home screen opens: the lifecycle cases below
// expect the second background picture after 2.2 seconds.
const std::vector<Probe> kHomeProbes = {
    {"start button", 772, 204, kStart.color},
    {"sound button", 927, 294, kSound.color},
    {"cat", 200, 250, kCat1.color},
    {"dog", 850, 565, kDog1.color},
    {"background, first picture", 500, 700, kHomeBackground1.color},
};
// At build the dog shows its first picture and the cat its second.
const std::vector<Probe> kPetChoiceProbes = {
    {"home button", 652, 664, kHome.color},           {"sound button", 892, 634, kSound.color},
    {"cat, second picture", 250, 420, kCat2.color},   {"dog, first picture", 750, 395, kDog1.color},
    {"background", 100, 100, kLevelBackground.color},
};

// The parameter is the window's size as text, handed to --size unchanged.
class HeadlessRunnerSizes : public HeadlessRunner, public ::testing::WithParamInterface<const char*> {};

TEST_P(HeadlessRunnerSizes, FrontTourShowsEachScreenStretchedToTheWindow) {
    const ChildResult result = run(fs::path(SNUG_TOURS_DIR) / "front.tour", {"--size", GetParam()});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    // The null renderer skips shots and still exits with 0, so this check names the real cause
    // before the probes would report missing files.
    ASSERT_EQ(result.output.find("null renderer"), std::string::npos) << result.output;

    const Screenshot splash = shot("splash");
    const std::string size = GetParam();
    EXPECT_EQ(std::to_string(splash.width()) + "x" + std::to_string(splash.height()), size);
    expectProbes(splash, kSplashProbes, "splash");
    expectProbes(shot("home"), kHomeProbes, "home");
    expectProbes(shot("petchoice"), kPetChoiceProbes, "pet choice");
}

INSTANTIATE_TEST_SUITE_P(Windows, HeadlessRunnerSizes, ::testing::Values("1024x768", "640x640", "1280x400"));

// The first loss falls between two shots with no frames step in between, so the second shot must
// show the same picture as the first. Two losses in a row then come before the home screen opens,
// which has to load its pictures into the newest context.
TEST_F(HeadlessRunner, ContextLossKeepsTheFrameAndTheGameGoesOn) {
    const ChildResult result = run(
        writeTour("loss.tour", "frames 2\nshot before\ncontextloss\nshot after\ncontextloss\ncontextloss\n"
                               "tap 538 203\nframes 2\nshot home\n"));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const Screenshot before = shot("before");
    const Screenshot after = shot("after");
    expectProbes(before, kSplashProbes, "before the loss");
    // The comparison is exact, without colorNear's tolerance. The probes just above matter here
    // too: two equally blank shots would also be equal to each other.
    for (const Probe& probe : kSplashProbes) {
        EXPECT_EQ(after.atDesign(probe.x, probe.y), before.atDesign(probe.x, probe.y)) << probe.what;
    }
    // Pictures first loaded after two more losses, and the touch still reaches the scene.
    expectProbes(shot("home"), kHomeProbes, "home after the losses");
}

TEST_F(HeadlessRunner, SqueezeShrinksTheSceneTowardTheTopEdge) {
    const ChildResult result =
        run(writeTour("squeeze.tour", "frames 2\nsqueeze 50\nwait 1\nshot squeezed\n"));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    // At half height the scene fills the top half: y' = 768 - (768 - y) / 2.
    expectProbes(shot("squeezed"),
                 {{"play button", 538, 768 - (768 - 203) / 2.0f, kPlay.color},
                  {"splash background", 100, 700, kSplashBackground.color},
                  {"below the squeezed scene", 100, 200, kCleared}},
                 "squeezed");
}

// The background colour tells how much game time has passed, as the home screen changes from its
// first picture to its second.
struct LifecycleCase {
    const char* name;
    const char* steps; // played on the home screen
    Color4B background;
};

// gtest finds this by argument lookup and prints the case's name in place of the struct's raw
// bytes.
void PrintTo(const LifecycleCase& c, std::ostream* os) {
    *os << c.name;
}

class HeadlessRunnerLifecycle : public HeadlessRunner, public ::testing::WithParamInterface<LifecycleCase> {};

// Five seconds asleep must leave the first background up, though 2.2 seconds awake are enough to
// change it. The third case shows that the clock starts again after the return to the foreground.
TEST_P(HeadlessRunnerLifecycle, TimeStandsStillOnlyWhileInTheBackground) {
    // The steps are spliced in after the tap that leaves the splash. They carry no newline at
    // their end, so one is added before the shot.
    const ChildResult result = run(
        writeTour("life.tour", std::string("tap 538 203\nframes 1\n") + GetParam().steps + "\nshot home\n"));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    expectProbes(shot("home"), {{"background", 500, 700, GetParam().background}}, GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Steps, HeadlessRunnerLifecycle,
                         ::testing::Values(LifecycleCase{"awake", "wait 2.2", kHomeBackground2.color},
                                           LifecycleCase{"asleep", "background\nwait 5\nforeground\nframes 1",
                                                         kHomeBackground1.color},
                                           LifecycleCase{"asleep, then awake",
                                                         "background\nwait 5\nforeground\nwait 2.2",
                                                         kHomeBackground2.color}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 // gtest accepts only letters, digits and underscores in a test's
                                 // name, so "asleep, then awake" becomes "asleep__then_awake". The
                                 // cast is needed because isalnum is undefined for negative char
                                 // values.
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

// The real art, where the generator has made it: each sprite drawn unscaled shows, at its centre, one
// of the colours around its picture's centre (the art's own edges may pass right there).
struct ArtProbe {
    const char* shot;
    const char* picture;
    float x, y;
};

const ArtProbe kArtProbes[] = {
    {"splash", "play_portrait.png", 538, 203}, {"home", "start_ipad.png", 772, 204},
    {"home", "sound_ipad.png", 927, 294},      {"petchoice", "home_ipad.png", 652, 664},
    {"petchoice", "sound_ipad.png", 892, 634}, {"petchoice", "cat2_ipad.png", 250, 420},
    {"petchoice", "dog1_ipad.png", 750, 395},
};

TEST_F(HeadlessRunner, FrontTourOnTheGeneratedArtShowsEachSpriteWhereItBelongs) {
    const fs::path art = SNUG_TEST_ASSET_DIR;
    if (!fs::exists(art / "play_portrait.png")) {
        GTEST_SKIP() << "no generated pictures in " << art;
    }
    // Called directly, since run() would pass the folder of solid-colour pictures as the assets.
    const ChildResult result =
        runChild({SNUG_HEADLESS_RUNNER, "--assets", art.string(), "--out", (m_out / "shots").string(),
                  (fs::path(SNUG_TOURS_DIR) / "front.tour").string()},
                 {{"LIBGL_ALWAYS_SOFTWARE", "1"}}, 60s);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    // Counts the probes that were really compared, so the test cannot pass by skipping all of
    // them.
    int checked = 0;
    for (const ArtProbe& probe : kArtProbes) {
        const std::optional<DecodedImage> picture = decodeImageFile((art / probe.picture).string());
        ASSERT_TRUE(picture) << probe.picture;
        const Color4B drawn = shot(probe.shot).atDesign(probe.x, probe.y);
        bool opaqueCentre = true;
        bool found = false;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                // Offset of a texel in tightly packed rows of four bytes, over the 3 x 3 block
                // round the centre. In a picture 240 wide and 120 high the centre texel starts at
                // (60 * 240 + 120) * 4 = 58080. The block needs a picture at least three pixels
                // wide and high.
                const std::size_t at = (static_cast<std::size_t>(picture->height / 2 + dy) * picture->width +
                                        static_cast<std::size_t>(picture->width / 2 + dx)) *
                                       4;
                const Color4B texel{picture->rgba[at], picture->rgba[at + 1], picture->rgba[at + 2], 255};
                // One texel that is not fully opaque rules the whole picture out, since the drawn
                // colour would then be mixed with whatever lies behind it.
                opaqueCentre = opaqueCentre && picture->rgba[at + 3] == 255;
                found = found || colorNear(drawn, texel, 6);
            }
        }
        if (!opaqueCentre) {
            continue; // the background shows through: nothing to compare against the file alone
        }
        ++checked;
        EXPECT_TRUE(found) << probe.shot << ": " << probe.picture << " at (" << probe.x << ", " << probe.y
                           << ") drawn as " << ::testing::PrintToString(drawn);
    }
    EXPECT_GT(checked, 0) << "every probed picture is see-through at its centre";
}

// From the splash to the dog's dress-up corner, as a child gets there.
constexpr const char* kToTheDogsDressUp =
    "tap 538 203\nframes 1\ntap 772 204\nframes 1\ntap 750 395\nframes 2\n"
    "tap 967 724\nframes 2\n";
// The same point as the "tap 280 714" steps in the photo test; the two have to move together.
constexpr Vec2 kCamera{280, 714};
constexpr Vec2 kPetsChest{512, 120};
// The keepsake photo: design columns 176 to 848 at one pixel a unit, in a white mat.
constexpr float kPhotoLeft = 176, kPhotoWidth = 672;

// The photo's pixel over a design point, probed through the screenshot's design mapping.
Color4B inPhoto(const Screenshot& photo, Vec2 design) {
    // atDesign spreads 1024 units over the image's whole width, but a photo holds only 672 of
    // them, starting at 176. The camera's x of 280 becomes (280 - 176) * 1024 / 672, about 158.5,
    // which lands on photo column 104. Heights need no change, as the photo covers the full 768
    // units.
    return photo.atDesign((design.x - kPhotoLeft) * 1024 / kPhotoWidth, design.y);
}

// Two taps on the camera in each of two runs make four photos in one folder. The second run has to
// go on counting from the files it finds there, or it would overwrite the first run's pair.
TEST_F(HeadlessRunner, PhotosLandInTheOutputFolderUnderNewNamesFramedAtOneSize) {
    const fs::path art = SNUG_TEST_ASSET_DIR;
    if (!fs::exists(art / "dressup_camera_ipad.png")) {
        GTEST_SKIP() << "no generated pictures in " << art;
    }
    const fs::path tour =
        writeTour("photo.tour", std::string(kToTheDogsDressUp) +
                                    "tap 280 714\nframes 1\ntap 280 714\nwait 1\nshot scene\n");
    const std::vector<std::string> argv = {
        SNUG_HEADLESS_RUNNER,       "--assets",   art.string(), "--size", "800x600", "--out",
        (m_out / "shots").string(), tour.string()};
    ChildResult result = runChild(argv, {{"LIBGL_ALWAYS_SOFTWARE", "1"}}, 60s);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    result = runChild(argv, {{"LIBGL_ALWAYS_SOFTWARE", "1"}}, 60s);
    ASSERT_EQ(result.exitCode, 0) << result.output;

    const Screenshot scene = shot("scene");
    for (const char* name : {"photo", "photo-2", "photo-3", "photo-4"}) {
        const Screenshot photo = shot(name);
        EXPECT_EQ(photo.width(), 672) << name << ": the design's resolution, whatever the window";
        EXPECT_EQ(photo.height(), 768) << name;
        // The tolerance is wider than usual because the scene was shot at 800x600 and the photo at
        // one pixel a unit, so the two sample the art differently.
        EXPECT_TRUE(colorNear(inPhoto(photo, kPetsChest), scene.atDesign(kPetsChest.x, kPetsChest.y), 12))
            << name << ": the pet itself";
        // The scene shows the camera button at this point, so a matching colour would mean that
        // the button had been drawn into the photo.
        EXPECT_FALSE(colorNear(inPhoto(photo, kCamera), scene.atDesign(kCamera.x, kCamera.y), 12))
            << name << ": no camera in the photo";
        EXPECT_TRUE(colorNear(photo.atDesign(10, 384), Color4B{255, 255, 255, 255})) << name << ": framed";
    }
    // Exactly one photo for each tap.
    EXPECT_FALSE(fs::exists(m_out / "shots" / "photo-5.png"));
}

TEST_F(HeadlessRunner, SaysItsVersion) {
    const ChildResult result = runChild({SNUG_HEADLESS_RUNNER, "--version"}, {}, 30s);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, std::string("snugtail_headless ") + SNUG_PROJECT_VERSION + "\n");
}

TEST_F(HeadlessRunner, AFolderWithoutPicturesIsNamedAndRefusedAtStart) {
    const fs::path empty = m_out / "empty";
    fs::create_directories(empty);
    const fs::path tour = fs::path(SNUG_TOURS_DIR) / "front.tour";
    // One folder exists but is empty, the other does not exist; both must get the same message.
    // They come before the tour that does play, because that one writes to the same shots folder.
    for (const fs::path& folder : {empty, m_out / "nowhere"}) {
        const ChildResult result = runChild({SNUG_HEADLESS_RUNNER, "--assets", folder.string(), "--out",
                                             (m_out / "shots").string(), tour.string()},
                                            {{"LIBGL_ALWAYS_SOFTWARE", "1"}}, 60s);
        EXPECT_NE(result.exitCode, 0) << result.output;
        EXPECT_NE(result.output.find("no pictures in " + folder.string()), std::string::npos)
            << result.output;
        EXPECT_FALSE(fs::exists(m_out / "shots" / "splash.png")) << "nothing was played";
    }
    // The stand-in front pictures are a few of the many: played, with a word about the rest.
    const ChildResult partial = run(tour);
    EXPECT_EQ(partial.exitCode, 0) << partial.output;
    EXPECT_NE(partial.output.find("pictures from " + m_pictures.path().string()), std::string::npos)
        << partial.output;
}

TEST_F(HeadlessRunner, NullRendererPlaysTheTourAndSkipsTheShots) {
    const ChildResult result = run(fs::path(SNUG_TOURS_DIR) / "front.tour", {"--null-renderer"});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    // The tour's three shots are splash, home and petchoice. Skipping them is reported but is no
    // error.
    EXPECT_NE(result.output.find("3 skipped"), std::string::npos) << result.output;
    // is_empty throws when the folder is missing, so the runner must have made it even with no
    // shot to write.
    EXPECT_TRUE(fs::is_empty(m_out / "shots"));
}

// The first step is valid, yet its shot must not exist: the whole tour is read before any of it is
// played. Both faulty steps are reported in one go, so reading goes on past the first error.
TEST_F(HeadlessRunner, BadTourIsRefusedWithFileAndLineBeforeAnythingRuns) {
    const fs::path tour = writeTour("bad.tour", "shot first\ntapp 1 2\nwait forever\n");
    const ChildResult result = run(tour);
    EXPECT_EQ(result.exitCode, 2) << result.output;
    EXPECT_NE(result.output.find(tour.string() + ":2: unknown step 'tapp'"), std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find(tour.string() + ":3: 'forever' is not a number"), std::string::npos)
        << result.output;
    EXPECT_FALSE(fs::exists(m_out / "shots" / "first.png"));
}

TEST_F(HeadlessRunner, ShippedToursAreValid) {
    for (const auto& entry : fs::directory_iterator(SNUG_TOURS_DIR)) {
        if (entry.path().extension() != ".tour") {
            continue;
        }
        const ChildResult result =
            runChild({SNUG_HEADLESS_RUNNER, "--check", entry.path().string()}, {}, 30s);
        EXPECT_EQ(result.exitCode, 0) << entry.path() << "\n" << result.output;
    }
}

TEST_F(HeadlessRunner, ShippedToursPlayByNameAndAreListed) {
    const ChildResult list = runChild({SNUG_HEADLESS_RUNNER, "--tours"}, {}, 30s);
    ASSERT_EQ(list.exitCode, 0) << list.output;
    EXPECT_NE(list.output.find("front\n"), std::string::npos) << list.output;
    EXPECT_NE(list.output.find("bath\n"), std::string::npos) << list.output;
    const ChildResult byName = runChild({SNUG_HEADLESS_RUNNER, "--check", "front"}, {}, 30s);
    EXPECT_EQ(byName.exitCode, 0) << byName.output;
    // The count follows the shipped front tour and changes when steps are added to it or taken
    // away.
    EXPECT_NE(byName.output.find("front.tour: 8 steps"), std::string::npos) << byName.output;
    // A name is never a path: nothing outside the tours folder is reached through it.
    for (const char* name : {"nosuchtour", "-front"}) {
        const ChildResult refused = runChild({SNUG_HEADLESS_RUNNER, "--check", name}, {}, 30s);
        EXPECT_NE(refused.exitCode, 0) << name << "\n" << refused.output;
    }
}

// The tour is well formed and reuses only 1000 shot names; its sheer length is what gets it
// refused. The first 10800 shots fit within the limit and the next one goes past it, so this
// number moves if the limit or the cost of a shot changes.
TEST_F(HeadlessRunner, CheckRefusesATourThatWouldWorkTooLong) {
    std::string shots;
    for (int i = 0; i < 100000; ++i) {
        shots += "shot s" + std::to_string(i % 1000) + "\n";
    }
    const fs::path tour = writeTour("shots.tour", shots);
    const ChildResult check = runChild({SNUG_HEADLESS_RUNNER, "--check", tour.string()}, {}, 60s);
    // The output is cut to its first 2000 characters to keep a failure message readable.
    EXPECT_EQ(check.exitCode, 2) << check.output.substr(0, 2000);
    EXPECT_NE(check.output.find(tour.string() + ":10801: the tour's work runs past its limit"),
              std::string::npos)
        << check.output.substr(0, 2000);
    const ChildResult played = run(tour);
    EXPECT_EQ(played.exitCode, 2) << "refused before anything runs";
    EXPECT_FALSE(fs::exists(m_out / "shots" / "s0.png"));
}

// The budget is given in units of 1024 * 1024 bytes, so "1" stands for 1048576. Running out of it
// ends with 1, an error while playing, whereas a budget that is no number ends with 2, like a tour
// refused at the start.
TEST_F(HeadlessRunner, ShotsStopAtTheDiskBudgetWithAnError) {
    std::string text = "frames 2\n";
    for (int i = 0; i < 40; ++i) {
        text += "shot s" + std::to_string(i) + "\n";
    }
    const fs::path tour = writeTour("many.tour", text);
    const ChildResult result = run(tour, {"--disk-budget", "1"});
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(result.output.find("past their disk budget of 1048576 bytes"), std::string::npos)
        << result.output;
    std::uintmax_t total = 0;
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(m_out / "shots")) {
        total += entry.file_size();
        ++kept;
    }
    EXPECT_LE(total, 1048576u);
    EXPECT_GT(kept, 0) << "the shots within the budget are kept";
    // Fewer files than shots proves that the budget really cut the tour short.
    EXPECT_LT(kept, 40);

    // A shot of an earlier name replaces its file: only the growth counts.
    std::string sameName = "frames 2\n";
    for (int i = 0; i < 40; ++i) {
        sameName += "shot s\n";
    }
    const fs::path again = writeTour("again.tour", sameName);
    // Clears the first tour's files, so that the folder starts empty for the run that writes one
    // name forty times.
    fs::remove_all(m_out / "shots");
    const ChildResult same = run(again, {"--disk-budget", "1"});
    EXPECT_EQ(same.exitCode, 0) << same.output;

    const ChildResult refused = run(tour, {"--disk-budget", "lots"});
    EXPECT_EQ(refused.exitCode, 2) << refused.output;
}

} // namespace
} // namespace snug::testing
