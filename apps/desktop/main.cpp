// snugtail: the game in a desktop window.

#include "apps/desktop/desktop_host.hpp"
#include "apps/desktop/desktop_input.hpp"
#include "apps/host_common/asset_check.hpp"
#include "apps/host_common/host_settings.hpp"
#include "apps/host_common/window_state.hpp"
#include "engine/backends/sdl2/window/sdl_gl_window.hpp"
#include "engine/log.hpp"

#include <SDL.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>

namespace {

// Printed to stdout for --help and to stderr after a bad option. The four %s take, in order, the
// default asset folder, the debug key help, the ordinary key help and the window state file's
// name, so a line that holds one cannot move without its argument.
void usage(std::FILE* to) {
    std::fprintf(
        to,
        "usage: snugtail [options]\n"
        "  --assets DIR        pictures and sounds (default: $SNUGTAIL_ASSETS, else %s)\n"
        "  --size WxH          window size (default: 1024x768); the game stretches to any size\n"
        "  --frames N          quit after N frames\n"
        "  --screenshot FILE   with --frames, save the last frame as a PNG\n"
        "  --settings FILE     settings file (default: the user's folder for plomex/snugtail)\n"
        "  --photos DIR        where photos go (default: Snugtail/ in the user's pictures folder)\n"
        "  --gl auto|es|desktop  GL context: ES 2 with a desktop GL fallback (default), or only one\n"
        "  --fullscreen        start fullscreen (F11 or Alt+Enter toggles it; the choice is kept)\n"
        "  --debug-keys        the developer's keys too: %s\n"
        "  --verbose           also print the game's own log lines (warnings and errors always show)\n"
        "  --version           the game's version\n"
        "  --help              this text\n"
        "Mouse: one finger. Escape, Backspace: back. %s\n"
        "The window's size and fullscreen are kept in %s beside the settings.\n"
        "Analytics stays off unless SNUGTAIL_ANALYTICS_ENDPOINT names an endpoint.\n",
        snug::defaultAssetDir().c_str(), snug::kDesktopDebugKeyHelp, snug::kDesktopKeyHelp,
        snug::kWindowStateFileName);
}

// Takes the text only when the number reaches its last character. "120" gives 120, while "12x"
// stops with used at 2 of 3 characters and gives nothing, as do "0" and "-5". stoi throws on text
// that holds no number and on one too large for an int, and the catch turns both into the same
// empty result.
std::optional<int> frameCount(const std::string& text) {
    try {
        std::size_t used = 0;
        const int value = std::stoi(text, &used);
        if (used == text.size() && value > 0) {
            return value;
        }
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// The desktop id: the menu entry's name, the icon's, and the window's WM class (StartupWMClass).
constexpr const char* kAppId = "com.plomex.snugtail";

// The window icon, drawn from the generated art at build time (packaging/make_icons.py).
constexpr int kIconSide = 64;
// The included file supplies the initialisers, so the array is as long as the generated icon and
// not as long as kIconSide asks for.
const std::uint8_t kIconRgba[] = {
#include "snugtail_window_icon.inc"
};
// 64 * 64 pixels of 4 bytes make 16384 bytes. An icon generated at another side stops the build
// here instead of reaching the window with the wrong dimensions.
static_assert(sizeof kIconRgba == kIconSide * kIconSide * 4);

// The folder the settings live in: the --settings file's, else the user's folder for the game.
std::filesystem::path settingsFolder(const std::filesystem::path& settingsFile) {
    // A bare name such as "my.conf" has an empty parent path. It becomes "." because main takes an
    // empty folder to mean that there is nowhere to keep the window's state.
    if (!settingsFile.empty()) {
        return settingsFile.parent_path().empty() ? std::filesystem::path(".") : settingsFile.parent_path();
    }
    // SDL allocates the string, so it is copied into the path before SDL_free releases it.
    if (char* folder = SDL_GetPrefPath("plomex", "snugtail")) {
        std::filesystem::path path = folder;
        SDL_free(folder);
        return path;
    }
    // Without a folder the game still starts, but the window's state is neither loaded nor saved.
    return {};
}

// The headless runner that came with this program: beside it in an install, in the build tree's
// apps/headless/ beside apps/desktop/.
std::filesystem::path headlessRunner() {
    // The result is only printed as a hint. The error_code overload of exists() keeps a failed
    // lookup from throwing, and such a lookup counts as not found.
    const std::filesystem::path folder = snug::programFolder();
    std::error_code error;
    if (std::filesystem::exists(folder / "snugtail_headless", error)) {
        return folder / "snugtail_headless";
    }
    // From a folder build/apps/desktop this gives build/apps/headless/snugtail_headless. When that
    // is missing too, the bare name is left for the shell to find.
    const std::filesystem::path built = folder.parent_path() / "headless" / "snugtail_headless";
    return std::filesystem::exists(built, error) ? built : std::filesystem::path("snugtail_headless");
}

} // namespace

// Exits with 2 for a bad command line, with 1 when the asset folder is refused or the window
// cannot open, and otherwise with the status of the run.
int main(int argc, char** argv) {
    snug::DesktopOptions options;
    std::optional<std::string> assets;
    bool verbose = false;
    bool sizeGiven = false;
    bool fullscreenGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that ends the command line without its value matches none of the branches
        // below and falls to the last else, which is why that message also speaks of a missing
        // value.
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            usage(stdout);
            return 0;
        } else if (arg == "--version") {
            std::printf("snugtail %s\n", snug::gameVersion().c_str());
            return 0;
        } else if (arg == "--assets" && hasValue) {
            assets = argv[++i];
        } else if (arg == "--size" && hasValue) {
            // The ++i consumes the value, so the loop does not read it as an option, and argv[i]
            // in the message below is that value.
            const auto size = snug::parsePixelSize(argv[++i]);
            if (!size) {
                std::fprintf(stderr, "snugtail: --size %s: expected WIDTHxHEIGHT, each %d to %d\n", argv[i],
                             snug::kMinWindowSide, snug::kMaxWindowSide);
                return 2;
            }
            options.windowSize = *size;
            sizeGiven = true;
        } else if (arg == "--frames" && hasValue) {
            const auto frames = frameCount(argv[++i]);
            if (!frames) {
                std::fprintf(stderr, "snugtail: --frames %s: expected a whole number above 0\n", argv[i]);
                return 2;
            }
            options.maxFrames = *frames;
        } else if (arg == "--screenshot" && hasValue) {
            options.screenshot = argv[++i];
        } else if (arg == "--gl" && hasValue) {
            const std::string kind = argv[++i];
            if (kind == "auto") {
                options.gl = snug::DesktopGl::Auto;
            } else if (kind == "es") {
                options.gl = snug::DesktopGl::Es;
            } else if (kind == "desktop") {
                options.gl = snug::DesktopGl::DesktopGl;
            } else {
                std::fprintf(stderr, "snugtail: --gl %s: expected auto, es or desktop\n", kind.c_str());
                return 2;
            }
        } else if (arg == "--fullscreen") {
            options.fullscreen = true;
            fullscreenGiven = true;
        } else if (arg == "--debug-keys") {
            options.debugKeys = true;
        } else if (arg == "--verbose" || arg == "-v") {
            verbose = true;
        } else if (arg == "--settings" && hasValue) {
            options.settingsFile = argv[++i];
        } else if (arg == "--photos" && hasValue) {
            options.photoFolder = argv[++i];
        } else {
            std::fprintf(stderr, "snugtail: %s: unknown option or missing value\n", arg.c_str());
            usage(stderr);
            return 2;
        }
    }
    // The screenshot is of the last frame, so the run must have a set end. frameCount() never
    // gives 0, so a 0 here did not come from --frames.
    if (!options.screenshot.empty() && options.maxFrames == 0) {
        std::fprintf(stderr, "snugtail: --screenshot needs --frames\n");
        return 2;
    }
    options.assetDir = snug::resolveAssetDir(assets);
    if (!snug::reportAssetFolder("snugtail", options.assetDir, stderr)) {
        return 1;
    }
    // The game logs every touch; in a terminal that drowns what matters.
    snug::setLogLevel(verbose ? snug::LogLevel::Ordinary : snug::LogLevel::Warning);

    // How the window was left last time, unless the command line says otherwise.
    const std::filesystem::path folder = settingsFolder(options.settingsFile);
    // An empty folder must stay empty: joined with the file name it would give a relative path,
    // and the state would land in the working directory.
    const std::filesystem::path windowFile = folder.empty() ? folder : folder / snug::kWindowStateFileName;
    if (const auto kept = windowFile.empty() ? std::nullopt : snug::loadWindowState(windowFile)) {
        // Size and fullscreen are overridden separately. With only --size 800x600 given, the kept
        // fullscreen choice still applies.
        if (!sizeGiven) {
            options.windowSize = kept->size;
        }
        // The option can only switch fullscreen on, so a kept false must not undo it.
        if (!fullscreenGiven) {
            options.fullscreen = kept->fullscreen;
        }
    }
    options.appId = kAppId;
    options.iconRgba.assign(std::begin(kIconRgba), std::end(kIconRgba));
    options.iconSide = kIconSide;

    snug::DesktopHost host(options);
    if (!host.start()) {
        std::fprintf(stderr, "snugtail: cannot open the game window: %s\n", host.error().c_str());
        // With neither variable set there is no X11 or Wayland display to open a window on, so the
        // headless runner is suggested. Otherwise the host's own error stands alone.
        if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
            std::fprintf(stderr,
                         "snugtail: there is no display; the headless runner plays without one:\n  %s --out "
                         "shots front\n",
                         headlessRunner().c_str());
        }
        return 1;
    }
    const int status = host.run();
    // Done before the status is looked at, so a run that ended with an error keeps its window
    // state too.
    if (const snug::SdlGlWindow* window = host.window(); window && !windowFile.empty()) {
        snug::WindowState state;
        window->windowedSize(state.size.width, state.size.height);
        state.fullscreen = window->fullscreen();
        // A size below the minimum on either side saves nothing, not even the fullscreen choice,
        // and an earlier file stays as it was. A size above the maximum is cut down to it and
        // saved.
        if (state.size.width >= snug::kMinWindowSide && state.size.height >= snug::kMinWindowSide) {
            state.size.width = std::min(state.size.width, snug::kMaxWindowSide);
            state.size.height = std::min(state.size.height, snug::kMaxWindowSide);
            snug::saveWindowState(windowFile, state);
        }
    }
    if (status != 0) {
        std::fprintf(stderr, "snugtail: %s\n", host.error().c_str());
    }
    return status;
}
