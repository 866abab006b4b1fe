// The drawing shortcuts (culling, opaque pictures without blending, clear margins left out, nearest
// texels where texels land on whole pixels, the wash layer shown only where it differs from the
// background below, what lies under the bath's wash layer drawn only inside its holes' box, the salon's and
// the dress-up's still children shown through one kept picture, redrawn only around what changed) change
// no pixel: every scene is played twice on a real GLES2 context (Mesa's llvmpipe, headless), once drawn
// whole and once with the shortcuts, and every screenshot of the two plays must be identical. In a
// stretched window a part of a picture interpolates its texture coordinates a rounding apart from the
// whole picture's: there the two stay within two levels on a few pixels.

#include "engine/asset_path.hpp"
#include "engine/draw_context.hpp"
#include "engine/layer_composition.hpp"
#include "engine/menu.hpp"
#include "engine/particles.hpp"
#include "engine/sprite.hpp"
#include "game/bath/bath_scene.hpp"
#include "game/common/analytics_settings.hpp"
#include "game/common/game_state.hpp"
#include "game/common/view_squeeze.hpp"
#include "game/dressup/dressup_scene.hpp"
#include "game/salon/haircut_scene.hpp"
#include "game/screens/splash_activity.hpp"
#include "tests/support/gl_rig.hpp"
#include "tests/support/scenario.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using snug::Vec2;
using snug::testing::Scenario;

using Shots = std::vector<std::vector<std::uint8_t>>;
using Shoot = std::function<void()>;

Vec2 centreOf(const snug::Node& node) {
    return node.convertToWorldSpace({node.contentSize().width / 2, node.contentSize().height / 2});
}

Vec2 onCircle(Vec2 centre, float radius, float step, int i) {
    const float angle = static_cast<float>(i) * step / radius;
    return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

struct PlayCase {
    const char* name;
    std::shared_ptr<snug::Scene> (*scene)();
    // The play, shooting where it likes; `lose` loses the graphics context and gets it back.
    void (*play)(Scenario&, const Shoot& shot, const Shoot& lose);
};

void frontScreens(Scenario& play, const Shoot& shot, const Shoot&) {
    shot();
    play.tap({538, 203}); // play -> home
    play.frames(3);
    shot();
    play.tap({772, 204}); // start -> pet choice
    play.frames(3);
    shot();
}

// The host squeezes the view while the home screen shows, and lets it go again: below the squeezed
// scene the window shows its clear colour, never what an earlier frame left there.
void homeSqueezed(Scenario& play, const Shoot& shot, const Shoot&) {
    play.tap({538, 203}); // play -> home
    play.frames(3);
    shot();
    requestViewSqueeze("80");
    play.frames(10);
    shot();
    play.wait(0.6);
    shot();
    requestViewSqueeze("100");
    play.frames(10);
    shot();
}

// Creams rubbed in slow and fast strokes, in the painting phase and, after a tool pick, the resting one.
void bath(Scenario& play, const Shoot& shot, const Shoot&) {
    BathScene& scene = *play.layer<BathScene>();
    shot();
    play.tap(centreOf(*scene.toolItem(BathScene::Tool::Cream1)));
    const Vec2 pet = scene.context().petSprite->position();
    play.press(onCircle(pet, 110, 12, 0));
    for (int i = 1; i <= 30; ++i) {
        play.moveTo(onCircle(pet, 110, 12, i));
        play.frames(1);
    }
    shot();
    play.moveTo({pet.x - 165, pet.y});
    play.moveTo({pet.x + 165, pet.y - 20});
    play.frames(1);
    shot();
    play.release();
    play.tap(centreOf(*scene.toolItem(BathScene::Tool::Shower)));
    play.wait(0.6);
    shot();
    play.tap(centreOf(*scene.toolItem(BathScene::Tool::Cream2)));
    play.press({pet.x, pet.y + 120});
    play.drag({pet.x + 40, pet.y - 150}, 12);
    play.release();
    play.frames(2);
    shot();
}

// Short strokes far apart, in both creams, so the box of the wash layer's holes jumps across the pet
// and round it; then a lost context, and strokes after it.
void bathScattered(Scenario& play, const Shoot& shot, const Shoot& lose) {
    BathScene& scene = *play.layer<BathScene>();
    const Vec2 pet = scene.context().petSprite->position();
    const auto stroke = [&](Vec2 from, Vec2 by) {
        play.press(from);
        play.drag({from.x + by.x, from.y + by.y}, 6);
        play.release();
        play.frames(1);
        shot();
    };
    play.tap(centreOf(*scene.toolItem(BathScene::Tool::Cream1)));
    shot();
    stroke({pet.x - 120, pet.y + 90}, {30, 0});
    stroke({pet.x + 130, pet.y - 100}, {0, 40});
    stroke({pet.x + 10, pet.y + 160}, {-25, -25});
    lose();
    play.frames(1);
    shot();
    play.tap(centreOf(*scene.toolItem(BathScene::Tool::Cream2)));
    stroke({pet.x - 150, pet.y - 140}, {60, 10});
    stroke({pet.x + 60, pet.y}, {0, -60});
    lose();
    play.frames(1);
    shot();
}

// Cutting over the head until locks fall past the bottom of the screen.
void salon(Scenario& play, const Shoot& shot, const Shoot&) {
    HairCutScene& scene = *play.layer<HairCutScene>();
    shot();
    play.tap(scene.toolIcon(HairCutScene::Scissors)->position());
    const Vec2 head{512, 540};
    play.press(onCircle(head, 90, 9, 0));
    for (int i = 1; i <= 90; ++i) {
        play.moveTo(onCircle(head, 90, 9, i));
        play.frames(1);
        if (i % 30 == 0) {
            shot();
        }
    }
    play.release();
    play.wait(2);
    shot();
}

// Every panel: its items slide in from outside the window.
void dressUp(Scenario& play, const Shoot& shot, const Shoot&) {
    DressUpScene& scene = *play.layer<DressUpScene>();
    shot();
    scene.HatAction();
    play.frames(8);
    shot();
    play.wait(1);
    shot();
    scene.SunglassAction();
    play.wait(1);
    shot();
    scene.BackgroundAction();
    play.wait(1);
    shot();
}

// A hat stamped and dragged across the pet and over the panel, let go, a dress worn; a lost context
// between the drags. The still room, pet and clothes show through the kept picture.
void dressUpDrag(Scenario& play, const Shoot& shot, const Shoot& lose) {
    DressUpScene& scene = *play.layer<DressUpScene>();
    const auto dragHat = [&](Vec2 from, Vec2 by) {
        play.press(from);
        for (int i = 1; i <= 24; ++i) {
            play.moveTo(
                {from.x + by.x * static_cast<float>(i) / 24, from.y + by.y * static_cast<float>(i) / 24});
            play.frames(1);
            if (i % 8 == 0) {
                shot();
            }
        }
        play.release();
        play.frames(static_cast<int>(snug::LayerComposition::kSettleFrames) + 2);
        shot();
    };
    scene.HatAction();
    play.frames(8);
    play.tap(scene.category(DressUpCategory::Hat).items[1]->position());
    play.frames(2);
    shot();
    dragHat({512, 400}, {420, -120});
    lose();
    play.frames(1);
    shot();
    scene.DressAction();
    play.frames(2);
    play.tap(scene.category(DressUpCategory::Dress).items[2]->position());
    play.frames(2);
    shot();
    dragHat({932, 280}, {-480, 200});
    lose();
    play.frames(1);
    shot();
}

// Combing, blowing and cutting round the head, a lost context after the dryer and at the end.
void salonTools(Scenario& play, const Shoot& shot, const Shoot& lose) {
    HairCutScene& scene = *play.layer<HairCutScene>();
    const Vec2 head{512, 540};
    for (const HairCutScene::Tool tool :
         {HairCutScene::Comb, HairCutScene::BlowDryer, HairCutScene::Scissors}) {
        play.tap(scene.toolIcon(tool)->position());
        play.press(onCircle(head, 80, 10, 0));
        for (int i = 1; i <= 30; ++i) {
            play.moveTo(onCircle(head, 80, 10, i));
            play.frames(1);
            if (i == 15) {
                shot();
            }
        }
        play.release();
        play.frames(3);
        shot();
        if (tool == HairCutScene::BlowDryer) {
            lose();
            play.frames(1);
            shot();
        }
    }
    lose();
    play.frames(1);
    shot();
}

// A dye sprayed over the head, then the comb worked along the hair's side, where the box redrawn in the
// kept picture cuts through strands that reach out of it; a lost context after the redraws.
void salonDyeAndComb(Scenario& play, const Shoot& shot, const Shoot& lose) {
    HairCutScene& scene = *play.layer<HairCutScene>();
    const Vec2 head{512, 540};
    play.tap(scene.colourButton(7)->position());
    play.press(onCircle(head, 70, 12, 0));
    for (int i = 1; i <= 20; ++i) {
        play.moveTo(onCircle(head, 70, 12, i));
        play.frames(1);
    }
    play.release();
    play.frames(static_cast<int>(snug::LayerComposition::kSettleFrames) + 2);
    shot();
    play.tap(scene.toolIcon(HairCutScene::Comb)->position());
    play.press({430, 520});
    for (int i = 1; i <= 24; ++i) {
        play.moveTo({430 + 2 * static_cast<float>(i), 520 - 5 * static_cast<float>(i)});
        play.frames(1);
        if (i % 8 == 0) {
            shot();
        }
    }
    lose();
    play.frames(1);
    shot();
    play.release();
    play.frames(3);
    shot();
}

void PrintTo(const PlayCase& playCase, std::ostream* os) {
    *os << playCase.name;
}

const PlayCase kCases[] = {
    {"Front", &SplashActivity::scene, frontScreens},
    {"HomeSqueezed", &SplashActivity::scene, homeSqueezed},
    {"DogBath", &Level3_Dog_Bath::scene, bath},
    {"CatBath", &Level4_Cat_Bath::scene, bath},
    {"DogBathScattered", &Level3_Dog_Bath::scene, bathScattered},
    {"CatBathScattered", &Level4_Cat_Bath::scene, bathScattered},
    {"DogSalon", &Level3_Dog_HairCut::scene, salon},
    {"CatSalon", &Level4_Cat_HairCut::scene, salon},
    {"DogDressUp", &Level3_Dog_DressUp::scene, dressUp},
    {"CatDressUp", &Level4_Cat_DressUp::scene, dressUp},
    {"DogDressUpDrag", &Level3_Dog_DressUp::scene, dressUpDrag},
    {"CatDressUpDrag", &Level4_Cat_DressUp::scene, dressUpDrag},
    {"DogSalonTools", &Level3_Dog_HairCut::scene, salonTools},
    {"CatSalonTools", &Level4_Cat_HairCut::scene, salonTools},
    {"DogSalonDyeAndComb", &Level3_Dog_HairCut::scene, salonDyeAndComb},
    {"CatSalonDyeAndComb", &Level4_Cat_HairCut::scene, salonDyeAndComb},
};

class DrawShortcutsPixelsTest : public ::testing::TestWithParam<PlayCase> {
protected:
    void SetUp() override {
        snug::setAssetRoot(SNUG_TEST_ASSET_DIR);
        m_gl = std::make_unique<snug::testing::GlRig>();
        if (!m_gl->hasContext()) {
            GTEST_SKIP() << m_gl->error();
        }
        ASSERT_TRUE(m_gl->renderer().ok());
    }
    void TearDown() override {
        snug::DrawContext::setShortcuts(true);
        m_gl.reset();
    }

    // Both plays in a window of width x height pixels showing the 1024 x 768 design.
    std::pair<Shots, Shots> playTwice(int width, int height) {
        m_width = width;
        m_height = height;
        m_gl->renderer().useOffscreenWindow(width, height);
        Shots whole = playOnce(false);
        Shots quick = playOnce(true);
        return {std::move(whole), std::move(quick)};
    }

    struct Difference {
        std::size_t channels = 0;
        int worst = 0;
        std::size_t firstPixel = 0;
    };
    [[nodiscard]] Difference compare(const std::vector<std::uint8_t>& a,
                                     const std::vector<std::uint8_t>& b) const {
        Difference d;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
            const int diff = std::abs(int{a[i]} - int{b[i]});
            if (diff != 0 && d.channels++ == 0) {
                d.firstPixel = i / 4;
            }
            d.worst = std::max(d.worst, diff);
        }
        return d;
    }

    Shots playOnce(bool shortcuts) {
        snug::DrawContext::setShortcuts(shortcuts);
        snug::ParticleEmitter::reseedAll(0x5EEDu);
        resetGameState();
        analyticsSettings() = {};
        Shots shots;
        Scenario play(&m_gl->renderer());
        // The window's pixels, as a host tells them: kept pictures are made at that size.
        play.director().setFrameSize(static_cast<float>(m_width), static_cast<float>(m_height));
        play.start(GetParam().scene());
        GetParam().play(
            play,
            [&] {
                play.director().drawScene();
                shots.push_back(m_gl->renderer().readPixels(snug::kWindowTarget, 0, 0, m_width, m_height));
            },
            [&] { ASSERT_TRUE(m_gl->loseContext(play.director())); });
        play.release();
        return shots;
    }

    std::unique_ptr<snug::testing::GlRig> m_gl;
    int m_width = 1024;
    int m_height = 768;
};

TEST_P(DrawShortcutsPixelsTest, EveryScreenshotIsTheWholeDrawingsOwn) {
    const auto [whole, quick] = playTwice(1024, 768);
    ASSERT_EQ(whole.size(), quick.size());
    ASSERT_FALSE(whole.empty());
    for (std::size_t shot = 0; shot < whole.size(); ++shot) {
        ASSERT_EQ(whole[shot].size(), 1024u * 768u * 4u) << "shot " << shot;
        ASSERT_EQ(quick[shot].size(), whole[shot].size()) << "shot " << shot;
        const Difference d = compare(whole[shot], quick[shot]);
        EXPECT_EQ(d.channels, 0u) << "shot " << shot << ": " << d.channels
                                  << " channels differ, worst off by " << d.worst << ", first at pixel ("
                                  << d.firstPixel % 1024 << ", " << d.firstPixel / 1024 << ")";
    }
}

TEST_P(DrawShortcutsPixelsTest, AStretchedWindowStaysWithinARounding) {
    const auto [whole, quick] = playTwice(1280, 800);
    ASSERT_EQ(whole.size(), quick.size());
    ASSERT_FALSE(whole.empty());
    const std::size_t channels = 1280u * 800u * 4u;
    for (std::size_t shot = 0; shot < whole.size(); ++shot) {
        ASSERT_EQ(whole[shot].size(), channels) << "shot " << shot;
        ASSERT_EQ(quick[shot].size(), channels) << "shot " << shot;
        const Difference d = compare(whole[shot], quick[shot]);
        EXPECT_LE(d.worst, 2) << "shot " << shot;
        EXPECT_LE(d.channels, channels / 1000) << "shot " << shot << ": at most one channel in a thousand";
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, DrawShortcutsPixelsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
