// A fast 300-unit swipe in one move event, cream 1 on, in the dog's bath on headless GL (Mesa's
// llvmpipe): the scene's batched stamping against one draw (and one re-layering) per stamp. Both start
// from a fresh snapshot; the GPU is drained before and after each timed stroke. The two ways are checked
// for equal pixels once, before the timing.

#include "engine/asset_path.hpp"
#include "engine/backends/egl/headless_egl_context.hpp"
#include "engine/backends/gles2/gles2_renderer.hpp"
#include "engine/menu.hpp"
#include "engine/render_texture.hpp"
#include "engine/sprite.hpp"
#include "game/bath/bath_scene.hpp"
#include "game/common/game_state.hpp"
#include "tests/support/scenario.hpp"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using snug::Vec2;

constexpr float kSwipe = 300;

struct BathOnGl {
    std::unique_ptr<snug::HeadlessEglContext> egl;
    std::unique_ptr<snug::Gles2Renderer> renderer;
    std::unique_ptr<snug::testing::Scenario> play;
    BathScene* bath = nullptr;
    Vec2 from;
    Vec2 to;
};

BathOnGl* g_bath = nullptr;

// Reading a pixel waits for every draw before it.
void drain() {
    (void)g_bath->renderer->readPixels(g_bath->bath->wash().texture()->handle(), 0, 0, 1, 1);
}

// A fresh snapshot, the same every time (no cream rubbed on yet), and the finger down at the stroke's
// start, all drawn.
void freshStroke() {
    g_bath->play->release();
    g_bath->bath->context().cream1Applied = 0;
    g_bath->bath->clearTexture();
    g_bath->play->press(g_bath->from);
    drain();
}

void batchedStroke() {
    g_bath->play->moveTo(g_bath->to);
}

// The stroke stepping done stamp by stamp: each stamp re-layers and draws on its own.
void stampByStampStroke() {
    BathScene& bath = *g_bath->bath;
    bath.wash().strokeTo = g_bath->to;
    const Vec2 delta = bath.wash().strokeTo - bath.wash().strokeFrom;
    const float distance = delta.length();
    const int stamps = static_cast<int>(distance);
    for (int i = 0; i < stamps; ++i) {
        bath.wash().brush()->setPosition(bath.wash().strokeFrom + delta * (static_cast<float>(i) / distance));
        bath.drawTexture();
    }
    bath.wash().brush()->setPosition(bath.wash().strokeTo);
    bath.wash().strokeFrom = bath.wash().strokeTo;
}

void runStrokes(benchmark::State& state, void (*stroke)()) {
    std::uint64_t draws = 0;
    for (auto _ : state) {
        state.PauseTiming();
        freshStroke();
        const std::uint64_t before = g_bath->renderer->drawCalls();
        state.ResumeTiming();
        stroke();
        drain();
        state.PauseTiming();
        draws = g_bath->renderer->drawCalls() - before;
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = static_cast<double>(draws);
    state.counters["stamps"] = kSwipe;
}

void BM_SwipeBatched(benchmark::State& state) {
    runStrokes(state, &batchedStroke);
}
void BM_SwipeOneDrawPerStamp(benchmark::State& state) {
    runStrokes(state, &stampByStampStroke);
}

// Every iteration first redraws a whole snapshot, untimed; a fixed count keeps the run short.
BENCHMARK(BM_SwipeBatched)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SwipeOneDrawPerStamp)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Prints as the console does and keeps each benchmark's median times for the closing ratios.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    MedianReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (!run.error_occurred && run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                realMedians[run.run_name.function_name] = run.GetAdjustedRealTime();
                cpuMedians[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> realMedians;
    std::map<std::string, double> cpuMedians;
};

// Both ways from the same snapshot along the same stroke: the wash layer must come out identical.
bool samePixels() {
    const auto whole = [] {
        return g_bath->renderer->readPixels(g_bath->bath->wash().texture()->handle(), 0, 0, 1024, 768);
    };
    freshStroke();
    batchedStroke();
    const auto batched = whole();
    freshStroke();
    stampByStampStroke();
    const auto single = whole();
    std::size_t erased = 0;
    for (std::size_t i = 3; i < batched.size(); i += 4) {
        erased += batched[i] == 0 ? 1 : 0;
    }
    const bool same = !batched.empty() && batched == single;

    std::printf("pixels: %s (%zu bytes, %zu pixels erased to alpha 0)\n", same ? "equal" : "DIFFERENT",
                batched.size(), erased);
    return same && erased > 0;
}

} // namespace

int main(int argc, char** argv) {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    benchmark::Initialize(&argc, argv);

    BathOnGl bath;
    bath.egl = std::make_unique<snug::HeadlessEglContext>();
    if (!bath.egl->ok()) {
        std::fprintf(stderr, "no headless EGL context: %s\n", bath.egl->error().c_str());
        return 1;
    }
    bath.renderer = std::make_unique<snug::Gles2Renderer>();
    bath.renderer->useOffscreenWindow(1024, 768);
    snug::setAssetRoot(SNUG_BENCH_ASSET_DIR);
    resetGameState();
    bath.play = std::make_unique<snug::testing::Scenario>(bath.renderer.get());
    bath.play->start(Level3_Dog_Bath::scene());
    bath.bath = bath.play->layer<BathScene>();
    const snug::MenuItemImage* cream = bath.bath->toolItem(BathScene::Tool::Cream1);
    bath.play->tap(
        cream->convertToWorldSpace({cream->contentSize().width / 2, cream->contentSize().height / 2}));
    // Across the pet, well inside the window.
    bath.from = {bath.bath->context().petSprite->position().x - kSwipe / 2,
                 bath.bath->context().petSprite->position().y};
    bath.to = {bath.from.x + kSwipe, bath.from.y};
    g_bath = &bath;

    if (!samePixels()) {
        return 1;
    }
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Wall time includes the rasteriser finishing the stroke; CPU time is the game thread's own work.
    const auto ratio = [](std::map<std::string, double>& medians) {
        const double batched = medians["BM_SwipeBatched"];
        return batched > 0 ? medians["BM_SwipeOneDrawPerStamp"] / batched : 0.0;
    };
    std::printf(
        "one draw per stamp / batched: %.2fx wall time, %.2fx game-thread CPU time (goal: at least 10x)\n",
        ratio(reporter.realMedians), ratio(reporter.cpuMedians));
    benchmark::Shutdown();
    bath.play->release();
    g_bath = nullptr;
    bath.play.reset();
    bath.renderer.reset();
    return 0;
}
