// Would fewer, stronger stamps keep the look of a cream stroke? A 300-unit stroke in the dog's bath on
// headless GL (Mesa's llvmpipe), drawn as the game draws it (a 64-unit brush every unit) and as groups of
// k stamps, each group one stamp of a k-fold brush at the group's middle (the first and last k stamps
// stay plain, so the stroke's ends stay put): the brush drawn k times on one
// spot of a small render texture (its alpha becomes (1 - a)^k, rounded as k stamps round it), stamped
// with factors Zero / SrcAlpha. Prints the pixels filled and how far the erased alpha strays from the
// game's, for k = 2, 4, 8. Not a change of the game: the numbers for deciding on one.

#include "engine/asset_path.hpp"
#include "engine/backends/egl/headless_egl_context.hpp"
#include "engine/backends/gles2/gles2_renderer.hpp"
#include "engine/menu.hpp"
#include "engine/render_texture.hpp"
#include "engine/sprite.hpp"
#include "game/bath/bath_scene.hpp"
#include "game/common/game_state.hpp"
#include "tests/support/scenario.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using snug::Vec2;
constexpr snug::ColorMask kAlphaOnly{false, false, false, true};

struct Rig {
    std::unique_ptr<snug::HeadlessEglContext> egl;
    std::unique_ptr<snug::Gles2Renderer> renderer;
    std::unique_ptr<snug::testing::Scenario> play;
    BathScene* bath = nullptr;
};

std::vector<std::uint8_t> washAlpha(Rig& rig) {
    const auto rgba = rig.renderer->readPixels(rig.bath->wash().texture()->handle(), 0, 0, 1024, 768);
    std::vector<std::uint8_t> alpha(rgba.size() / 4);
    for (std::size_t i = 0; i < alpha.size(); ++i) {
        alpha[i] = rgba[i * 4 + 3];
    }
    return alpha;
}

void freshSnapshot(Rig& rig) {
    rig.bath->context().cream1Applied = 0;
    rig.bath->clearTexture();
}

// The k-fold brush: the brush k times on one spot.
std::shared_ptr<snug::RenderTexture> kFoldBrush(Rig& rig, int k) {
    auto fold = snug::RenderTexture::create(64, 64);
    auto brush = snug::Sprite::createWithTexture(rig.bath->wash().brush()->texture());
    brush->setBlendFunc(rig.bath->wash().brush()->blendFunc());
    brush->setPosition(32, 32);
    fold->clear(0, 0, 0, 1);
    fold->begin();
    fold->setColorMask(kAlphaOnly);
    for (int i = 0; i < k; ++i) {
        fold->drawNode(*brush);
    }
    fold->end();
    fold->sprite()->setBlendFunc({snug::BlendFactor::Zero, snug::BlendFactor::SrcAlpha});
    return fold;
}

void groupedStroke(Rig& rig, Vec2 from, Vec2 to, int k, snug::RenderTexture& fold) {
    const Vec2 delta = to - from;
    const float distance = delta.length();
    const int stamps = static_cast<int>(distance);
    snug::Sprite& brush = *rig.bath->wash().brush();
    snug::Sprite& folded = *fold.sprite();
    snug::RenderTexture& wash = *rig.bath->wash().texture();
    wash.begin();
    wash.setColorMask(kAlphaOnly);
    // The ends keep their own stamps, so the caps of the stroke stay where the game puts them.
    const auto plain = [&](int i) {
        brush.setPosition(from + delta * (static_cast<float>(i) / distance));
        wash.drawNode(brush);
    };
    const int head = std::min(k, stamps);
    const int groups = std::max(0, stamps - 2 * head) / k;
    for (int i = 0; i < head; ++i) {
        plain(i);
    }
    for (int g = 0; g < groups; ++g) {
        const float middle = static_cast<float>(head + g * k) + static_cast<float>(k - 1) / 2;
        folded.setPosition(from + delta * (middle / distance));
        wash.drawNode(folded);
    }
    for (int i = head + groups * k; i < stamps; ++i) {
        plain(i);
    }
    wash.setColorMask({});
    wash.end();
}

double msOf(Rig& rig, void (*run)(Rig&, void*), void* arg) {
    (void)washAlpha(rig);
    const auto start = std::chrono::steady_clock::now();
    run(rig, arg);
    (void)rig.renderer->readPixels(rig.bath->wash().texture()->handle(), 0, 0, 1, 1);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main() {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("LP_NUM_THREADS", "2", 0);
    Rig rig;
    rig.egl = std::make_unique<snug::HeadlessEglContext>();
    if (!rig.egl->ok()) {
        std::fprintf(stderr, "no headless EGL context: %s\n", rig.egl->error().c_str());
        return 1;
    }
    rig.renderer = std::make_unique<snug::Gles2Renderer>();
    rig.renderer->useOffscreenWindow(1024, 768);
    snug::setAssetRoot(SNUG_BENCH_ASSET_DIR);
    resetGameState();
    rig.play = std::make_unique<snug::testing::Scenario>(rig.renderer.get());
    rig.play->start(Level3_Dog_Bath::scene());
    rig.bath = rig.play->layer<BathScene>();
    const snug::MenuItemImage& cream = *rig.bath->toolItem(BathScene::Tool::Cream1);
    rig.play->tap(cream.convertToWorldSpace({cream.contentSize().width / 2, cream.contentSize().height / 2}));
    const Vec2 pet = rig.bath->context().petSprite->position();
    // Slanted, so stamps fall between pixels as a finger's do.
    static const Vec2 from{pet.x - 140, pet.y - 40};
    static const Vec2 to{pet.x + 140, pet.y + 67.5f};

    struct Game {
        static void stroke(Rig& r, void*) {
            r.play->press(from);
            r.play->moveTo(to);
            r.play->release();
        }
    };
    freshSnapshot(rig);
    const std::vector<std::uint8_t> before = washAlpha(rig);
    double gameMs = 1e9;
    std::vector<std::uint8_t> game;
    for (int rep = 0; rep < 5; ++rep) {
        freshSnapshot(rig);
        gameMs = std::min(gameMs, msOf(rig, &Game::stroke, nullptr));
        game = washAlpha(rig);
    }
    const int stamps = static_cast<int>((to - from).length());
    std::printf("stroke of %d stamps, 64 x 64 brush; game's way: %.2f ms, %.2f screens filled\n", stamps,
                gameMs, stamps * 4096.0 / (1024.0 * 768.0));
    std::printf(
        "| k | stamps | screens filled | ms (best of 5) | pixels differing | > 2 levels | worst | mean over "
        "touched |\n|---|---|---|---|---|---|---|---|\n");
    for (int k : {2, 4, 8}) {
        auto fold = kFoldBrush(rig, k);
        struct Args {
            int k;
            snug::RenderTexture* fold;
        } args{k, fold.get()};
        const auto grouped = [](Rig& r, void* a) {
            const auto* p = static_cast<Args*>(a);
            groupedStroke(r, from, to, p->k, *p->fold);
        };
        double best = 1e9;
        std::vector<std::uint8_t> mine;
        for (int rep = 0; rep < 5; ++rep) {
            freshSnapshot(rig);
            best = std::min(best, msOf(rig, grouped, &args));
            mine = washAlpha(rig);
        }
        std::size_t differing = 0, far = 0, touched = 0;
        int worst = 0;
        double sum = 0;
        for (std::size_t i = 0; i < game.size(); ++i) {
            const int d = std::abs(int{game[i]} - int{mine[i]});
            touched += game[i] != before[i] || mine[i] != before[i] ? 1 : 0;
            differing += d != 0 ? 1 : 0;
            far += d > 2 ? 1 : 0;
            worst = std::max(worst, d);
            sum += d;
        }
        const int head = std::min(k, stamps);
        const int groups = std::max(0, stamps - 2 * head) / k;
        const int drawn = stamps - groups * (k - 1);
        std::printf("| %d | %d | %.2f | %.2f | %zu | %zu | %d | %.2f |\n", k, drawn,
                    drawn * 4096.0 / (1024.0 * 768.0), best, differing, far, worst,
                    touched ? sum / static_cast<double>(touched) : 0.0);
    }
    rig.play->release();
    rig.play.reset();
    rig.renderer.reset();
    return 0;
}
