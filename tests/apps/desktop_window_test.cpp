// The desktop window under Xvfb: the real executable opens its window, draws the splash and reads
// the frame back with glReadPixels before the swap.

#include "tests/apps/child_process.hpp"
#include "tests/apps/front_pictures.hpp"
#include "tests/game/analytics_http/hit_server.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace snug::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct WindowCase {
    const char* size;
    const char* gl; // the --gl choice: OpenGL ES, desktop GL or either
};

void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.size << " " << c.gl;
}

class DesktopWindow : public ::testing::TestWithParam<WindowCase> {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("snug_desktop_" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_display = m_xvfb.startXvfb(10s);
        if (m_display < 0) {
            GTEST_FAIL() << m_xvfb.error();
        }
    }
    void TearDown() override {
        m_xvfb.stop();
        fs::remove_all(m_dir);
    }

    ChildResult play(const WindowCase& window, int frames) {
        // Built with append: GCC 12 at -O3 warns (-Wrestrict) about `":" + std::to_string(...)`.
        const std::string display = std::string(":").append(std::to_string(m_display));
        return runChild({SNUG_DESKTOP_GAME, "--assets", m_pictures.path().string(), "--size", window.size,
                         "--gl", window.gl, "--frames", std::to_string(frames), "--screenshot",
                         (m_dir / "window.png").string(), "--settings", (m_dir / "settings.txt").string()},
                        {{"DISPLAY", display},
                         {"WAYLAND_DISPLAY", ""},
                         {"SDL_VIDEODRIVER", ""},
                         {"XDG_DATA_HOME", m_dir.string()},
                         {"SDL_AUDIODRIVER", "dummy"},
                         kNoLeakCheckUnderX,
                         {"LIBGL_ALWAYS_SOFTWARE", "1"}},
                        60s);
    }

    BackgroundChild m_xvfb;
    int m_display = -1;
    FrontPictureFolder m_pictures;
    fs::path m_dir;
};

TEST_P(DesktopWindow, OpensDrawsTheSplashStretchedAndReadsItBack) {
    const ChildResult result = play(GetParam(), 5);
    ASSERT_FALSE(result.timedOut) << result.output;
    ASSERT_EQ(result.exitCode, 0) << result.output;

    const std::optional<Screenshot> shot = Screenshot::load(m_dir / "window.png");
    ASSERT_TRUE(shot) << result.output;
    EXPECT_EQ(std::to_string(shot->width()) + "x" + std::to_string(shot->height()), GetParam().size);
    EXPECT_TRUE(colorNear(shot->atDesign(538, 203), kPlay.color)) << "play button";
    EXPECT_TRUE(colorNear(shot->atDesign(100, 700), kSplashBackground.color)) << "splash background";
    EXPECT_TRUE(colorNear(shot->atDesign(1000, 20), kSplashBackground.color)) << "splash background";
}

INSTANTIATE_TEST_SUITE_P(Windows, DesktopWindow,
                         ::testing::Values(WindowCase{"1024x768", "auto"}, WindowCase{"500x700", "es"},
                                           WindowCase{"640x480", "desktop"}),
                         [](const auto& info) {
                             std::string name = std::string(info.param.size) + "_" + info.param.gl;
                             return name;
                         });

// A child's way to the dog's dress-up corner and its camera, in design units: play, start, the dog,
// the bath's dress-up button, a hat, the camera.
const Vec2 kToThePhoto[] = {{538, 203}, {772, 204}, {750, 395}, {967, 724}, {955, 445}, {280, 714}};
// A small window draws fast even on a busy machine, so each scene is up well before the next click.
constexpr int kPhotoWindowWidth = 512;
constexpr int kPhotoWindowHeight = 384;

// The desktop with the real art while a second thread clicks, two seconds apart, as a child would.
class DesktopClicks : public DesktopWindow {
protected:
    // Plays `frames` frames with `arguments` while a thread clicks through `clicks` (design units) in a
    // kPhotoWindowWidth x kPhotoWindowHeight window. Returns how the game ended.
    ChildResult playClicking(std::span<const Vec2> clicks, int frames,
                             const std::vector<std::string>& arguments,
                             const std::map<std::string, std::string>& environment = {}) {
        const fs::path xdotool = findProgram("xdotool");
        if (xdotool.empty()) {
            ADD_FAILURE() << "xdotool is missing (scripts/install-deps.sh installs it)";
            return {};
        }
        const std::string display = std::string(":").append(std::to_string(m_display));
        std::thread finger([&] {
            // The window shows before the game takes input: find it, point into it, give it a moment.
            runChild({xdotool.string(), "search", "--sync", "--name", "^Snugtail$", "mousemove", "--window",
                      "%1", "10", "10"},
                     {{"DISPLAY", display}}, 20s);
            std::this_thread::sleep_for(2s);
            for (const Vec2& at : clicks) {
                const int x = static_cast<int>(at.x * kPhotoWindowWidth / 1024);
                const int y = static_cast<int>((768 - at.y) * kPhotoWindowHeight / 768);
                runChild({xdotool.string(), "search", "--sync", "--name", "^Snugtail$", "mousemove",
                          "--window", "%1", std::to_string(x), std::to_string(y), "click", "1"},
                         {{"DISPLAY", display}}, 20s);
                std::this_thread::sleep_for(2s);
            }
        });
        std::vector<std::string> argv = {SNUG_DESKTOP_GAME,
                                         "--size",
                                         std::to_string(kPhotoWindowWidth) + "x" +
                                             std::to_string(kPhotoWindowHeight),
                                         "--frames",
                                         std::to_string(frames),
                                         "--settings",
                                         (m_dir / "settings.txt").string()};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::map<std::string, std::string> env = {
            {"DISPLAY", display},          {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""},
            {"SDL_AUDIODRIVER", "dummy"},  kNoLeakCheckUnderX,      {"SNUGTAIL_ASSETS", ""},
            {"LIBGL_ALWAYS_SOFTWARE", "1"}};
        for (const auto& [name, value] : environment) {
            env[name] = value; // the case's own outrank the usual ones
        }
        ChildResult result = runChild(argv, env, 120s);
        finger.join();
        return result;
    }
};

class DesktopPhotos : public DesktopClicks {
protected:
    // At 60 frames a second the game outlasts the clicks by several seconds, more when slowed down.
    ChildResult playToThePhoto(const fs::path& photos) {
        return playClicking(kToThePhoto, 1200, {"--photos", photos.string()});
    }
};

// A folder that cannot be made is survived too: the album's own tests try every kind.
TEST_F(DesktopPhotos, TheCameraSavesAFramedPhotoInThePhotoFolder) {
    const fs::path album = m_dir / "Pictures" / "Snugtail";
    const ChildResult result = playToThePhoto(album);
    ASSERT_FALSE(result.timedOut) << result.output;
    EXPECT_EQ(result.exitCode, 0) << result.output;
    std::vector<fs::path> photos;
    if (fs::is_directory(album)) {
        for (const auto& entry : fs::directory_iterator(album)) {
            photos.push_back(entry.path());
        }
    }
    ASSERT_EQ(photos.size(), 1u) << result.output;
    EXPECT_EQ(photos[0].filename().string().rfind("snugtail-", 0), 0u) << photos[0];
    const std::optional<Screenshot> photo = Screenshot::load(photos[0]);
    ASSERT_TRUE(photo);
    // The photo is drawn at design resolution, a portrait round the stage, whatever the window.
    EXPECT_EQ(photo->width(), 672);
    EXPECT_EQ(photo->height(), 768);
    // Framed: a white mat at the sides and a deeper one at the bottom.
    const Color4B white{255, 255, 255, 255};
    EXPECT_TRUE(colorNear(photo->atDesign(10, 384), white));
    EXPECT_TRUE(colorNear(photo->atDesign(1014, 384), white));
    EXPECT_TRUE(colorNear(photo->atDesign(512, 30), white));
}

// Sound and HTTP come in a module the game loads after its first frame: the home screen still posts
// its hit, and the bath still plays its music (SDL's disk driver keeps what the device was given).
class DesktopSoundAndHttp : public DesktopClicks {};

TEST_F(DesktopSoundAndHttp, TheHomeScreenPostsItsHitAndTheBathPlaysItsMusic) {
    test::HitServer server(200, "");
    const fs::path heard = m_dir / "heard.raw";
    const Vec2 toTheBath[] = {kToThePhoto[0], kToThePhoto[1], kToThePhoto[2]};
    const ChildResult result = playClicking(toTheBath, 720, {"--verbose"},
                                            {{"SNUGTAIL_ANALYTICS_ENDPOINT", server.endpoint()},
                                             {"SDL_AUDIODRIVER", "disk"},
                                             {"SDL_DISKAUDIOFILE", heard.string()}});
    const std::optional<std::string> hit = server.waitForRequest(1s);
    server.release();
    ASSERT_FALSE(result.timedOut) << result.output;
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output.find("cannot load"), std::string::npos) << result.output;
    ASSERT_TRUE(hit) << "no screen hit reached the server\n" << result.output;
    EXPECT_NE(hit->find("Helloworld"), std::string::npos) << *hit;

    // The device opened on the disk driver, after the splash showed, and was given more than silence.
    EXPECT_NE(result.output.find("audio: SDL driver disk"), std::string::npos) << result.output;
    std::ifstream in(heard, std::ios::binary);
    std::vector<float> samples;
    float sample = 0;
    while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) {
        samples.push_back(sample);
    }
    ASSERT_GT(samples.size(), 44100u) << "a second of sound at least";
    const auto loud =
        std::count_if(samples.begin(), samples.end(), [](float s) { return std::abs(s) > 0.01f; });
    EXPECT_GT(loud, 4410) << "the bath's music is heard";
}

TEST(DesktopStart, SaysItsVersionAndRefusesAFolderWithoutPictures) {
    const ChildResult version = runChild({SNUG_DESKTOP_GAME, "--version"}, {}, 30s);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output, std::string("snugtail ") + SNUG_PROJECT_VERSION + "\n");

    const fs::path empty = fs::temp_directory_path() / ("snug_no_pictures_" + std::to_string(::getpid()));
    fs::create_directories(empty);
    const ChildResult refused = runChild({SNUG_DESKTOP_GAME, "--assets", empty.string(), "--frames", "1"},
                                         {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}}, 30s);
    fs::remove_all(empty);
    EXPECT_EQ(refused.exitCode, 1) << refused.output;
    EXPECT_NE(refused.output.find("no pictures in " + empty.string()), std::string::npos) << refused.output;
}

TEST(DesktopWithoutDisplay, SaysSoAndPointsToTheHeadlessRunner) {
    const ChildResult result =
        runChild({SNUG_DESKTOP_GAME, "--frames", "1"},
                 {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}}, 30s);
    ASSERT_FALSE(result.timedOut) << result.output;
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(result.output.find("no display"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("headless/snugtail_headless --out shots"), std::string::npos)
        << result.output;
}

} // namespace
} // namespace snug::testing
