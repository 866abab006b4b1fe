// snugtail_monkey: random play through every scene of the headless game, checking the game's invariants
// after every step; a violation or a crash leaves a replay for snugtail_headless.

#include "tests/reliability/monkey.hpp"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Also the status when a run with --until-scene ends without reaching its scene, so a script tells
// the two cases apart by the output.
constexpr int kExitViolation = 1;
// Covers more than bad options: an episode number beyond the end of the run and a replay for which
// runReplay sets an error end here too.
constexpr int kExitUsage = 2;

// Goes to stdout when help was asked for and to stderr after an unknown option. The text is a
// format string whose single %s takes SNUG_MONKEY_ASSET_DIR, so a literal percent sign added to it
// must be doubled.
void usage(std::FILE* to) {
    std::fprintf(
        to,
        "usage: snugtail_monkey [options]\n"
        "Plays the game at random on the null renderer and recording services, checking after every\n"
        "step that the scene is one of the nine, the game state is in range, no node outlives its\n"
        "scene and no effect id is stopped that was never played.\n"
        "  --seed N              the run's seed (default 1); the same seed plays the same run\n"
        "  --events N            events in all (default 20000)\n"
        "  --episode-events N    events per episode, each a fresh game (default 5000)\n"
        "  --episode E           play only episode E of the seed (to reproduce it)\n"
        "  --assets DIR          pictures and sounds (default: $SNUGTAIL_ASSETS, else %s)\n"
        "  --replay-dir DIR      where replays go (default: the current folder)\n"
        "  --no-replays          write no replays\n"
        "  --keep-replays        keep the replays of clean episodes too\n"
        "  --strict-audio        count stops of never-played placeholder ids as violations\n"
        "  --node-bound N        live nodes a return to the pet choice may add (default 0)\n"
        "  --until-scene NAME    stop once the scene (a class name, e.g. Level4_Cat_DressUp) runs;\n"
        "                        its replay is a tour that gets there\n"
        "  --replay FILE         play a replay with the same checks instead of a random run\n"
        "  --quiet               only the summary\n"
        "Exit status: 0 clean (or --until-scene reached), 1 a violation (or not reached), 2 usage.\n",
        SNUG_MONKEY_ASSET_DIR);
}

// Accepts plain decimal digits only. For an unsigned type from_chars takes no sign and skips no
// spaces, and a number beyond 64 bits comes back as an error.
bool parseCount(const char* text, std::uint64_t& out) {
    const char* end = text + std::strlen(text);
    const auto [ptr, ec] = std::from_chars(text, end, out);
    // The whole text must be used up: "20k" parses as 20 but leaves ptr at the k, so it is
    // refused. By then out already holds 20, so callers must give up on false.
    return ec == std::errc{} && ptr == end && ptr != text;
}

} // namespace

// Options take effect from left to right, so a later one overrides an earlier one. The check that
// needs several options together waits until all are read.
int main(int argc, char** argv) {
    using namespace snug::reliability;
    MonkeyOptions options;
    options.progress = stdout;
    options.replayDir = ".";
    // Read before the arguments so that --assets can override it. A variable that is set but empty
    // counts as not set.
    if (const char* env = std::getenv("SNUGTAIL_ASSETS"); env && *env) {
        options.assetDir = env;
    } else {
        options.assetDir = SNUG_MONKEY_ASSET_DIR;
    }
    // Stays empty for a random run; any other value selects the replay branch below.
    std::string replay;

    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument whatever it looks like, and moves the loop's own index so that
        // the value isn't then read as an option. "--seed --quiet" therefore fails, with --quiet
        // refused as a number.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "snugtail_monkey: %s needs a value\n", arg.c_str());
                return nullptr;
            }
            return argv[++i];
        };
        auto count = [&](std::uint64_t& out) {
            const char* v = value();
            if (!v || !parseCount(v, out)) {
                std::fprintf(stderr, "snugtail_monkey: %s needs a whole number\n", arg.c_str());
                return false;
            }
            return true;
        };
        // Holds the number for options whose field is not a plain 64-bit count, since count needs
        // a std::uint64_t to write to.
        std::uint64_t n = 0;
        if (arg == "--help" || arg == "-h") {
            usage(stdout);
            return 0;
        } else if (arg == "--seed") {
            if (!count(options.seed)) {
                return kExitUsage;
            }
        } else if (arg == "--events") {
            if (!count(options.events)) {
                return kExitUsage;
            }
        } else if (arg == "--episode-events") {
            // Zero is refused here because the range check after the loop multiplies by this value
            // and would then let any episode number through a run that has events.
            if (!count(options.episodeEvents) || options.episodeEvents == 0) {
                return kExitUsage;
            }
        } else if (arg == "--episode") {
            if (!count(n)) {
                return kExitUsage;
            }
            // The field is optional, so episode 0 can be asked for and still differs from no
            // episode being chosen.
            options.onlyEpisode = n;
        } else if (arg == "--node-bound") {
            if (!count(n)) {
                return kExitUsage;
            }
            options.nodeGrowthBound = static_cast<std::size_t>(n);
        } else if (arg == "--assets" || arg == "--replay-dir" || arg == "--until-scene" ||
                   arg == "--replay") {
            const char* v = value();
            if (!v) {
                return kExitUsage;
            }
            if (arg == "--assets") {
                options.assetDir = v;
            } else if (arg == "--replay-dir") {
                options.replayDir = v;
            } else if (arg == "--replay") {
                replay = v;
            } else {
                // The name must equal sceneKindName's text exactly, upper and lower case included.
                for (const SceneKind kind : kAllSceneKinds) {
                    if (std::strcmp(sceneKindName(kind), v) == 0) {
                        options.stopAtScene = kind;
                    }
                }
                if (!options.stopAtScene) {
                    std::fprintf(stderr, "snugtail_monkey: no scene class is called %s\n", v);
                    return kExitUsage;
                }
            }
        } else if (arg == "--no-replays") {
            // An empty folder stands for no replays. A --replay-dir further along the command line
            // turns them on again.
            options.replayDir.clear();
        } else if (arg == "--keep-replays") {
            options.keepReplays = true;
        } else if (arg == "--strict-audio") {
            options.strictAudio = true;

        } else if (arg == "--quiet") {
            // Only the progress stream goes away; the summary is still printed to stdout at the
            // end.
            options.progress = nullptr;
        } else {
            std::fprintf(stderr, "snugtail_monkey: unknown option %s\n", arg.c_str());
            usage(stderr);
            return kExitUsage;
        }
    }

    MonkeyReport report;
    if (!replay.empty()) {
        std::string error;
        // Two kinds of failure come back separately: the error text ends in the usage status,
        // while a violation met during play is in the report and handled below.
        report = runReplay(replay, options, &error);
        if (!error.empty()) {
            std::fprintf(stderr, "snugtail_monkey: %s\n", error.c_str());
            return kExitUsage;
        }
    } else {
        // Episode E starts at event E times the episode length, which must lie inside the run.
        // With 20000 events in episodes of 5000, episode 3 starts at 15000 and is played, while
        // episode 4 would start at 20000 and is refused.
        if (options.onlyEpisode && *options.onlyEpisode * options.episodeEvents >= options.events) {
            std::fprintf(stderr, "snugtail_monkey: the run has no episode %llu\n",
                         static_cast<unsigned long long>(*options.onlyEpisode));
            return kExitUsage;
        }
        report = runMonkey(options);
    }
    printReport(stdout, report);
    if (!report.ok()) {
        // After a replay there is no command to print, as the file that was played already
        // reproduces the violation.
        if (replay.empty()) {
            // Relies on ok() being false only when there is at least one violation.
            const MonkeyViolation& v = report.violations.front();
            std::printf("monkey: reproduce: snugtail_monkey --seed %llu --events %llu --episode-events %llu "
                        "--episode %llu --assets %s\n",
                        static_cast<unsigned long long>(options.seed),
                        static_cast<unsigned long long>(options.events),
                        static_cast<unsigned long long>(options.episodeEvents),
                        static_cast<unsigned long long>(v.episode), options.assetDir.c_str());
        }
        return kExitViolation;
    }
    // Checked after the violations, so a run that has one reports it whether or not the scene was
    // reached.
    if (options.stopAtScene && !report.stopped) {
        return kExitViolation;
    }
    return 0;
}
