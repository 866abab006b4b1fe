// A long painting session in the bath, then a lost GL context (Mesa's llvmpipe, headless): the wash
// layer's record stays short however much was painted, and every pixel comes back.

#include "engine/menu.hpp"
#include "engine/render_texture.hpp"
#include "engine/sprite.hpp"
#include "game/bath/bath_scene.hpp"
#include "tests/support/gl_scenario.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using snug::Vec2;

class LongPaintingTest : public snug::testing::GlScenarioTest<> {
protected:
    void SetUp() override {
        GlScenarioTest::SetUp();
        if (stoppedShort()) {
            return;
        }
        play->start(Level3_Dog_Bath::scene());
        bath = play->layer<BathScene>();
        ASSERT_NE(bath, nullptr);
        const snug::MenuItemImage& cream = *bath->toolItem(BathScene::Tool::Cream1);
        play->tap(cream.convertToWorldSpace({cream.contentSize().width / 2, cream.contentSize().height / 2}));
    }
    [[nodiscard]] std::vector<std::uint8_t> washPixels() const {
        return m_gl->renderer().readPixels(bath->wash().texture()->handle(), 0, 0, 1024, 768);
    }
    void loseContext() { ASSERT_TRUE(m_gl->loseContext(play->director())); }
    // Zigzags over the pet, `moves` move events of about 120 units each.
    void paint(int moves) {
        const Vec2 pet = bath->context().petSprite->position();
        play->press({pet.x - 60, pet.y - 100});
        for (int i = 1; i <= moves; ++i) {
            const float x = i % 2 == 0 ? pet.x - 60 : pet.x + 60;
            play->moveTo({x, pet.y - 100 + static_cast<float>(i % 40) * 5});
        }
        play->release();
    }

    BathScene* bath = nullptr;
};

TEST_F(LongPaintingTest, TheRecordStaysShortAndEveryPixelComesBack) {
    paint(100); // some 12,000 stamps
    EXPECT_LE(bath->wash().texture()->recordedQuadCount(), snug::RenderTexture::kRecordLimit);
    const std::vector<std::uint8_t> painted = washPixels();
    ASSERT_EQ(painted.size(), 1024u * 768u * 4u);
    std::size_t erased = 0;
    for (std::size_t i = 3; i < painted.size(); i += 4) {
        erased += painted[i] == 0 ? 1 : 0;
    }
    ASSERT_GT(erased, 10000u) << "the strokes erased a patch";

    loseContext();
    EXPECT_TRUE(washPixels() == painted) << "the kept pixels and the short record give the same picture";

    // Painting goes on after the restore, and a second loss keeps that too.
    paint(7);
    const std::vector<std::uint8_t> more = washPixels();
    loseContext();
    EXPECT_TRUE(washPixels() == more);
}

TEST_F(LongPaintingTest, ASnapshotAfterAFoldStartsAfresh) {
    paint(20);
    // The snapshot is retaken directly, without a cream pick, so the layer must come back without
    // the holes of the 20 moves before it.
    bath->clearTexture();
    const std::vector<std::uint8_t> fresh = washPixels();
    loseContext();
    EXPECT_TRUE(washPixels() == fresh) << "nothing of the painting before the snapshot returns";
}

} // namespace
