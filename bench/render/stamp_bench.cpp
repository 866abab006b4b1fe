// Stamping a stroke of 300 brush quads into a render target: one draw call for the whole run against
// one per stamp, in the same run and on the same target, so their ratio is what batching buys.
#include "ratio_reporter.hpp"
#include "stamp_scene.hpp"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>

namespace {

using snug::bench::RatioReporter;
using snug::bench::StampScene;

void stamp(benchmark::State& state, StampScene& scene, bool batched) {
    scene.reset();
    scene.finish();
    scene.resetDrawCalls();
    for (auto _ : state) {
        batched ? scene.stampBatched() : scene.stampOneByOne();
        scene.finish();
    }
    state.counters["draw_calls"] =
        benchmark::Counter(static_cast<double>(scene.drawCalls()), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * StampScene::kStamps);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    StampScene scene;
    if (!scene.problem().empty()) {
        std::fprintf(stderr, "stamp benchmark skipped: %s\n", scene.problem().c_str());
        return 0;
    }

    // Same stroke, same start: batching must not change a single pixel.
    scene.reset();
    scene.stampBatched();
    const auto batchedPixels = scene.pixels();
    scene.reset();
    scene.stampOneByOne();
    const auto singlePixels = scene.pixels();
    if (batchedPixels.empty() || batchedPixels != singlePixels) {
        std::fprintf(stderr, "batched and one-by-one stamping give different pixels\n");
        return 1;
    }
    std::printf("batched and one-by-one stamping give identical pixels (%zu bytes)\n", batchedPixels.size());

    benchmark::RegisterBenchmark("StampBatched", [&](benchmark::State& s) {
        stamp(s, scene, true);
    })->UseRealTime();
    benchmark::RegisterBenchmark("StampOneDrawEach", [&](benchmark::State& s) {
        stamp(s, scene, false);
    })->UseRealTime();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double batched = reporter.time("StampBatched");
    const double single = reporter.time("StampOneDrawEach");
    if (batched > 0 && single > 0) {
        std::printf("one draw per stamp / batched = %.1fx (goal: at least 10x)\n", single / batched);
    }
    return 0;
}
