// The salon's and the dress-up's kept picture on a real GLES2 context (Mesa's llvmpipe, headless): what
// stands still is drawn into it once and shown from it, what moves draws live, and the picture is made
// again only when something in it changes (only around it, where that is small). That its pixels are the
// whole drawing's is the shortcuts pixel test's part; this one makes sure the picture is really used, and
// made no more often than needed.

#include "engine/draw_context.hpp"
#include "engine/layer_composition.hpp"
#include "engine/sprite.hpp"
#include "game/dressup/dressup_scene.hpp"
#include "game/salon/haircut_scene.hpp"
#include "tests/support/gl_scenario.hpp"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

using snug::Vec2;

struct PetScenes {
    const char* name;
    std::shared_ptr<snug::Scene> (*salon)();
    std::shared_ptr<snug::Scene> (*dressUp)();
};

const PetScenes kPets[] = {
    {"Dog", &Level3_Dog_HairCut::scene, &Level3_Dog_DressUp::scene},
    {"Cat", &Level4_Cat_HairCut::scene, &Level4_Cat_DressUp::scene},
};

constexpr int kSettle = static_cast<int>(snug::LayerComposition::kSettleFrames);

class KeptPicture : public snug::testing::GlScenarioTest<::testing::TestWithParam<PetScenes>> {
protected:
    void TearDown() override {
        snug::DrawContext::setShortcuts(true);
        GlScenarioTest::TearDown();
    }

    // Draw calls of one more frame.
    std::uint64_t drawsOfAFrame() {
        play->frames(1);
        return m_gl->renderer().drawCalls();
    }
};

TEST_P(KeptPicture, ADraggedHatMovesOverThePictureWhichIsNotMadeAgainWhileItMoves) {
    play->start(GetParam().dressUp());
    DressUpScene& scene = *play->layer<DressUpScene>();
    ASSERT_NE(scene.composition(), nullptr);
    play->frames(8);
    const snug::LayerComposition& kept = *scene.composition();
    EXPECT_TRUE(kept.holds(*scene.wardrobe().background));
    EXPECT_TRUE(kept.holds(*scene.faceSprite()));
    EXPECT_TRUE(kept.holds(*scene.wardrobe().dressSprite));

    play->tap(scene.category(DressUpCategory::Hat).items[1]->position());
    play->frames(kSettle + 1);
    snug::Sprite* hat = scene.clipArts().lastClipArt;
    ASSERT_NE(hat, nullptr);
    EXPECT_TRUE(kept.holds(*hat)) << "a hat put on and left alone is part of the picture";

    play->press({512, 400});
    const auto at = [](int i) {
        return Vec2{512 + 12 * static_cast<float>(i), 400 - 4 * static_cast<float>(i)};
    };
    for (int i = 1; i <= 4; ++i) {
        play->moveTo(at(i));
        play->frames(1);
    }
    const std::uint64_t madeOnceMoving = kept.compositions();
    for (int i = 5; i <= 24; ++i) {
        play->moveTo(at(i));
        EXPECT_FALSE(kept.holds(*hat)) << "move " << i;
        EXPECT_LE(drawsOfAFrame(), 12u) << "move " << i;
    }
    EXPECT_EQ(kept.compositions(), madeOnceMoving) << "only the hat moved";
    EXPECT_GT(kept.heldCount(), 100u) << "the room, the pet, its hair and clothes stay in the picture";
    EXPECT_TRUE(kept.holds(*scene.wardrobe().background));

    play->release();
    play->frames(kSettle + 1);
    EXPECT_TRUE(kept.holds(*hat)) << "let go, the hat settles into the picture";

    // A dress worn changes the picture at once, and once: made again, or redrawn around the dress.
    scene.DressAction();
    play->frames(2);
    const std::uint64_t beforeWearing = kept.compositions() + kept.patches();
    play->tap(scene.category(DressUpCategory::Dress).items[2]->position());
    play->frames(3);
    EXPECT_EQ(kept.compositions() + kept.patches(), beforeWearing + 1);
    EXPECT_TRUE(kept.holds(*scene.wardrobe().dressSprite));
}

Vec2 roundTheHead(int i) {
    const Vec2 head{512, 540};
    const float angle = static_cast<float>(i) * 9 / 90;
    return Vec2{head.x + 90 * std::cos(angle), head.y + 90 * std::sin(angle)};
}

std::size_t heldStrands(const snug::LayerComposition& kept, const HairCutScene& scene) {
    std::size_t held = 0;
    for (int i = 0; i < kHairStrandCount; ++i) {
        held += kept.holds(*scene.hair().longStrand(i)) ? 1 : 0;
        held += kept.holds(*scene.hair().shortStrand(i)) ? 1 : 0;
    }
    return held;
}

TEST_P(KeptPicture, TheSalonKeepsTheStrandsItCutsInThePictureAndRedrawsOnlyAroundThem) {
    play->start(GetParam().salon());
    HairCutScene& scene = *play->layer<HairCutScene>();
    ASSERT_NE(scene.composition(), nullptr);
    play->tap(scene.toolIcon(HairCutScene::Scissors)->position());
    play->press(roundTheHead(0));
    for (int i = 1; i <= kSettle + 2; ++i) {
        play->moveTo(roundTheHead(i));
        play->frames(1);
    }
    const snug::LayerComposition& kept = *scene.composition();
    const std::uint64_t madeSoFar = kept.compositions();
    const std::uint64_t patchedSoFar = kept.patches();
    for (int i = kSettle + 3; i <= 60; ++i) {
        play->moveTo(roundTheHead(i));
        EXPECT_LE(drawsOfAFrame(), 12u) << "move " << i;
        ASSERT_EQ(heldStrands(kept, scene), 2u * kHairStrandCount) << "move " << i;
    }
    EXPECT_TRUE(kept.holds(*scene.colourButton(1)));
    // Each cut redraws the picture around the strands it shortened, never the whole picture.
    EXPECT_GE(kept.patches() - patchedSoFar, 20u);
    EXPECT_LE(kept.compositions() - madeSoFar, 2u);
}

TEST_P(KeptPicture, TheDryerTurnsEveryStrandSoTheyDrawLiveUntilTheHairSettles) {
    play->start(GetParam().salon());
    HairCutScene& scene = *play->layer<HairCutScene>();
    play->tap(scene.toolIcon(HairCutScene::BlowDryer)->position());
    play->frames(kSettle + 2);
    const snug::LayerComposition& kept = *scene.composition();
    ASSERT_EQ(heldStrands(kept, scene), 2u * kHairStrandCount) << "the hair stands still before the dryer";
    play->press(roundTheHead(0));
    for (int i = 1; i <= 20; ++i) {
        play->moveTo(roundTheHead(i));
        EXPECT_LE(drawsOfAFrame(), 12u) << "move " << i;
    }
    // Redrawing the box round every strand each frame would cost more than drawing them live.
    for (int i = 0; i < kHairStrandCount; ++i) {
        ASSERT_FALSE(kept.holds(*scene.hair().longStrand(i))) << "strand " << i;
    }
    const std::uint64_t patchedWhileBlowing = kept.patches();
    play->moveTo(roundTheHead(21));
    play->frames(1);
    EXPECT_EQ(kept.patches(), patchedWhileBlowing);
    play->release();
    play->frames(2 * kSettle);
    EXPECT_EQ(heldStrands(kept, scene), 2u * kHairStrandCount)
        << "the straightened hair is back in the picture";
}

// A draw under a scissor changes only the pixels inside it, and a clear that follows still fills the
// whole target.
TEST(Scissor, ADrawInsideABoxLeavesEveryOtherPixelAndAClearReachesThemAll) {
    snug::testing::GlRig gl;
    if (!gl.hasContext()) {
        GTEST_SKIP() << gl.error();
    }
    snug::Gles2Renderer& renderer = gl.renderer();
    const snug::TextureInfo target = renderer.createRenderTarget(16, 16);
    ASSERT_NE(target.handle, snug::TextureHandle{});
    const auto pixelAt = [&](int x, int y) {
        const std::vector<std::uint8_t> p = renderer.readPixels(target.handle, x, y, 1, 1);
        return p.empty() ? 0u : (p[0] << 24u) | (p[1] << 16u) | (p[2] << 8u) | p[3];
    };
    renderer.bindTarget(target.handle, 16, 16);
    renderer.clear({0, 0, 1, 1});
    const snug::Color4B red{255, 0, 0, 255};
    // A quad turned a little, over the whole target: only the box may take it.
    const snug::Quad turned{
        {{-4, -2, 0, 0, red}, {20, -5, 1, 0, red}, {-1, 22, 0, 1, red}, {23, 19, 1, 1, red}}};
    snug::DrawState state{
        {}, snug::BlendFunc{snug::BlendFactor::One, snug::BlendFactor::Zero}, {}, {3, 4, 5, 6}};
    renderer.drawQuads(state, std::span<const snug::Quad>(&turned, 1));
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool inside = x >= 3 && x < 8 && y >= 4 && y < 10;
            ASSERT_EQ(pixelAt(x, y), inside ? 0xFF0000FFu : 0x0000FFFFu) << x << "," << y;
        }
    }
    renderer.bindTarget(target.handle, 16, 16);
    renderer.clear({0, 1, 0, 1});
    EXPECT_EQ(pixelAt(0, 0), 0x00FF00FFu);
    EXPECT_EQ(pixelAt(15, 15), 0x00FF00FFu);
    EXPECT_EQ(pixelAt(5, 5), 0x00FF00FFu);
    renderer.releaseTexture(target.handle);
}

TEST_P(KeptPicture, WithoutShortcutsEverythingIsDrawnWhole) {
    snug::DrawContext::setShortcuts(false);
    play->start(GetParam().dressUp());
    play->frames(kSettle + 2);
    const DressUpScene& scene = *play->layer<DressUpScene>();
    EXPECT_EQ(scene.composition()->heldCount(), 0u);
    EXPECT_EQ(scene.composition()->compositions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Pets, KeptPicture, ::testing::ValuesIn(kPets),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
