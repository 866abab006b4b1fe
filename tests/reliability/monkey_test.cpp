// The monkey over every scene: no violation in 20,000 events, every scene reached, the same seed the same
// run, a replay that reproduces what the run saw, and checks that do catch what they are for.

#include "engine/director.hpp"
#include "engine/layer.hpp"
#include "engine/menu.hpp"
#include "engine/node.hpp"
#include "engine/services/audio_player.hpp"
#include "game/common/game_state.hpp"
#include "tests/reliability/game_host.hpp"
#include "tests/reliability/monkey.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <vector>

namespace {

using namespace snug::reliability;
namespace fs = std::filesystem;

// Must be called from inside a running test, whose names keep the folder apart from those of other
// tests. The folder is emptied first, so no replay of an earlier run can be read by mistake.
fs::path testDir(const std::string& name) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string leaf = std::string("monkey_") + info->test_suite_name() + "_" + info->name() + "_" + name;
    // Parameterized tests have slashes in their names, such as FourSeeds/MonkeySeed, which would
    // otherwise become nested folders.
    for (char& c : leaf) {
        c = c == '/' ? '_' : c;
    }
    // Under the build folder, not /tmp: two checkouts may run the suite at once.
    const fs::path dir = fs::current_path() / "scratch" / leaf;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// One episode takes all the events, so its replay is that of episode 0. nodeGrowthBound stays 0,
// so a single extra live node counts as growth.
MonkeyOptions options(std::uint64_t seed, std::uint64_t events, const fs::path& replays) {
    MonkeyOptions o;
    o.seed = seed;
    o.events = events;
    o.episodeEvents = events;
    o.assetDir = SNUG_TEST_ASSET_DIR;
    o.replayDir = replays;
    return o;
}

std::string describe(const MonkeyReport& report) {
    std::string out;
    for (const auto& v : report.violations) {
        out += "seed " + std::to_string(report.seed) + " episode " + std::to_string(v.episode) + " step " +
               std::to_string(v.step) + " in " + v.scene + ": " + v.message + " (replay " +
               v.replay.string() + ")\n";
    }
    for (const SceneKind kind : report.unvisited()) {
        out += std::string("never reached: ") + sceneKindName(kind) + "\n";
    }
    return out;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The steps of a replay, without the header that names its own path.
std::string steps(const std::string& replay) {
    std::size_t at = 0;
    // Only the comment lines at the top are skipped; those further down stay and are compared too.
    while (replay.compare(at, 2, "# ") == 0) {
        at = replay.find('\n', at) + 1;
    }
    return replay.substr(at);
}

// --- the run the suite makes ------------------------------------------------------------------------

class MonkeySeed : public ::testing::TestWithParam<std::uint64_t> {};

// A violation ends the run early, so the event count and the unvisited scenes may then fail as
// well: read the first failure before the others.
TEST_P(MonkeySeed, PlaysFiveThousandEventsThroughEverySceneWithoutAViolation) {
    const MonkeyReport report = runMonkey(options(GetParam(), 5000, testDir("replays")));
    printReport(stdout, report);
    EXPECT_TRUE(report.ok()) << describe(report);
    EXPECT_EQ(report.events, 5000u);
    EXPECT_TRUE(report.unvisited().empty()) << describe(report);
    EXPECT_GE(report.petChoiceReturns, 10u) << "the walk hardly ever came back to the pet choice";
}

// Four seeds of 5,000 events: 20,000 in all, a process each.
INSTANTIATE_TEST_SUITE_P(FourSeeds, MonkeySeed, ::testing::Values(1u, 2u, 3u, 4u));

// --- reproducibility ---------------------------------------------------------------------------------

TEST(MonkeyRun, TheSameSeedPlaysTheSameRunAndAnotherSeedAnother) {
    auto run = [](std::uint64_t seed, const fs::path& dir) {
        MonkeyOptions o = options(seed, 1500, dir);
        o.keepReplays = true;
        const MonkeyReport report = runMonkey(o);
        EXPECT_TRUE(report.ok()) << describe(report);
        return std::make_pair(report, steps(readFile(dir / replayFileName(seed, 0))));
    };
    const auto [first, firstReplay] = run(9, testDir("a"));
    const auto [second, secondReplay] = run(9, testDir("b"));
    const auto [other, otherReplay] = run(10, testDir("c"));

    // readFile gives an empty string for a file it cannot open, so without this check two missing
    // replays would compare as equal.
    ASSERT_GT(firstReplay.size(), 1000u);
    EXPECT_EQ(firstReplay, secondReplay);
    EXPECT_EQ(first.frames, second.frames);
    EXPECT_EQ(first.visits, second.visits);
    EXPECT_EQ(first.placeholderStops, second.placeholderStops);
    EXPECT_EQ(first.effectsPlayed, second.effectsPlayed);
    EXPECT_NE(firstReplay, otherReplay);
}

TEST(MonkeyRun, EpisodesOfOneSeedDifferAndOneEpisodePlaysAlone) {
    const fs::path dir = testDir("replays");
    MonkeyOptions o = options(5, 1200, dir);
    o.episodeEvents = 600;
    o.keepReplays = true;
    const MonkeyReport all = runMonkey(o);
    ASSERT_TRUE(all.ok()) << describe(all);
    EXPECT_EQ(all.episodes, 2u);
    const std::string episode1 = steps(readFile(dir / replayFileName(5, 1)));
    EXPECT_NE(steps(readFile(dir / replayFileName(5, 0))), episode1);

    // 1200 events in episodes of 600 make episodes 0 and 1. Number 1 played alone must give the
    // same steps, so nothing of episode 0 may leak into it. The new folder keeps the first run's
    // replay from being read instead.
    o.onlyEpisode = 1;
    o.replayDir = testDir("alone");
    const MonkeyReport alone = runMonkey(o);
    EXPECT_EQ(alone.episodes, 1u);
    EXPECT_EQ(steps(readFile(o.replayDir / replayFileName(5, 1))), episode1);
}

TEST(MonkeyRun, AReplayLeadsToTheSameSceneWithTheSameSounds) {
    MonkeyOptions o = options(3, 5000, testDir("replays"));
    o.stopAtScene = SceneKind::CatDressUp;
    const MonkeyReport run = runMonkey(o);
    ASSERT_TRUE(run.stopped.has_value()) << "the cat's dress-up was never reached";
    ASSERT_FALSE(run.stopped->replay.empty());

    // The headless runner's own parser takes it.
    const snug::TourParse tour = snug::parseTour(readFile(run.stopped->replay));
    // What follows << is evaluated only on failure, so errors.front() is not reached with an empty
    // list.
    EXPECT_TRUE(tour.ok()) << tour.errors.front().line << ": " << tour.errors.front().message;

    std::string error;
    // o still carries stopAtScene, so the replay too stops at the cat's dress-up and its counts
    // can be compared with the run's.
    const MonkeyReport again = runReplay(run.stopped->replay, o, &error);
    ASSERT_EQ(error, "");
    ASSERT_TRUE(again.stopped.has_value());
    EXPECT_EQ(again.visits, run.visits);
    EXPECT_EQ(again.effectsPlayed, run.effectsPlayed);
    EXPECT_EQ(again.placeholderStops, run.placeholderStops);
}

// --- the checks catch what they are for --------------------------------------------------------------

struct PlantedFault {
    // Also becomes the test's name, so it must be unique and made of letters and digits.
    const char* name;
    // Makes the extra check that plants the fault; it returns no violation of its own.
    std::function<std::function<std::string(GameHost&)>()> plant;
    const char* expected; // part of the violation's text
};

// GoogleTest finds this by the argument's type; without it the parameter would be printed as raw
// bytes.
void PrintTo(const PlantedFault& f, std::ostream* os) {
    *os << f.name;
}

bool runningIs(GameHost& host, SceneKind kind) {
    return sceneKindOf(host.director().runningScene()) == kind;
}

const PlantedFault kPlantedFaults[] = {
    {"ANodeKeptOnEveryVisitToThePetChoice",
     [] {
         // Shared, because a std::function can be copied and all copies must add to the same list.
         // Each check while the pet choice runs adds one unattached node, 100 at most, so the
         // count of live nodes keeps growing from visit to visit.
         auto kept = std::make_shared<std::vector<std::shared_ptr<snug::Node>>>();
         return [kept](GameHost& host) {
             if (runningIs(host, SceneKind::PetChoice) && kept->size() < 100) {
                 kept->push_back(snug::Node::create());
             }
             return std::string();
         };
     },
     "more than on the first"},
    {"AHomeSceneHeldPastItsReplacement",
     [] {
         // Takes hold of the first Home scene seen and keeps it as long as the check lives, so the
         // scene outlasts its replacement.
         auto held = std::make_shared<std::shared_ptr<snug::Node>>();
         return [held](GameHost& host) {
             if (runningIs(host, SceneKind::Home) && !*held) {
                 *held = host.director().runningScene()->shared_from_this();
             }
             return std::string();
         };
     },
     "the replaced HelloWorld scene is still alive"},
    {"AStopOfAnIdNeverPlayed",
     [] {
         // 4242 lies outside the placeholder ids 1000 to 1010, so this is a violation even with
         // strictAudio off.
         return [](GameHost& host) {
             if (runningIs(host, SceneKind::PetChoice)) {
                 host.director().audio().stopEffect(snug::EffectId{4242});
             }
             return std::string();
         };
     },
     "stopEffect(4242)"},
    {"AButtonLeftPressed",
     [] {
         return [](GameHost& host) {
             if (runningIs(host, SceneKind::PetChoice)) {
                 // The pet choice's menu is a child of its layer; its first item is the home button.
                 for (const auto& child : host.director().runningScene()->children().front()->children()) {
                     if (auto* menu = dynamic_cast<snug::Menu*>(child.get());
                         menu && !menu->children().empty()) {
                         // Called directly, with no touch behind it, so no release follows to undo
                         // it. The cast relies on the menu's children being menu items.
                         static_cast<snug::MenuItem*>(menu->children().front().get())->selected();
                     }
                 }
             }
             return std::string();
         };
     },
     "stays pressed with no finger on the screen"},
    {"AToyThatNoPanelOffers",
     [] {
         return [](GameHost& host) {
             if (runningIs(host, SceneKind::CatDressUp)) {
                 // A global of the game, written again after each step in this scene. The expected
                 // text repeats the number, so change both together.
                 cat_dressup_toy = 3;
             }
             return std::string();
         };
     },
     "cat_dressup_toy = 3"},
    {"AKeptHairColourBeyondTheDyes",
     [] {
         return [](GameHost& host) {
             if (runningIs(host, SceneKind::DogDressUp)) {
                 Dog_Level_Maintain = 1;
                 Dog_Character_HairColor[17] = 19;
             }
             return std::string();
         };
     },
     "kept colour[17] = 19"},
};

// The instantiated tests run as Planted/MonkeyChecks, so the plain TEST further down with the same
// suite name does not clash with this fixture.
class MonkeyChecks : public ::testing::TestWithParam<PlantedFault> {};

// Plays with the fault planted until the first violation, then plays that run's replay with the
// fault planted anew; both must report it and see the same scenes.
TEST_P(MonkeyChecks, CatchAPlantedFaultAndItsReplayShowsItAgain) {
    const PlantedFault& fault = GetParam();
    MonkeyOptions o = options(2, 5000, testDir("replays"));
    o.extraCheck = fault.plant();
    const MonkeyReport run = runMonkey(o);
    ASSERT_EQ(run.violations.size(), 1u) << "the planted fault went unseen";
    const MonkeyViolation& v = run.violations.front();
    EXPECT_NE(v.message.find(fault.expected), std::string::npos) << v.message;
    ASSERT_FALSE(v.replay.empty());
    const std::string replay = readFile(v.replay);
    EXPECT_NE(replay.find("# violation after step " + std::to_string(v.step)), std::string::npos);
    EXPECT_TRUE(snug::parseTour(replay).ok());

    // Some faults are written into the game's globals; the replay must not start with them already
    // there.
    resetGameState();
    MonkeyOptions again = o;
    // A new check with its own state. The old one may already hold its Home scene or its 100
    // nodes, and would then plant nothing during the replay.
    again.extraCheck = fault.plant();
    const MonkeyReport replayed = runReplay(v.replay, again);
    ASSERT_EQ(replayed.violations.size(), 1u) << "the replay did not show the fault again";
    EXPECT_NE(replayed.violations.front().message.find(fault.expected), std::string::npos);
    EXPECT_EQ(replayed.visits, run.visits);
}

INSTANTIATE_TEST_SUITE_P(Planted, MonkeyChecks, ::testing::ValuesIn(kPlantedFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MonkeyChecks, PlaceholderStopsAreCountedAndFailOnlyWhenStrict) {
    MonkeyOptions o = options(1, 3000, testDir("replays"));
    const MonkeyReport lenient = runMonkey(o);
    EXPECT_TRUE(lenient.ok()) << describe(lenient);
    std::size_t stops = 0;
    for (const std::size_t n : lenient.placeholderStops) {
        stops += n;
    }
    // Without any such stop the strict run below would have nothing to fail on.
    EXPECT_GT(stops, 0u);
    for (const unsigned id : lenient.placeholderIds) {
        EXPECT_GE(id, 1000u);
        EXPECT_LE(id, 1010u);
    }
    // Seed and events stay the same, so the strict run meets the same stops and fails at the
    // first.
    o.strictAudio = true;
    const MonkeyReport strict = runMonkey(o);
    ASSERT_FALSE(strict.ok());
    EXPECT_NE(strict.violations.front().message.find("no effect was ever played with that id"),
              std::string::npos);
}

// A crash leaves a replay that ends where the run died and still reads as a tour: a finger held down
// when the run died is released at the end.
TEST(MonkeyCrashDeathTest, ACrashLeavesAReplayTheRunnerCanRead) {
    // Runs the dying code in a re-executed test program, which goes through this test from its
    // start. It arrives at the same folder name, so the parent finds the replay it wrote.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const fs::path dir = testDir("replays");
    MonkeyOptions o = options(4, 5000, dir);
    o.extraCheck = [](GameHost& host) {
        // Dies only with the finger held, and after more than 300 frames so that there is some
        // play to read back. If this never came true, runMonkey would return and EXPECT_DEATH
        // would fail.
        if (host.fingerDown() && host.director().frameCount() > 300) {
            std::abort();
        }
        return std::string();
    };
    EXPECT_DEATH(static_cast<void>(runMonkey(o)), "");
    const std::string replay = readFile(dir / replayFileName(4, 0));
    ASSERT_FALSE(replay.empty());
    // The run died with the finger still down, so this release is one added to the replay, with
    // the note right after it.
    EXPECT_NE(replay.find("release\n# the run died in the step above\n"), std::string::npos);
    const snug::TourParse tour = snug::parseTour(replay);
    EXPECT_TRUE(tour.ok()) << tour.errors.front().message;
}

} // namespace
