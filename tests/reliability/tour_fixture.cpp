/*
 * Loads the every-scene tour, plays it on a host, and gathers scene visits and faults into one
 * result. An observer on the host counts the scenes while the steps run, and the checks after each
 * step add faults tagged with its line. Faults are returned rather than reported to the test
 * framework, so the caller must check them.
 */
#include "tests/reliability/tour_fixture.hpp"

#include "engine/director.hpp"
#include "tests/reliability/game_invariants.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace snug::reliability {

std::vector<TourStep> everySceneTour() {
    const std::filesystem::path path = std::filesystem::path(SNUG_RELIABILITY_TOURS) / "every_scene.tour";
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const TourParse tour = parseTour(text);
    // This check does not stop the function: an unreadable file reads as empty text, fails here,
    // and the parsed steps are still returned.
    EXPECT_FALSE(text.empty()) << "cannot read " << path;
    for (const TourError& e : tour.errors) {
        ADD_FAILURE() << path.string() << ":" << e.line << ": " << e.message;
    }
    return tour.steps;
}

std::string TourResult::unvisited() const {
    std::string out;
    for (const SceneKind kind : kAllSceneKinds) {
        if (visits[indexOf(kind)] == 0) {
            out.append(out.empty() ? "" : ", ").append(sceneKindName(kind));
        }
    }
    return out;
}

TourResult playTour(GameHost& host, const std::vector<TourStep>& steps) {
    TourResult result;
    const Scene* last = nullptr;
    auto observe = [&] {
        const Scene* running = host.director().runningScene();
        // Counts changes of scene, not frames: A, A, B, A gives A two visits and B one.
        if (running != last) {
            last = running;
            if (const auto kind = sceneKindOf(running)) {
                ++result.visits[indexOf(*kind)];
            }
        }
    };
    host.setFrameObserver(observe);
    // Counts the scene that is already running before the first step.
    observe();
    for (const TourStep& step : steps) {
        const std::string where = "line " + std::to_string(step.line) + " (" + describeTourStep(step) + "): ";
        std::string error;
        if (!host.play(step, &error)) {
            result.faults.push_back(where + error);
            // Later steps build on this one, so the tour stops here. Game state faults below are
            // collected without stopping it.
            break;
        }
        if (!sceneKindOf(host.director().runningScene())) {
            result.faults.push_back(where + "the running scene is none of the nine");
            break;
        }
        for (const std::string& fault : gameStateFaults()) {
            result.faults.push_back(where + fault);
        }
    }
    // The observer refers to locals of this function, so it must be removed before they go away.
    host.setFrameObserver({});
    return result;
}

// Must be called while a test is running, since the folder takes its name from that test.
std::filesystem::path freshTestDir(const std::string& name) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string leaf =
        std::string("reliability_") + info->test_suite_name() + "_" + info->name() + "_" + name;
    for (char& c : leaf) {
        // Parameterized tests have '/' in their names, which would turn into nested folders.
        if (c == '/') {
            c = '_';
        }
    }
    // Under the build folder, not /tmp: two checkouts may run the suite at once.
    const auto dir = std::filesystem::current_path() / "scratch" / leaf;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace snug::reliability
