// The salon's and the dress-up's kept picture on a real GLES2 context (Mesa's llvmpipe, headless): what
// stands still is drawn into it once and shown from it, what moves draws live, and the picture is made
// again only when something in it changes. That its pixels are the whole drawing's is the shortcuts
// pixel test's part; this one makes sure the picture is really used, and made no more often than needed.

#include "engine/asset_path.hpp"
#include "engine/draw_context.hpp"
#include "engine/layer_composition.hpp"
#include "engine/sprite.hpp"
#include "game/common/analytics_settings.hpp"
#include "game/common/game_state.hpp"
#include "game/dressup/dressup_scene.hpp"
#include "game/salon/haircut_scene.hpp"
#include "tests/support/gl_rig.hpp"
#include "tests/support/scenario.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>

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

class KeptPicture : public ::testing::TestWithParam<PetScenes> {
protected:
    void SetUp() override {
        snug::setAssetRoot(SNUG_TEST_ASSET_DIR);
        resetGameState();
        analyticsSettings() = {};
        m_gl = std::make_unique<snug::testing::GlRig>();
        if (!m_gl->hasContext()) {
            GTEST_SKIP() << m_gl->error();
        }
        ASSERT_TRUE(m_gl->renderer().ok());
        m_gl->renderer().useOffscreenWindow(1024, 768);
        play = std::make_unique<snug::testing::Scenario>(&m_gl->renderer());
    }
    void TearDown() override {
        snug::DrawContext::setShortcuts(true);
        play.reset();
        m_gl.reset();
    }

    // Draw calls of one more frame.
    std::uint64_t drawsOfAFrame() {
        play->frames(1);
        return m_gl->renderer().drawCalls();
    }

    std::unique_ptr<snug::testing::GlRig> m_gl;
    std::unique_ptr<snug::testing::Scenario> play;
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

    // A dress worn changes the picture at once, and once.
    scene.DressAction();
    play->frames(2);
    const std::uint64_t beforeWearing = kept.compositions();
    play->tap(scene.category(DressUpCategory::Dress).items[2]->position());
    play->frames(3);
    EXPECT_EQ(kept.compositions(), beforeWearing + 1);
    EXPECT_TRUE(kept.holds(*scene.wardrobe().dressSprite));
}

TEST_P(KeptPicture, TheSalonHoldsTheRoomAndBodyAndCutsTheStrandsLive) {
    play->start(GetParam().salon());
    HairCutScene& scene = *play->layer<HairCutScene>();
    ASSERT_NE(scene.composition(), nullptr);
    play->tap(scene.toolIcon(HairCutScene::Scissors)->position());
    const Vec2 head{512, 540};
    const auto at = [head](int i) {
        const float angle = static_cast<float>(i) * 9 / 90;
        return Vec2{head.x + 90 * std::cos(angle), head.y + 90 * std::sin(angle)};
    };
    play->press(at(0));
    for (int i = 1; i <= kSettle + 2; ++i) {
        play->moveTo(at(i));
        play->frames(1);
    }
    const snug::LayerComposition& kept = *scene.composition();
    const std::uint64_t madeSoFar = kept.compositions();
    for (int i = kSettle + 3; i <= 60; ++i) {
        play->moveTo(at(i));
        EXPECT_LE(drawsOfAFrame(), 12u) << "move " << i;
    }
    EXPECT_GT(kept.heldCount(), 0u);
    EXPECT_TRUE(kept.holds(*scene.colourButton(1)));
    for (int i = 0; i < kHairStrandCount; ++i) {
        ASSERT_FALSE(kept.holds(*scene.hair().longStrand(i))) << "strand " << i;
        ASSERT_FALSE(kept.holds(*scene.hair().shortStrand(i))) << "strand " << i;
    }
    // The scissors and the falling locks move; the rest stands: the picture is not made every frame.
    EXPECT_LE(kept.compositions() - madeSoFar, 4u);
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
