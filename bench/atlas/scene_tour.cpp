// Every scene of the game on headless EGL, entered the way a child does (taps and the back key):
//
//   per scene: draw calls per steady frame (the most of any), the median steady frame, the worst frame
//              from the tap that leads to it to half a second later (the change), and the bytes of the
//              textures it holds (after a purge of what earlier scenes left);
//   over many tours: resident memory after each tour and its peak, against the largest scene's textures.
//
//     snug_bench_scene_tour [--assets DIR] [--tours N] [--steady N] 2>&1 >/dev/null
//
// (the figures are on standard error; standard output has the game's own chatter). compare.sh runs a
// baseline build's copy and this build's side by side.
//
// Frames end with a one-pixel read, so a frame's time includes the rasteriser's work for it.

#include "apps/headless/headless_host.hpp"
#include "bench/atlas/scene_route.hpp"
#include "engine/backends/gles2/gles2_renderer.hpp"
#include "engine/director.hpp"
#include "engine/services/renderer.hpp"

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSettleFrames = 30;
constexpr int kSettleFramesUnmeasured = 4; // the memory tours only need each scene built and drawn

using snug::bench::kOpening;
using snug::bench::kRound;
using snug::bench::Step;

long statusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(field);
    while (std::getline(in, line)) {
        if (line.compare(0, n, field) == 0) {
            return std::stol(line.substr(n + 1));
        }
    }
    return -1;
}

double mib(double bytes) {
    return bytes / (1024.0 * 1024.0);
}

// The figures go to standard error, apart from what the game itself prints on standard output.
[[gnu::format(printf, 1, 2)]] void report(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
}

class Tour {
public:
    Tour(snug::HeadlessHost& host, int steadyFrames) : m_host(host), m_steady(steadyFrames) {}

    // A frame and the wait for its pixels, in milliseconds.
    double frame() {
        const auto t0 = Clock::now();
        m_host.frame();
        finish();
        return ms(t0);
    }

    void step(const Step& s, bool measure) {
        double tapFrame = 0;
        if (s.back) {
            const auto t0 = Clock::now();
            m_host.backKey();
            finish();
            tapFrame = ms(t0);
        } else {
            // Some screens answer the finger going down, others its lifting: both frames count.
            auto t0 = Clock::now();
            m_host.press({s.x, s.y});
            finish();
            const double pressFrame = ms(t0);
            t0 = Clock::now();
            m_host.release();
            finish();
            tapFrame = std::max(pressFrame, ms(t0));
        }
        // A scene may be built on the tap's frame or a little later (after a transition): the worst
        // frame of the next half second is the cost of the change.
        double worst = tapFrame;
        const int settle = measure ? kSettleFrames : kSettleFramesUnmeasured;
        for (int i = 0; i < settle; ++i) {
            worst = std::max(worst, frame());
        }
        if (!measure || !s.scene) {
            return;
        }
        // What the scene itself holds, without what earlier scenes left in the cache.
        m_host.director().purgeCachedTextures();
        std::vector<double> steady;
        std::uint64_t draws = 0;
        for (int i = 0; i < m_steady; ++i) {
            steady.push_back(frame());
            draws = std::max(draws, renderer().drawCalls());
        }
        std::sort(steady.begin(), steady.end());
        const double median = steady[steady.size() / 2];
        const double bytes = static_cast<double>(textureBytes());
        m_largestTextures = std::max(m_largestTextures, bytes);
        report("%-13s %5llu %9.2f %9.2f %8.1f %9.1f %9.1f\n", s.scene, static_cast<unsigned long long>(draws),
               median, worst, worst / median, mib(bytes), statusKb("VmHWM:") / 1024.0);
    }

    [[nodiscard]] double largestTextures() const { return m_largestTextures; }

private:
    snug::Renderer& renderer() { return m_host.director().renderer(); }
    std::uint64_t textureBytes() {
        auto* gles2 = dynamic_cast<snug::Gles2Renderer*>(&renderer());
        return gles2 ? gles2->textureBytes() : 0;
    }
    void finish() { (void)renderer().readPixels(snug::TextureHandle{}, 0, 0, 1, 1); }
    static double ms(Clock::time_point t0) {
        return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    }

    snug::HeadlessHost& m_host;
    int m_steady;
    double m_largestTextures = 0;
};

} // namespace

int main(int argc, char** argv) {
    std::string assets = SNUG_BENCH_ASSET_DIR;
    int tours = 100;
    int steady = 30;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--assets") {
            assets = argv[i + 1];
        } else if (a == "--tours") {
            tours = std::max(1, std::atoi(argv[i + 1]));
        } else if (a == "--steady") {
            steady = std::max(1, std::atoi(argv[i + 1]));
        }
    }
    snug::HeadlessHost host(1024, 768, assets, snug::HeadlessGraphics::Egl);
    if (!host.drawsPixels()) {
        std::fprintf(stderr, "no EGL: %s\n", host.fallbackReason().c_str());
        return 1;
    }
    report("resident at the first frame (the process, its libraries and the splash): %.1f MiB\n",
           statusKb("VmRSS:") / 1024.0);
    Tour tour(host, steady);
    report("%-13s %5s %9s %9s %8s %9s %9s\n", "scene", "draws", "steady ms", "worst ms", "worst/st",
           "tex MiB", "peak MiB");
    for (const Step& s : kOpening) {
        if (!s.back) {
            tour.step(s, true);
        } else {
            for (int i = 0; i < 3; ++i) {
                tour.frame();
            }
        }
    }
    for (const Step& s : kRound) {
        tour.step(s, true);
    }
    report("largest scene's textures %.1f MiB; after tour 1: RSS %.1f MiB, peak %.1f MiB\n",
           mib(tour.largestTextures()), statusKb("VmRSS:") / 1024.0, statusKb("VmHWM:") / 1024.0);
    for (int t = 2; t <= tours; ++t) {
        for (const Step& s : kRound) {
            tour.step(s, false);
        }
        if (t == 10 || t == tours || t % 25 == 0) {
            report("after tour %d: RSS %.1f MiB, peak %.1f MiB\n", t, statusKb("VmRSS:") / 1024.0,
                   statusKb("VmHWM:") / 1024.0);
        }
    }
    const double bound = 1.3 * mib(tour.largestTextures()) + 20.0;
    report("peak RSS %.1f MiB against 1.3 x largest scene's textures + 20 MiB = %.1f MiB\n",
           statusKb("VmHWM:") / 1024.0, bound);
    return 0;
}
