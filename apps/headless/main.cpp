// snugtail_headless: plays a tour of the game without a window and writes its screenshots.

#include "apps/headless/headless_host.hpp"
#include "apps/headless/tour.hpp"
#include "apps/headless/tour_player.hpp"
#include "apps/host_common/asset_check.hpp"
#include "apps/host_common/host_settings.hpp"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>

namespace {

// For a run that could not go through: no output folder, a refused asset folder, or a tour that
// stopped with an error.
constexpr int kExitFailed = 1;
// For input that cannot be used: a bad command line, or a tour that cannot be read, is too large
// or does not parse.
constexpr int kExitUsage = 2;
// 1048576 bytes; a tour of exactly this size is still read.
constexpr std::uintmax_t kMaxTourBytes = 1 << 20;
constexpr std::uintmax_t kMegabyte = 1 << 20;
constexpr std::uintmax_t kMaxDiskBudgetMb = std::uintmax_t{1} << 30; // a petabyte: no wrap in bytes

std::filesystem::path tourDir() {
    return snug::tourDirBeside(snug::programFolder());
}

// Accepts plain digits only, because from_chars takes no leading space or sign for an unsigned
// value. "64" gives 64, and "0" is allowed. "64MB" stops at the M, short of the end, and gives
// nothing, as do an empty text and a number too large for the type or above the cap.
std::optional<std::uintmax_t> megabytes(const char* text) {
    std::uintmax_t value = 0;
    const char* end = text + std::strlen(text);
    const auto [ptr, ec] = std::from_chars(text, end, value);
    if (ptr == text || ec != std::errc{} || ptr != end || value > kMaxDiskBudgetMb) {
        return std::nullopt;
    }
    return value;
}

// The initial values are what a command line with only a tour gets. assets stays empty without
// --assets, so that resolveAssetDir() can tell an option not given from one that was. An empty
// tour means that none has been named yet.
struct Options {
    std::optional<std::string> assets;
    std::filesystem::path out = "shots";
    snug::PixelSize size{1024, 768};
    bool nullRenderer = false;
    bool checkOnly = false;
    bool listTours = false;
    std::uintmax_t diskBudget = snug::kTourDefaultDiskBudget;
    std::string tour;
};

// The budget is divided back into megabytes to match the unit the option takes. tourDir() returns
// a temporary whose c_str() stays valid until the fprintf statement ends, so the call must remain
// inside it.
void usage(std::FILE* to) {
    std::fprintf(
        to,
        "usage: snugtail_headless [options] TOUR\n"
        "Plays TOUR (a file of taps, drags, waits and shots in design units) and writes each shot\n"
        "as a PNG. TOUR is a file, or the name of a shipped tour (front, bath, ...: see --tours).\n"
        "  --assets DIR      pictures and sounds (default: $SNUGTAIL_ASSETS, else %s)\n"
        "  --out DIR         where the shots and photos go, created if missing (default: shots)\n"
        "  --size WxH        window size in pixels (default: 1024x768)\n"
        "  --null-renderer   draw nothing: the tour runs, the shots are skipped\n"
        "  --check           only read the tour and report its errors and its work\n"
        "  --disk-budget MB  stop with an error before the shots take more than this (default: %ju)\n"
        "  --tours           list the shipped tours (from %s)\n"
        "  --version         the game's version\n"
        "  --help            this text\n",
        snug::defaultAssetDir().c_str(), snug::kTourDefaultDiskBudget / kMegabyte, tourDir().c_str());
}

// Fills `options` from the command line; returns false after printing why it cannot.
bool parseArguments(int argc, char** argv, Options& options, bool& helpOnly, bool& versionOnly) {
    // --help, --version and --tours return at once and leave the rest of the line unread. "--help
    // --bogus" therefore succeeds, while "--bogus --help" fails at its first word.
    helpOnly = false;
    versionOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Steps i past the value through the reference capture, so the loop does not meet it again
        // as an argument. Null means that the complaint is already printed and the caller only has
        // to return false.
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "snugtail_headless: %s needs a value\n", name);
                return nullptr;
            }
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            helpOnly = true;
            return true;
        } else if (arg == "--version") {
            versionOnly = true;
            return true;
        } else if (arg == "--assets") {
            const char* v = value("--assets");
            if (!v) {
                return false;
            }
            options.assets = v;
        } else if (arg == "--out") {
            const char* v = value("--out");
            if (!v) {
                return false;
            }
            options.out = v;
        } else if (arg == "--size") {
            const char* v = value("--size");
            if (!v) {
                return false;
            }
            const auto size = snug::parsePixelSize(v);
            if (!size) {
                std::fprintf(stderr, "snugtail_headless: --size %s: expected WIDTHxHEIGHT, each %d to %d\n",
                             v, snug::kMinWindowSide, snug::kMaxWindowSide);
                return false;
            }
            options.size = *size;
        } else if (arg == "--null-renderer") {
            options.nullRenderer = true;
        } else if (arg == "--check") {
            options.checkOnly = true;
        } else if (arg == "--tours") {
            options.listTours = true;
            return true;
        } else if (arg == "--disk-budget") {
            const char* v = value("--disk-budget");
            if (!v) {
                return false;
            }
            const auto mb = megabytes(v);
            if (!mb) {
                std::fprintf(stderr, "snugtail_headless: --disk-budget %s: expected megabytes, 0 to %ju\n", v,
                             kMaxDiskBudgetMb);
                return false;
            }
            // Cannot wrap: megabytes() allows at most 2^30, and times 2^20 that is 2^50 bytes.
            options.diskBudget = *mb * kMegabyte;
        } else if (!arg.empty() && arg[0] == '-') {
            std::fprintf(stderr, "snugtail_headless: unknown option %s\n", arg.c_str());
            return false;
        } else if (options.tour.empty()) {
            options.tour = arg;
        } else {
            std::fprintf(stderr, "snugtail_headless: one tour at a time (%s and %s)\n", options.tour.c_str(),
                         arg.c_str());
            return false;
        }
    }
    // --check needs a tour as well; only the listing does without one.
    if (options.tour.empty() && !options.listTours) {
        std::fprintf(stderr, "snugtail_headless: no tour given\n");
        return false;
    }
    return true;
}

// Returns the whole file, or nothing after printing the reason. The size is asked for first, so an
// oversized file is turned away without being read into memory.
std::optional<std::string> readTour(const std::string& path) {
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(path, error);
    if (error) {
        std::fprintf(stderr, "snugtail_headless: cannot read %s: %s\n", path.c_str(),
                     error.message().c_str());
        return std::nullopt;
    }
    if (bytes > kMaxTourBytes) {
        std::fprintf(stderr, "snugtail_headless: %s is larger than a tour can be (%ju bytes)\n", path.c_str(),
                     kMaxTourBytes);
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as the
    // declaration of a function.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Catches a file that has a size but could not be opened: the failed open sets failbit without
    // eofbit.
    if (!in && !in.eof()) {
        std::fprintf(stderr, "snugtail_headless: cannot read %s\n", path.c_str());
        return std::nullopt;
    }
    return text;
}

} // namespace

// The tour is read and parsed before any folder is made or graphics opened, so a mistake in it
// leaves nothing behind.
int main(int argc, char** argv) {
    Options options;
    bool helpOnly = false;
    bool versionOnly = false;
    if (!parseArguments(argc, argv, options, helpOnly, versionOnly)) {
        usage(stderr);
        return kExitUsage;
    }
    if (helpOnly) {
        usage(stdout);
        return 0;
    }
    if (versionOnly) {
        std::printf("snugtail_headless %s\n", snug::gameVersion().c_str());
        return 0;
    }
    // Comes before the path lookup, because a listing may have no tour to look up.
    if (options.listTours) {
        for (const std::string& name : snug::tourNames(tourDir())) {
            std::printf("%s\n", name.c_str());
        }
        return 0;
    }

    // From here on the tour holds the resolved path, so the messages below name the file that was
    // really read.
    options.tour = snug::tourPath(options.tour, tourDir()).string();
    const std::optional<std::string> text = readTour(options.tour);
    if (!text) {
        return kExitUsage;
    }
    const snug::TourParse tour = snug::parseTour(*text);
    // Prints each error found, not just the first, as path:line: message, so one pass can correct
    // them all.
    for (const snug::TourError& error : tour.errors) {
        std::fprintf(stderr, "%s:%d: %s\n", options.tour.c_str(), error.line, error.message.c_str());
    }
    if (!tour.ok()) {
        return kExitUsage;
    }
    // Ends before the output folder is created, so a check writes nothing to the disk.
    if (options.checkOnly) {
        long long work = 0;
        for (const snug::TourStep& step : tour.steps) {
            work += snug::tourStepWork(step);
        }
        std::printf("%s: %zu steps, %lld of %lld frames' worth of work, no errors\n", options.tour.c_str(),
                    tour.steps.size(), work, snug::kTourMaxWork);
        return 0;
    }

    std::error_code error;
    // A folder that already exists is not an error here, so repeated runs can share one.
    std::filesystem::create_directories(options.out, error);
    if (error) {
        std::fprintf(stderr, "snugtail_headless: cannot create %s: %s\n", options.out.c_str(),
                     error.message().c_str());
        return kExitFailed;
    }

    const std::string assets = snug::resolveAssetDir(options.assets);
    if (!snug::reportAssetFolder("snugtail_headless", assets, stderr)) {
        return kExitFailed;
    }
    // options.out is also passed as the photo folder, so photos taken in the tour land beside the
    // shots.
    snug::HeadlessHost host(options.size.width, options.size.height, assets,
                            options.nullRenderer ? snug::HeadlessGraphics::Null : snug::HeadlessGraphics::Egl,
                            options.out);
    // Only a warning, and the run goes on. With --null-renderer EGL was never tried, so the reason
    // is empty and nothing is printed.
    if (!host.fallbackReason().empty()) {
        std::fprintf(
            stderr,
            "snugtail_headless: %s\n"
            "snugtail_headless: falling back to the null renderer: the tour runs, the shots are skipped\n",
            host.fallbackReason().c_str());
    }

    const snug::TourOutcome outcome =
        snug::playTour(host, tour.steps, options.out, stdout, options.diskBudget);
    // Listed before the outcome is checked, so a tour that stops midway still names the shots it
    // reports.
    for (const auto& shot : outcome.shots) {
        std::printf("shot: %s\n", shot.c_str());
    }
    if (!outcome.ok) {
        std::fprintf(stderr, "%s: %s\n", options.tour.c_str(), outcome.error.c_str());
        return kExitFailed;
    }
    // Skipped shots appear in the count but do not change the exit status once the outcome is ok.
    std::printf("tour done: %zu steps, %zu shots written to %s, %d skipped\n", tour.steps.size(),
                outcome.shots.size(), options.out.c_str(), outcome.skippedShots);
    return 0;
}
