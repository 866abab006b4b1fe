// The salon under a dragging finger, on the null renderer: what one touch-moved event costs with each
// tool over all 95 strands, including the frame that follows it (actions, falling locks, the draw-list
// build), and whether an endless minute of cutting stays flat.

#include "engine/asset_path.hpp"
#include "engine/director.hpp"
#include "engine/log.hpp"
#include "engine/node.hpp"
#include "engine/sprite.hpp"
#include "engine/texture.hpp"
#include "engine/texture_cache.hpp"
#include "game/common/analytics_settings.hpp"
#include "game/common/game_state.hpp"
#include "game/salon/haircut_scene.hpp"
#include "tests/support/scenario.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Keeps the scene's per-move log lines out of the measurement's memory: formatted, then dropped.
class DiscardLog final : public snug::LogSink {
public:
    void write(std::string_view) override {}
};

// What the finger holds: a tool, or dye colour 1 to 12.
struct Grip {
    const char* name;
    int tool; // HairCutScene::Tool, or kToolCount for a dye
    int colour;
};

constexpr Grip kGrips[] = {
    {"Comb", HairCutScene::Comb, 0},         {"BlowDryer", HairCutScene::BlowDryer, 0},
    {"Scissors", HairCutScene::Scissors, 0}, {"HairOil", HairCutScene::HairOil, 0},
    {"Roller", HairCutScene::Roller, 0},     {"Straightener", HairCutScene::Straightener, 0},
    {"Dye", HairCutScene::kToolCount, 5},
};

// A salon with one finger down on the hair and the grip picked.
class DraggingSalon {
public:
    explicit DraggingSalon(const Grip& grip) {
        resetGameState();
        analyticsSettings() = {};
        m_play.start(Level3_Dog_HairCut::scene());
        snug::setLogSink(&m_discard);
        HairCutScene& s = salon();
        const snug::Vec2 at = grip.tool == HairCutScene::kToolCount
                                  ? s.colourButton(grip.colour)->position()
                                  : s.toolIcon(static_cast<HairCutScene::Tool>(grip.tool))->position();
        m_play.tap(at);
        m_play.press(point(0));
    }
    ~DraggingSalon() {
        m_play.release();
        snug::setLogSink(&m_play.log());
    }
    DraggingSalon(const DraggingSalon&) = delete;
    DraggingSalon& operator=(const DraggingSalon&) = delete;

    // A circle over the head, one lap a second at 60 events a second.
    static snug::Vec2 point(std::int64_t event) {
        const double t = static_cast<double>(event) / 60.0;
        return {512 + 90 * static_cast<float>(std::cos(t * 2 * std::numbers::pi)),
                540 + 60 * static_cast<float>(std::sin(t * 2 * std::numbers::pi))};
    }

    // One touch-moved event, then the frame that shows it.
    void moveAndDraw(std::int64_t event) {
        m_play.moveTo(point(event));
        m_play.director().mainLoop();
        // The recording audio keeps every call; keep it short so memory does not grow with the run.
        if ((event & 1023) == 0) {
            m_play.audio().clearCalls();
        }
    }
    void drawOnly() { m_play.director().mainLoop(); }
    // Quads drawn since start-up: the size of every draw list so far.
    [[nodiscard]] std::uint64_t quadsDrawn() { return m_play.fakes().nullRenderer.quadsDrawn(); }

    HairCutScene& salon() { return *m_play.layer<HairCutScene>(); }

private:
    snug::testing::Scenario m_play;
    DiscardLog m_discard;
};

void moveEvent(benchmark::State& state, const Grip& grip) {
    DraggingSalon salon(grip);
    std::int64_t event = 0;
    // Let the falling locks and reactions reach their steady state before measuring.
    for (; event < 240; ++event) {
        salon.moveAndDraw(event);
    }
    const std::size_t nodesBefore = snug::Node::liveCount();
    for (auto _ : state) {
        salon.moveAndDraw(event++);
    }
    state.counters["nodes"] = static_cast<double>(snug::Node::liveCount());
    state.counters["nodes_at_start"] = static_cast<double>(nodesBefore);
    state.SetLabel("move + frame, 95 strands");
}

void frameOnly(benchmark::State& state) {
    DraggingSalon salon(kGrips[0]);
    for (auto _ : state) {
        salon.drawOnly();
    }
    state.counters["nodes"] = static_cast<double>(snug::Node::liveCount());
    state.SetLabel("frame without a move, for comparison");
}

double threadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

// Sixty seconds of scissors at 60 events a second, each event timed with its frame. The start is the
// five seconds after the first locks have landed (a lock falls for at most about three seconds, so the
// scene fills with them until then), the end is the last five seconds. Over each window: the median
// node count and draw-list size, and the event's tenth percentile on the thread's CPU clock, so other
// work on the machine does not pass for drift. All three must agree within 10%.
void minuteOfScissors(benchmark::State& state) {
    constexpr int kEventsPerSecond = 60;
    constexpr int kEvents = 60 * kEventsPerSecond;
    constexpr int kStartFrom = 10 * kEventsPerSecond;
    constexpr int kWindow = 5 * kEventsPerSecond;
    auto percentile = [](std::vector<double> v, std::size_t tenths) {
        const auto at = static_cast<std::ptrdiff_t>(v.size() * tenths / 10);
        std::nth_element(v.begin(), v.begin() + at, v.end());
        return v[static_cast<std::size_t>(at)];
    };
    double firstNs = 0, startNs = 0, endNs = 0, startNodes = 0, endNodes = 0, startQuads = 0, endQuads = 0;
    for (auto _ : state) {
        DraggingSalon salon(kGrips[2]);
        std::vector<double> ns(kEvents), nodes(kEvents), quads(kEvents);
        for (int event = 0; event < kEvents; ++event) {
            const std::uint64_t quadsBefore = salon.quadsDrawn();
            const double t0 = threadCpuNs();
            salon.moveAndDraw(event);
            const auto at = static_cast<std::size_t>(event);
            ns[at] = threadCpuNs() - t0;
            nodes[at] = static_cast<double>(snug::Node::liveCount());
            quads[at] = static_cast<double>(salon.quadsDrawn() - quadsBefore);
        }
        auto window = [](const std::vector<double>& v, int from) {
            return std::vector<double>(v.begin() + from, v.begin() + from + kWindow);
        };
        firstNs = percentile(window(ns, 0), 1);
        startNs = percentile(window(ns, kStartFrom), 1);
        endNs = percentile(window(ns, kEvents - kWindow), 1);
        startNodes = percentile(window(nodes, kStartFrom), 5);
        endNodes = percentile(window(nodes, kEvents - kWindow), 5);
        startQuads = percentile(window(quads, kStartFrom), 5);
        endQuads = percentile(window(quads, kEvents - kWindow), 5);
    }
    state.counters["first_5s_ns"] = firstNs;
    state.counters["start_ns"] = startNs;
    state.counters["end_ns"] = endNs;
    state.counters["end_over_start_time"] = endNs / startNs;
    state.counters["start_nodes"] = startNodes;
    state.counters["end_nodes"] = endNodes;
    state.counters["end_over_start_nodes"] = endNodes / startNodes;
    state.counters["start_quads"] = startQuads;
    state.counters["end_quads"] = endQuads;
    auto within10 = [](double end, double start) { return std::abs(end / start - 1) <= 0.10; };
    const bool flat =
        within10(endNs, startNs) && within10(endNodes, startNodes) && within10(endQuads, startQuads);
    state.SetLabel(flat ? "flat: end within 10% of start" : "NOT FLAT: end differs from start by over 10%");
}

bool picturesPresent() {
    snug::testing::EngineFixture engine;
    const auto dot = snug::Director::instance().textureCache().addImage("hide_dot.png");
    const auto strand = snug::Director::instance().textureCache().addImage("cat_hair_ipad.png");
    return !dot->isEmpty() && !strand->isEmpty();
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    snug::setAssetRoot(SNUG_BENCH_ASSET_DIR);
    if (!picturesPresent()) {
        std::fprintf(stderr, "salon benchmark skipped: no generated pictures in %s\n", SNUG_BENCH_ASSET_DIR);
        return 0;
    }
    for (const Grip& grip : kGrips) {
        benchmark::RegisterBenchmark((std::string("SalonMoveEvent/") + grip.name).c_str(),
                                     [&grip](benchmark::State& s) { moveEvent(s, grip); })
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("SalonFrameOnly", frameOnly)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("SalonScissorsMinute", minuteOfScissors)
        ->Iterations(1)
        ->Repetitions(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
