/*
 * Covers how pictures become textures and how sprites use them: sharing through the cache, failed
 * loads, frame animation, purging and batching. Sprites ask the cache by file name, so the cache's
 * load count shows whether a file was decoded again. A texture stays cached through a purge as
 * long as a sprite or a running animation holds it. The drawing tests count the null renderer's
 * draw calls and quads after a frame.
 */
#include "engine/actions.hpp"
#include "engine/animate.hpp"
#include "engine/asset_path.hpp"
#include "engine/layer.hpp"
#include "engine/sprite.hpp"
#include "engine/texture.hpp"
#include "engine/texture_cache.hpp"
#include "tests/support/png_fixture.hpp"
#include "tests/support/scenario.hpp"

#include <gtest/gtest.h>

namespace snug {
namespace {

class TextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        setAssetRoot(pictures.path());
        pictures.solid("small.png", 20, 10, {255, 0, 0, 255});
        pictures.solid("big.png", 80, 40, {0, 0, 255, 255});
        // Begins like a PNG file and then breaks off, so the failure comes from decoding and not
        // from a file that cannot be found.
        pictures.raw("corrupt.png", "\x89PNG\r\n\x1a\nnot really");
        auto scene = Scene::create();
        play.start(scene);
    }
    TextureCache& cache() { return play.director().textureCache(); }

    testing::PictureFolder pictures;
    testing::Scenario play;
};

TEST_F(TextureTest, APictureIsLoadedOnceAndShared) {
    auto a = Sprite::create("small.png");
    auto b = Sprite::create("small.png");
    // Compares the pointers, so equal pictures in two separate textures would not pass.
    EXPECT_EQ(a->texture(), b->texture());
    EXPECT_EQ(cache().loadCount(), 1u);
    EXPECT_EQ(a->contentSize(), (Size{20, 10}));
}

struct BadPicture {
    const char* name;
};
// Adds a parameter to the texture fixture, so each name runs against a fresh cache and a fresh
// log.
class UnloadablePicture : public TextureTest, public ::testing::WithParamInterface<BadPicture> {};

TEST_P(UnloadablePicture, GivesAnEmptySpriteAndOneLogLine) {
    const std::string name = GetParam().name;
    auto sprite = Sprite::create(name);
    auto again = Sprite::create(name);
    EXPECT_EQ(sprite->contentSize(), (Size{0, 0}));
    EXPECT_TRUE(sprite->texture()->isEmpty());
    // Two sprites asked for the picture but one line is logged, so a failure has to be remembered
    // and not retried, or a bad file would flood the log.
    EXPECT_EQ(play.log().count("texture: cannot load picture \"" + name + "\""), 1u);
    play.scene()->addChild(sprite);
    play.frames(1); // drawing an empty sprite is harmless
}

// Cases are named by index because the file names contain dots and spaces, which GoogleTest does
// not accept in test names.
INSTANTIATE_TEST_SUITE_P(Cases, UnloadablePicture,
                         ::testing::Values(BadPicture{"missing.png"}, BadPicture{"corrupt.png"},
                                           BadPicture{"girl hair.png"}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(TextureTest, SetTextureKeepsTheSpritesRectangle) {
    auto sprite = Sprite::create("small.png");
    sprite->setTexture("big.png");
    EXPECT_EQ(sprite->textureName(), "big.png");
    // Keeps the 20 by 10 of the first picture although big.png is 80 by 40. Code that wants the
    // new picture's size has to set it separately, unlike an animation frame, which brings its
    // own.
    EXPECT_EQ(sprite->contentSize(), (Size{20, 10}));
    EXPECT_EQ(sprite->textureRect(), (Rect{0, 0, 20, 10}));
}

TEST_F(TextureTest, AnAnimationFrameTakesItsOwnPicturesRectangle) {
    auto sprite = Sprite::create("small.png");
    play.scene()->addChild(sprite);
    sprite->runAction(Animate::create(Animation::createWithNames({"big.png", "small.png"}, 1.0f)));
    play.frames(1);
    EXPECT_EQ(sprite->textureName(), "big.png") << "the first frame shows on the first tick";
    EXPECT_EQ(sprite->contentSize(), (Size{80, 40}));
    // The second frame begins after one second, and one tick has already passed, so this wait ends
    // on small.png.
    play.wait(1.0);
    EXPECT_EQ(sprite->textureName(), "small.png");
    EXPECT_EQ(sprite->contentSize(), (Size{20, 10}));
}

TEST_F(TextureTest, RepeatedAnimationAlternatesFramesOnTime) {
    auto sprite = Sprite::create("small.png");
    play.scene()->addChild(sprite);
    sprite->runAction(
        RepeatForever::create(Animate::create(Animation::createWithNames({"big.png", "small.png"}, 2.0f))));
    std::vector<std::string> seen;
    for (int second = 0; second < 8; ++second) {
        // Samples one frame into each second, at frames 1, 61, 121 and so on, to stay off the
        // exact moment of a change. Each picture lasts two seconds and a cycle four, so the names
        // come in pairs and start over at the fifth sample.
        play.frames(1);
        seen.push_back(sprite->textureName());
        play.frames(59);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"big.png", "big.png", "small.png", "small.png", "big.png",
                                              "big.png", "small.png", "small.png"}));
}

TEST_F(TextureTest, PurgeDropsOnlyTexturesNobodyElseHolds) {
    auto shown = Sprite::create("small.png");
    Sprite::create("big.png"); // gone at once: only the cache holds its texture
    ASSERT_EQ(cache().count(), 2u);
    cache().removeUnusedTextures();
    EXPECT_TRUE(cache().contains("small.png"));
    EXPECT_FALSE(cache().contains("big.png"));
    auto again = Sprite::create("small.png");
    // The two loads are the first ones of small.png and big.png; the new sprite finds small.png
    // still cached because shown held it through the purge.
    EXPECT_EQ(cache().loadCount(), 2u) << "a picture in use is never decoded again";
}

TEST_F(TextureTest, AFrameAnimationHoldsItsFramesThroughAPurge) {
    auto sprite = Sprite::create("small.png");
    play.scene()->addChild(sprite);
    sprite->runAction(
        RepeatForever::create(Animate::create(Animation::createWithNames({"big.png", "small.png"}, 0.5f))));
    play.frames(1);
    // At this point the sprite shows big.png, so small.png is kept by the animation alone. If
    // frames were not held, the next change of picture would have to load the file again in the
    // middle of play.
    cache().removeUnusedTextures();
    EXPECT_TRUE(cache().contains("big.png"));
    EXPECT_TRUE(cache().contains("small.png"));
    play.wait(3);
    // Three seconds are three full cycles of two half-second frames, and still no file is read a
    // second time.
    EXPECT_EQ(cache().loadCount(), 2u);
}

TEST_F(TextureTest, SpritesOfOnePictureBatchIntoOneDrawCall) {
    for (int i = 0; i < 50; ++i) {
        auto s = Sprite::create("small.png");
        s->setPosition(static_cast<float>(i * 10), 100);
        play.scene()->addChild(s);
    }
    play.frames(1);
    // Neighbours in drawing order that share a texture are joined, whatever their positions.
    EXPECT_EQ(play.fakes().nullRenderer.drawCalls(), 1u);
    auto other = Sprite::create("big.png");
    play.scene()->addChild(other);
    auto last = Sprite::create("small.png");
    play.scene()->addChild(last);
    play.frames(1);
    // The order is now fifty small, one big, one small. The last sprite cannot join the first run
    // because big.png is drawn between them. The count covers the latest frame alone, otherwise
    // the earlier call would be in it too.
    EXPECT_EQ(play.fakes().nullRenderer.drawCalls(), 3u) << "a change of picture ends a run";
}

TEST_F(TextureTest, InvisibleAndTransparentSpritesDrawNothing) {
    auto hidden = Sprite::create("small.png");
    hidden->setVisible(false);
    auto clear = Sprite::create("small.png");
    clear->setOpacity(0);
    play.scene()->addChild(hidden);
    play.scene()->addChild(clear);
    play.frames(1);
    // Counts quads and not draw calls, so a sprite that is submitted but cannot be seen would
    // still fail the test.
    EXPECT_EQ(play.fakes().nullRenderer.quadsDrawn(), 0u);
}

} // namespace
} // namespace snug
