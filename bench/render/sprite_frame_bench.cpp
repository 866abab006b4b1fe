// One salon frame (95 strand sprites and 40 UI sprites) drawn by our renderer in an SDL2 window and by
// SFML 2.5 in its own window, in the same run. Needs an X display: run it under xvfb-run.
#include "ratio_reporter.hpp"
#include "sdl_frame_renderer.hpp"
#include "sfml_frame_renderer.hpp"
#include "sprite_frame.hpp"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

using snug::bench::RatioReporter;
using snug::bench::SdlFrameRenderer;
using snug::bench::SfmlFrameRenderer;
using snug::bench::SpriteFrame;

} // namespace

// Skips return 0, so a machine that cannot open the windows does not count as a failure; bad
// arguments and differing frames return 1.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "sprite frame benchmark skipped: no DISPLAY (run it under xvfb-run -a)\n");
        return 0;
    }
    // Declared before the renderers, so it is destroyed after them and its picture files outlast
    // both.
    SpriteFrame frame;
    SdlFrameRenderer ours(frame);
    SfmlFrameRenderer sfml(frame);
    for (const std::string* problem : {&ours.problem(), &sfml.problem()}) {
        if (!problem->empty()) {
            std::fprintf(stderr, "sprite frame benchmark skipped: %s\n", problem->c_str());
            return 0;
        }
    }
    // Both must have drawn the same frame: the first panel tile and the background.
    ours.drawFrame();
    sfml.drawFrame();
    // In frame coordinates tile 0 spans 8 to 72 on both axes and tile 1 starts at x = 58, so (40,
    // 40) falls on tile 0 alone. No sprite reaches (1000, 700).
    for (const auto& [x, y] : {std::pair{40, 40}, std::pair{1000, 700}}) {
        const auto a = ours.pixel(x, y);
        const auto b = sfml.pixel(x, y);
        std::printf("pixel (%d, %d): ours %d,%d,%d  SFML %d,%d,%d\n", x, y, a.at(0), a.at(1), a.at(2), b[0],
                    b[1], b[2]);
        // Rounding may differ between renderers: a channel may be off by 3, while 4 fails the run.
        for (int c = 0; c < 3; ++c) {
            if (std::abs(a[c] - b[c]) > 3) {
                std::fprintf(stderr, "the two renderers drew different frames\n");
                return 1;
            }
        }
    }
    std::printf("our frame: %llu draw calls\n", static_cast<unsigned long long>(ours.drawCalls()));

    // The lambdas hold references to locals of main, so the benchmarks must run before it returns.
    // Wall time also covers waiting that the thread's CPU time would leave out.
    benchmark::RegisterBenchmark("FrameOurs", [&](benchmark::State& state) {
        for (auto _ : state) {
            ours.drawFrame();
        }
        state.counters["draw_calls"] = static_cast<double>(ours.drawCalls());
    })->UseRealTime();
    benchmark::RegisterBenchmark("FrameSfml", [&](benchmark::State& state) {
        for (auto _ : state) {
            sfml.drawFrame();
        }
        // Computed, not measured: one draw per sprite, 95 + 40 = 135.
        state.counters["draw_calls"] = static_cast<double>(SpriteFrame::kStrands + SpriteFrame::kUiSprites);
    })->UseRealTime();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double oursTime = reporter.time("FrameOurs");
    const double sfmlTime = reporter.time("FrameSfml");
    // Positive times also keep the division valid. 2 ms against 4 ms prints 0.50, so below 1 ours
    // is faster; missing the goal does not change the exit code.
    if (oursTime > 0 && sfmlTime > 0) {
        std::printf("ours / SFML = %.2f (goal: at most 1.0)\n", oursTime / sfmlTime);
    }
    return 0;
}
