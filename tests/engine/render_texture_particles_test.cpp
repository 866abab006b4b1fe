/*
 * Plays a small scene on a renderer that only counts draw calls and checks what render textures
 * record and how particle emitters live and draw. Both fixtures share one setup: a folder with a
 * white picture as asset root, then a started scenario whose director gives access to the texture
 * cache. The render texture tests read back draw calls and recorded quads; the particle tests let
 * scenario time pass and look at the emitter's count, or visit it with a recording renderer to
 * measure the quad it draws.
 */
#include "engine/asset_path.hpp"
#include "engine/backends/fake/recording_renderer.hpp"
#include "engine/backends/null/null_renderer.hpp"
#include "engine/draw_context.hpp"
#include "engine/layer.hpp"
#include "engine/particles.hpp"
#include "engine/render_texture.hpp"
#include "engine/sprite.hpp"
#include "engine/texture_cache.hpp"
#include "tests/support/png_fixture.hpp"
#include "tests/support/scenario.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace snug {
namespace {

class RenderTextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        setAssetRoot(pictures.path());
        pictures.solid("brush.png", 8, 8, {255, 255, 255, 255});
        play.start(Scene::create());
    }
    testing::PictureFolder pictures;
    testing::Scenario play;
};

TEST_F(RenderTextureTest, StampsBetweenBeginAndEndGoOutAsOneDrawCall) {
    auto target = RenderTexture::create(1024, 768);
    auto brush = Sprite::create("brush.png");
    auto& renderer = play.fakes().nullRenderer;
    target->clear(0, 0, 0, 1);
    // Counted after the clear, so whatever the clear costs stays out of the difference.
    const auto before = renderer.drawCalls();
    target->begin();
    target->setColorMask({false, false, false, true});
    // One picture and one state for all 300 quads is what lets them go out as a single batch.
    for (int i = 0; i < 300; ++i) {
        brush->setPosition(static_cast<float>(i), 100);
        target->drawNode(*brush);
    }
    target->end();
    EXPECT_EQ(renderer.drawCalls() - before, 1u);
    EXPECT_EQ(target->recordedQuadCount(), 300u);
}

TEST_F(RenderTextureTest, ClearForgetsTheRecordAndShowsThroughItsSprite) {
    auto target = RenderTexture::create(64, 32);
    auto brush = Sprite::create("brush.png");
    target->begin();
    target->drawNode(*brush);
    target->end();
    ASSERT_EQ(target->recordedQuadCount(), 1u);
    target->clear(0, 0, 0, 1);
    EXPECT_EQ(target->recordedQuadCount(), 0u);
    ASSERT_NE(target->sprite(), nullptr);
    EXPECT_EQ(target->sprite()->contentSize(), (Size{64, 32}));
    EXPECT_EQ(target->sprite()->texture()->handle(), target->handle());
}

TEST_F(RenderTextureTest, TheRecordKeepsItsPicturesThroughAPurge) {
    auto target = RenderTexture::create(64, 32);
    {
        // The sprite dies with this block, so after it only the record can keep brush.png from
        // being purged.
        auto brush = Sprite::create("brush.png");
        target->begin();
        target->drawNode(*brush);
        target->end();
    }
    play.director().purgeCachedTextures();
    EXPECT_TRUE(play.director().textureCache().contains("brush.png")) << "a replay still needs it";
}

TEST_F(RenderTextureTest, DrawingOutsideBeginAndEndDoesNothing) {
    auto target = RenderTexture::create(64, 32);
    auto brush = Sprite::create("brush.png");
    target->drawNode(*brush);
    EXPECT_EQ(target->recordedQuadCount(), 0u);
}

class ParticleTest : public RenderTextureTest {};

TEST_F(ParticleTest, SnowWithOneParticleEmitsAtOnceFallsAndRemovesItself) {
    auto emitter = ParticleEmitter::createSnow(1);
    emitter->setTexture(play.director().textureCache().addImage("brush.png"));
    emitter->setPosition(500, 400);
    emitter->setGravity({-300, -500});
    emitter->setDuration(2);
    emitter->setAutoRemoveOnFinish(true);
    // The scene holds the only strong reference once emitter is reset, so an expired weak pointer
    // means the emitter was removed.
    std::weak_ptr<Node> weak = emitter;
    play.scene()->addChild(emitter, 4);
    emitter.reset();
    play.frames(1);
    ASSERT_FALSE(weak.expired());
    EXPECT_EQ(static_cast<ParticleEmitter*>(weak.lock().get())->particleCount(), 1u);
    play.wait(1);
    EXPECT_LE(static_cast<ParticleEmitter*>(weak.lock().get())->particleCount(), 1u);
    // Five seconds and a frame will have passed, against an emission of two; the rest is time for
    // the last particle to die.
    play.wait(4);
    EXPECT_TRUE(weak.expired()) << "gone once emission ended and its particle died";
}

// A cut lock falls as its tip: the particle shows the top share of the picture, in the picture's own
// proportions, and a share out of range shows it whole.
TEST_F(ParticleTest, APictureTopShowsOnlyThatShareOfThePicture) {
    pictures.solid("lock.png", 10, 40, {200, 150, 100, 255});
    // For the 10 x 40 picture a share of 0.25 leaves 10 x 10, so height over width is 1 and the
    // bottom edge sits at v 0.25. Shares of 7 and NaN give the whole picture, 40 / 10 = 4.
    struct Case {
        float share;
        float heightOverWidth; // of the drawn particle
        float bottomV;         // the texture coordinate of its bottom edge (0 is the picture's top)
    };
    for (const Case c : {Case{1.0f, 4.0f, 1.0f}, Case{0.25f, 1.0f, 0.25f}, Case{0.5f, 2.0f, 0.5f},
                         Case{7.0f, 4.0f, 1.0f}, Case{std::numeric_limits<float>::quiet_NaN(), 4.0f, 1.0f}}) {
        auto emitter = ParticleEmitter::createSnow(1);
        emitter->setTexture(play.director().textureCache().addImage("lock.png"));
        emitter->setPictureTop(c.share);
        emitter->setSpin(0, 0);
        play.scene()->addChild(emitter);
        play.frames(1);
        NullRenderer null;
        RecordingRenderer recording(null);
        {
            // The context ends with this block, before the runs are read, so nothing it may still
            // hold is missed.
            DrawContext context(recording);
            emitter->visit(context, Affine{});
        }
        const auto& runs = recording.runs(kWindowTarget);
        ASSERT_EQ(runs.size(), 1u) << c.share;
        ASSERT_EQ(runs[0].quads.size(), 1u);
        const Quad& q = runs[0].quads[0];
        // Lengths along the edges instead of plain x and y differences, so a turned quad measures
        // the same. Corner 0 to 1 is the width, corner 0 to 2 the height.
        const float w = std::hypot(q.corner[1].x - q.corner[0].x, q.corner[1].y - q.corner[0].y);
        const float h = std::hypot(q.corner[2].x - q.corner[0].x, q.corner[2].y - q.corner[0].y);
        EXPECT_NEAR(h / w, c.heightOverWidth, 1e-3) << c.share;
        EXPECT_NEAR(q.corner[0].v, c.bottomV, 1e-6) << c.share;
        EXPECT_NEAR(q.corner[2].v, 0.0f, 1e-6) << c.share;
        emitter->removeFromParent();
    }
}

TEST_F(ParticleTest, WithoutAutoRemoveTheEmitterStays) {
    auto emitter = ParticleEmitter::createSnow(3);
    emitter->setDuration(0.5f);
    play.scene()->addChild(emitter);
    // Long past the half second of emission, so both the emitting and the particles have ended
    // while the node stays in the scene.
    play.wait(6);
    EXPECT_EQ(emitter->parent(), play.scene());
    EXPECT_FALSE(emitter->isActive());
    EXPECT_EQ(emitter->particleCount(), 0u);
}

} // namespace
} // namespace snug
