// Every scene in its busiest state on headless GL (Mesa's llvmpipe, two rasteriser threads unless
// LP_NUM_THREADS says otherwise): draw calls, quads and screens filled per frame, and the frame time with
// the rasteriser drained; then what a scene change, a context loss after a long painting session and
// the texture memory of whole tours cost. Prints tab-separated rows that compare.py sets side by side
// with another build's; readable on its own too.
//
//   snug_bench_scenes [--frames N]      the table, scene changes and the context loss
//   snug_bench_scenes --memory TOURS    tours of all nine scenes: peak RSS against texture bytes (all
//                                       live ones, then those the scene holds itself, kept ones aside)
//   snug_bench_scenes --trace           the table, with every draw of one frame per scene
//   snug_bench_scenes --only KEY        one row of the table (its key, e.g. cat_salon_cut), for profiling;
//                                       "--only restore" runs the context loss alone
//   snug_bench_scenes --whole           (with either) everything drawn whole: no drawing shortcuts
//
// With SNUG_BENCH_TOUR_TRACE set, --memory prints RSS, live nodes and texture bytes after every tour
// (and with SNUG_BENCH_TRIM also set, after handing the heap's free memory back with malloc_trim).

#include "bench/scenes/counting_renderer.hpp"
#include "engine/asset_path.hpp"
#include "engine/backends/egl/headless_egl_context.hpp"
#include "engine/backends/gles2/gles2_renderer.hpp"
#include "engine/director.hpp"
#include "engine/draw_context.hpp"
#include "engine/log.hpp"
#include "engine/menu.hpp"
#include "engine/render_texture.hpp"
#include "engine/sprite.hpp"
#include "engine/texture_cache.hpp"
#include "game/bath/bath_scene.hpp"
#include "game/common/analytics_settings.hpp"
#include "game/common/game_state.hpp"
#include "game/dressup/dressup_scene.hpp"
#include "game/salon/haircut_scene.hpp"
#include "game/screens/hello_world.hpp"
#include "game/screens/level_screen.hpp"
#include "game/screens/splash_activity.hpp"
#include "tests/support/scenario.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using snug::Vec2;
using Clock = std::chrono::steady_clock;
using SceneFactory = std::shared_ptr<snug::Scene> (*)();

class DiscardLog final : public snug::LogSink {
public:
    void write(std::string_view) override {}
};

struct Gl {
    std::unique_ptr<snug::HeadlessEglContext> egl;
    std::unique_ptr<snug::Gles2Renderer> gles;
    std::unique_ptr<snug::bench::CountingRenderer> counting;
};

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The game as a child plays it, on the counting renderer.
class Bench {
public:
    explicit Bench(Gl& gl) : m_gl(gl), m_play(gl.counting.get()) {
        resetGameState();
        analyticsSettings() = {};
        m_play.start(SplashActivity::scene());
        snug::setLogSink(&m_discard);
    }
    ~Bench() { snug::setLogSink(&m_play.log()); }
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    snug::testing::Scenario& play() { return m_play; }

    void enter(SceneFactory factory) {
        m_play.release();
        m_play.director().replaceScene(factory());
        m_play.frames(2);
    }

    // Released pictures the renderer still holds uploaded are let go, so what follows sees first visits.
    void forgetKeptPictures() {
#if __has_include("engine/backends/gles2/kept_textures.hpp")
        m_gl.gles->setKeptBytes(0);
        m_gl.gles->setKeptBytes(snug::Gles2Renderer::kDefaultKeptBytes);
#elif __has_include("engine/decoded_image.hpp") // the texture cache keeps them
        (void)m_play.director().textureCache().releaseKept();
#endif
    }

    // Reading one pixel waits for every draw before it.
    void drain() {
        (void)m_gl.counting->readPixels(snug::TextureHandle{}, 0, 0, 1, 1);
    }

    // One input step (or none) and the frame that shows it, drained.
    struct Sample {
        snug::bench::CountingRenderer::Frame counts;
        double ms = 0;
    };
    Sample frame(const std::function<void(int)>& step, int index) {
        drain();
        m_gl.counting->resetCounts();
        const auto start = Clock::now();
        if (step) {
            step(index);
        }
        m_play.director().mainLoop();
        drain();
        return {m_gl.counting->frame(), msSince(start)};
    }

    // Medians over `frames` frames after a warm-up.
    Sample measure(const std::function<void(int)>& step, int frames) {
        for (int i = 0; i < 20; ++i) {
            (void)frame(step, i);
        }
        std::vector<double> ms;
        std::vector<double> draws, quads, screens;
        for (int i = 0; i < frames; ++i) {
            const Sample s = frame(step, 20 + i);
            ms.push_back(s.ms);
            draws.push_back(static_cast<double>(s.counts.draws));
            quads.push_back(static_cast<double>(s.counts.quads));
            screens.push_back(s.counts.screens);
        }
        Sample out;
        out.ms = median(ms);
        out.counts.draws = static_cast<std::uint64_t>(median(draws));
        out.counts.quads = static_cast<std::uint64_t>(median(quads));
        out.counts.screens = median(screens);
        return out;
    }

    snug::bench::CountingRenderer& counting() {
        return *m_gl.counting;
    }

private:
    Gl& m_gl;
    snug::testing::Scenario m_play;
    DiscardLog m_discard;
};

Vec2 centreOf(const snug::Node& node) {
    return node.convertToWorldSpace({node.contentSize().width / 2, node.contentSize().height / 2});
}

// A finger circling `centre`: `speed` units of travel a frame.
Vec2 circling(Vec2 centre, float radius, float speed, int index) {
    const float angle = static_cast<float>(index) * speed / radius;
    return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

// A finger sweeping back and forth across `centre`, `span` units each frame.
Vec2 sweeping(Vec2 centre, float span, int index) {
    const float side = index % 2 == 0 ? -0.5f : 0.5f;
    return {centre.x + side * span, centre.y + static_cast<float>(index % 7) * 6 - 18};
}

struct Row {
    const char* key;
    const char* label;
    SceneFactory factory;
    // Puts the scene into its busy state; returns the per-frame input (or none).
    std::function<std::function<void(int)>(Bench&)> busy;
};

std::function<void(int)> none(Bench&) {
    return {};
}

// Cream 1 on the pet, the finger down: every frame one move of `speed` units (0: sweep of `span`).
std::function<std::function<void(int)>(Bench&)> rubbing(float speed, float span) {
    return [speed, span](Bench& bench) -> std::function<void(int)> {
        auto& play = bench.play();
        BathScene* bath = play.layer<BathScene>();
        play.tap(centreOf(*bath->toolItem(BathScene::Tool::Cream1)));
        const Vec2 pet = bath->context().petSprite->position();
        const auto at = [pet, speed, span](int i) {
            return speed > 0 ? circling(pet, 110, speed, i) : sweeping(pet, span, i);
        };
        play.press(at(0));
        return [&play, at](int i) { play.moveTo(at(i + 1)); };
    };
}

std::function<void(int)> cutting(Bench& bench) {
    auto& play = bench.play();
    HairCutScene* salon = play.layer<HairCutScene>();
    play.tap(salon->toolIcon(HairCutScene::Scissors)->position());
    const Vec2 head{512, 540};
    play.press(circling(head, 90, 9, 0));
    return [&play, head](int i) { play.moveTo(circling(head, 90, 9, i + 1)); };
}

// A salon tool worked round the head, the finger down: one move a frame.
std::function<std::function<void(int)>(Bench&)> working(HairCutScene::Tool tool) {
    return [tool](Bench& bench) -> std::function<void(int)> {
        auto& play = bench.play();
        HairCutScene* salon = play.layer<HairCutScene>();
        play.tap(salon->toolIcon(tool)->position());
        const Vec2 head{512, 540};
        play.press(circling(head, 90, 9, 0));
        return [&play, head](int i) { play.moveTo(circling(head, 90, 9, i + 1)); };
    };
}

// The hat panel open, a hat put on and dragged round in circles by the finger.
std::function<void(int)> hatDragged(Bench& bench) {
    auto& play = bench.play();
    DressUpScene* dressUp = play.layer<DressUpScene>();
    dressUp->HatAction();
    play.frames(30);
    play.tap(dressUp->category(DressUpCategory::Hat).items[1]->position());
    play.frames(10);
    const Vec2 hat{512, 400};
    play.press(hat);
    return [&play, hat](int i) { play.moveTo(circling({hat.x - 60, hat.y}, 60, 9, i + 1)); };
}

std::function<void(int)> hatPanel(Bench& bench) {
    bench.play().layer<DressUpScene>()->HatAction();
    bench.play().frames(30);
    return {};
}

const std::vector<Row>& rows() {
    static const std::vector<Row> kRows = {
        {"splash", "splash", &SplashActivity::scene, none},
        {"home", "home", &HelloWorld::scene, none},
        {"choice", "pet choice", &LevelScreen::scene, none},
        {"dog_bath_rub", "dog bath, rubbing cream (12 units a frame)", &Level3_Dog_Bath::scene,
         rubbing(12, 0)},
        {"cat_bath_rub", "cat bath, rubbing cream (12 units a frame)", &Level4_Cat_Bath::scene,
         rubbing(12, 0)},
        {"dog_bath_fast", "dog bath, rubbing fast (330 units a frame)", &Level3_Dog_Bath::scene,
         rubbing(0, 330)},
        {"cat_bath_fast", "cat bath, rubbing fast (330 units a frame)", &Level4_Cat_Bath::scene,
         rubbing(0, 330)},
        {"dog_salon_cut", "dog salon, cutting every frame", &Level3_Dog_HairCut::scene, cutting},
        {"cat_salon_cut", "cat salon, cutting every frame", &Level4_Cat_HairCut::scene, cutting},
        {"dog_salon_comb", "dog salon, combing every frame", &Level3_Dog_HairCut::scene,
         working(HairCutScene::Comb)},
        {"cat_salon_comb", "cat salon, combing every frame", &Level4_Cat_HairCut::scene,
         working(HairCutScene::Comb)},
        {"dog_salon_dry", "dog salon, drying every frame", &Level3_Dog_HairCut::scene,
         working(HairCutScene::BlowDryer)},
        {"cat_salon_dry", "cat salon, drying every frame", &Level4_Cat_HairCut::scene,
         working(HairCutScene::BlowDryer)},
        {"dog_dressup_hats", "dog dress-up, hat panel", &Level3_Dog_DressUp::scene, hatPanel},
        {"cat_dressup_hats", "cat dress-up, hat panel", &Level4_Cat_DressUp::scene, hatPanel},
        {"dog_dressup_drag", "dog dress-up, hat panel, a hat dragged", &Level3_Dog_DressUp::scene,
         hatDragged},
        {"cat_dressup_drag", "cat dress-up, hat panel, a hat dragged", &Level4_Cat_DressUp::scene,
         hatDragged},
    };
    return kRows;
}

void printTable(Bench& bench, int frames, bool trace, const char* only) {
    for (const Row& row : rows()) {
        if (only && std::strcmp(only, row.key) != 0) {
            continue;
        }
        bench.enter(row.factory);
        const auto step = row.busy(bench);
        const Bench::Sample s = bench.measure(step, frames);
        if (trace) {
            std::printf("%s, one frame:\n", row.label);
            bench.counting().setTrace(true);
            (void)bench.frame(step, frames + 20);
            bench.counting().setTrace(false);
        }
        std::printf("ROW\t%s\t%s\t%llu\t%llu\t%.2f\t%.2f\n", row.key, row.label,
                    static_cast<unsigned long long>(s.counts.draws),
                    static_cast<unsigned long long>(s.counts.quads), s.counts.screens, s.ms);
        std::fflush(stdout);
    }
}

// The frame that builds a scene (the button's callback builds it, the next frame shows it), against
// that scene's steady frame.
void printSceneChanges(Bench& bench) {
    struct Change {
        const char* key;
        const char* label;
        std::function<void(Bench&)> go;
    };
    const std::vector<Change> changes = {
        {"to_dog_bath", "pet choice -> dog bath",
         [](Bench& b) { b.play().director().replaceScene(Level3_Dog_Bath::scene()); }},
        {"to_dog_salon", "dog bath -> dog salon",
         [](Bench& b) { b.play().layer<BathScene>()->SaloonAction(); }},
        {"to_dog_dressup", "dog salon -> dog dress-up",
         [](Bench& b) { b.play().layer<HairCutScene>()->DressupAction(nullptr); }},
        {"to_dog_bath_again", "dog dress-up -> dog bath",
         [](Bench& b) { b.play().layer<DressUpScene>()->BathtubAction(); }},
    };
    bench.enter(&LevelScreen::scene);
    // The table's rows have been to every scene: the first three changes are first visits, as a child
    // who has just chosen a pet makes them; the last comes back to a scene seen two changes before.
    bench.forgetKeptPictures();
    for (const Change& change : changes) {
        bench.play().frames(10);
        bench.drain();
        const auto start = Clock::now();
        change.go(bench);
        bench.play().director().mainLoop();
        bench.drain();
        const double ms = msSince(start);
        const double steady = bench.measure({}, 40).ms;
        std::printf("CHANGE\t%s\t%s\t%.2f\t%.2f\n", change.key, change.label, ms, steady);
        std::fflush(stdout);
    }
}

// A long painting session, then a lost context: the wash layer's record and the time until the scene
// shows again, against a steady frame.
void printContextLoss(Bench& bench, int stamps) {
    bench.enter(&Level3_Dog_Bath::scene);
    auto& play = bench.play();
    BathScene* bath = play.layer<BathScene>();
    play.tap(centreOf(*bath->toolItem(BathScene::Tool::Cream1)));
    const Vec2 pet = bath->context().petSprite->position();
    play.press(sweeping(pet, 100, 0));
    for (int i = 1; i * 100 <= stamps; ++i) {
        play.moveTo(sweeping(pet, 100, i));
        if (i % 50 == 0) {
            play.frames(1);
        }
    }
    play.frames(1);
    const double recordBytes =
        static_cast<double>(bath->wash().texture()->recordedQuadCount() * sizeof(snug::Quad));
    const double steady = bench.measure({}, 40).ms;
    bench.drain();
    const auto start = Clock::now();
    play.director().contextLost();
    play.director().contextRestored();
    play.director().mainLoop();
    bench.drain();
    const double restore = msSince(start);
    const auto replayStart = Clock::now();
    bath->wash().texture()->restoreContent();
    bench.drain();
    const double replay = msSince(replayStart);
    std::printf("RESTORE\t%d\t%.0f\t%.2f\t%.2f\t%.2f\n", stamps, recordBytes, restore, replay, steady);
    std::fflush(stdout);
}

long statusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line)) {
        if (line.compare(0, length, field) == 0) {
            return std::atol(line.c_str() + length + 1);
        }
    }
    return 0;
}

// Tours of all nine scenes, a few frames in each.
void printMemory(Bench& bench, int tours) {
    const SceneFactory tour[] = {
        &SplashActivity::scene,  &HelloWorld::scene,         &LevelScreen::scene,
        &Level3_Dog_Bath::scene, &Level3_Dog_HairCut::scene, &Level3_Dog_DressUp::scene,
        &Level4_Cat_Bath::scene, &Level4_Cat_HairCut::scene, &Level4_Cat_DressUp::scene};
    std::uint64_t largest = 0;
    // What the scene itself holds: its pictures and render targets, not the kept pictures of earlier ones.
    std::uint64_t largestHeld = 0;
    long afterFirst = 0;
    for (int t = 0; t < tours; ++t) {
        for (SceneFactory factory : tour) {
            bench.play().director().purgeCachedTextures();
            bench.enter(factory);
            bench.play().frames(3);
            largest = std::max(largest, bench.counting().liveTextureBytes());
#if !SNUG_BENCH_RENDERER_LOADS
            largestHeld = std::max(largestHeld, bench.counting().liveTextureBytes() -
                                                    bench.play().director().textureCache().keptBytes());
#endif
        }
        if (t == 0) {
            afterFirst = statusKiB("VmRSS:");
        }
        if (std::getenv("SNUG_BENCH_TOUR_TRACE")) {
            if (std::getenv("SNUG_BENCH_TRIM")) {
                malloc_trim(0);
            }
            std::fprintf(stderr, "tour %d: rss %ld KiB, nodes %zu, live textures %llu bytes\n", t,
                         statusKiB("VmRSS:"), snug::Node::liveCount(),
                         static_cast<unsigned long long>(bench.counting().liveTextureBytes()));
        }
    }
    std::printf("MEMORY\t%d\t%.1f\t%.1f\t%.1f\t%.1f\t%.1f\n", tours, statusKiB("VmHWM:") / 1024.0,
                static_cast<double>(largest) / (1024.0 * 1024.0), afterFirst / 1024.0,
                statusKiB("VmRSS:") / 1024.0, static_cast<double>(largestHeld) / (1024.0 * 1024.0));
#if !SNUG_BENCH_RENDERER_LOADS
    // What a trim gives back: the kept pictures, in texture bytes and in resident memory.
    snug::TextureCache& cache = bench.play().director().textureCache();
    const double heldBefore = static_cast<double>(bench.counting().liveTextureBytes()) / (1024.0 * 1024.0);
    const double rssBefore = statusKiB("VmRSS:") / 1024.0;
    const double kept = static_cast<double>(cache.releaseKept()) / (1024.0 * 1024.0);
    malloc_trim(0);
    std::printf("TRIM\t%.1f\t%.1f\t%.1f\t%.1f\t%.1f\n", kept, heldBefore,
                static_cast<double>(bench.counting().liveTextureBytes()) / (1024.0 * 1024.0), rssBefore,
                statusKiB("VmRSS:") / 1024.0);
#endif
}

} // namespace

int main(int argc, char** argv) {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("LP_NUM_THREADS", "2", 0);
    int frames = 120;
    int memoryTours = 0;
    bool trace = false;
    const char* only = nullptr;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--trace") == 0) {
            trace = true;
        } else if (std::strcmp(argv[i], "--whole") == 0) {
#if __has_include("engine/picture_coverage.hpp")
            snug::DrawContext::setShortcuts(false);
#endif
        } else if (std::strcmp(argv[i], "--frames") == 0 && hasValue) {
            frames = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--only") == 0 && hasValue) {
            only = argv[++i];
        } else if (std::strcmp(argv[i], "--memory") == 0 && hasValue) {
            memoryTours = std::max(1, std::atoi(argv[++i]));
        }
    }
    Gl gl;
    gl.egl = std::make_unique<snug::HeadlessEglContext>();
    if (!gl.egl->ok()) {
        std::fprintf(stderr, "no headless EGL context: %s\n", gl.egl->error().c_str());
        return 1;
    }
    gl.gles = std::make_unique<snug::Gles2Renderer>();
    gl.gles->useOffscreenWindow(1024, 768);
    gl.counting = std::make_unique<snug::bench::CountingRenderer>(*gl.gles);
    snug::setAssetRoot(SNUG_BENCH_ASSET_DIR);
    {
        Bench bench(gl);
        if (memoryTours > 0) {
            printMemory(bench, memoryTours);
        } else {
            if (only && std::strcmp(only, "restore") == 0) {
                printContextLoss(bench, 100000);
                return 0;
            }
            printTable(bench, frames, trace, only);
            if (trace || only) {
                return 0;
            }
            printSceneChanges(bench);
            printContextLoss(bench, 100000);
        }
        bench.play().release();
    }
    gl.counting.reset();
    gl.gles.reset();
    return 0;
}
