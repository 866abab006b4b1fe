// Packed pictures: the index reads any bytes, and a packed picture behaves like a single one (its own
// size and rectangle, frames and picture changes across pages) while drawing from its page's region.

#include "engine/animate.hpp"
#include "engine/asset_path.hpp"
#include "engine/backends/fake/recording_renderer.hpp"
#include "engine/backends/null/null_renderer.hpp"
#include "engine/director.hpp"
#include "engine/sprite.hpp"
#include "engine/texture_atlas.hpp"
#include "engine/texture_cache.hpp"
#include "tests/support/png_fixture.hpp"
#include "tests/support/scenario.hpp"

#include <gtest/gtest.h>

namespace snug {
namespace {

TEST(AtlasIndex, ReadsPagesAndPicturesAndSkipsWhatDoesNotRead) {
    // The name runs to the end of the line, so it may hold spaces, and a carriage return is not
    // part of it. leaves.png would end at 95 + 10 = 105 on a page 100 wide and is dropped; the
    // line with an x for a number is dropped too, and neither stops the lines after it. The last
    // line needs no line break.
    const auto index = AtlasIndex::parse("page a.png 100 50\n"
                                         "2 3 10 20 one.png\n"
                                         "0 0 5 5 two words.png\r\n"
                                         "95 0 10 10 leaves.png\n" // past the page's right edge
                                         "1 1 x 4 bad.png\n"
                                         "page b.png 8 8\n"
                                         "0 0 8 8 three.png");
    ASSERT_NE(index.find("one.png"), nullptr);
    EXPECT_EQ(index.find("one.png")->page, "a.png");
    EXPECT_EQ(index.find("one.png")->region, (Rect{2, 3, 10, 20}));
    ASSERT_NE(index.find("two words.png"), nullptr);
    EXPECT_EQ(index.find("three.png")->page, "b.png");
    EXPECT_EQ(index.find("leaves.png"), nullptr);
    EXPECT_EQ(index.find("bad.png"), nullptr);
    EXPECT_EQ(index.size(), 3u);
    // one.png covers x from 2 to 12 and y from 3 to 23, so the point (5, 10) is inside it; (50,
    // 50) lies off the 8 x 8 page.
    ASSERT_NE(index.pictureAt("a.png", 5, 10), nullptr);
    EXPECT_EQ(*index.pictureAt("a.png", 5, 10), "one.png");
    EXPECT_EQ(index.pictureAt("b.png", 50, 50), nullptr);
}

TEST(AtlasIndex, AnyBytesParse) {
    // None of these yields a picture: a page without a usable size takes the pictures under it
    // along, a picture before any page has nowhere to belong, and one without a name cannot be
    // looked up.
    const char* cases[] = {"",
                           "page",
                           "page a.png -1 5\n0 0 1 1 x.png",
                           "\n\n\n",
                           "page a.png 99999999999 1",
                           "0 0 1 1 orphan.png",
                           "page a.png 4 4\n0 0 4 4"};
    for (const char* text : cases) {
        EXPECT_EQ(AtlasIndex::parse(text).size(), 0u) << text;
    }
}

class PackedPictures : public ::testing::Test {
protected:
    // Writes the pages and the index before the scene starts. pictures is declared before play, so
    // the folder object outlives the scenario that reads from it.
    PackedPictures() {
        setAssetRoot(pictures.path());
        pictures.solid("page0.png", 64, 32, {255, 0, 0, 255});
        pictures.solid("page1.png", 16, 16, {0, 255, 0, 255});
        pictures.solid("single.png", 6, 6, {0, 0, 255, 255});
        // gone.png is listed but never written, which gives orphan.png a page that cannot load.
        pictures.raw(AtlasIndex::kAssetName, "page page0.png 64 32\n2 2 20 10 small.png\n30 2 30 20 big.png\n"
                                             "page page1.png 16 16\n2 2 12 12 other.png\n"
                                             "page gone.png 16 16\n0 0 4 4 orphan.png\n");
        play.start(Scene::create());
    }
    TextureCache& cache() { return play.director().textureCache(); }

    testing::PictureFolder pictures;
    testing::Scenario play;
};

TEST_F(PackedPictures, APackedPictureHasItsOwnSizeAndDrawsFromItsPagesRegion) {
    const auto small = cache().addImage("small.png");
    const auto big = cache().addImage("big.png");
    EXPECT_EQ(small->size(), (Size{20, 10}));
    EXPECT_EQ(small->region(), (Rect{2, 2, 20, 10}));
    // The drawn size is that of the page, 64 x 32, within which the region lies; size() stays the
    // picture's own 20 x 10.
    EXPECT_EQ(small->drawnSize(), (Size{64, 32}));
    EXPECT_EQ(small->handle(), big->handle()) << "one page, one texture";
    EXPECT_EQ(cache().pageCount(), 1u);
    EXPECT_EQ(cache().loadCount(), 1u) << "the page is loaded once for both";
    const auto single = cache().addImage("single.png");
    EXPECT_EQ(single->region(), (Rect{0, 0, 6, 6}));
    EXPECT_EQ(single->drawnSize(), (Size{6, 6}));
}

TEST_F(PackedPictures, APictureWhosePageCannotLoadIsReadAsASingleFile) {
    pictures.solid("orphan.png", 4, 4, {1, 2, 3, 255});
    const auto orphan = cache().addImage("orphan.png");
    // The size alone would not tell the two routes apart, as the index also says 4 x 4; the null
    // page does.
    EXPECT_EQ(orphan->page(), nullptr);
    EXPECT_EQ(orphan->size(), (Size{4, 4}));
}

TEST_F(PackedPictures, SpritesKeepTheirRectangleAcrossPagesAndFramesTakeTheirOwn) {
    auto sprite = Sprite::create("small.png");
    EXPECT_EQ(sprite->contentSize(), (Size{20, 10}));
    // other.png is 12 x 12 and on another page, yet the rectangle stays 20 x 10: changing the
    // texture does not resize the sprite, while an animation frame below does.
    sprite->setTexture("other.png");
    EXPECT_EQ(sprite->textureRect(), (Rect{0, 0, 20, 10}));
    EXPECT_EQ(sprite->texture()->page()->name(), "page1.png");
    auto animation = Animation::createWithNames({"big.png", "other.png"}, 0.1f);
    Animate animate(animation);
    animate.startWithTarget(sprite.get());
    animate.update(0);
    EXPECT_EQ(sprite->textureName(), "big.png");
    EXPECT_EQ(sprite->contentSize(), (Size{30, 20}));
    // Half of 30 x 20 is 15 by 10, so an offset of (14, 9) is inside; with the earlier 20 x 10 it
    // would fall outside.
    EXPECT_TRUE(sprite->boundingBox().containsPoint({sprite->position().x + 14, sprite->position().y + 9}));
    // Two frames share the run from 0 to 1, so 0.75 falls in the second half.
    animate.update(0.75f);
    EXPECT_EQ(sprite->textureName(), "other.png");
    EXPECT_EQ(sprite->contentSize(), (Size{12, 12}));
}

TEST_F(PackedPictures, APageStaysWhileAnyOfItsPicturesIsHeldAndGoesWithTheLast) {
    auto sprite = Sprite::create("small.png");
    (void)cache().addImage("big.png");
    // big.png goes as nobody holds it, but the sprite's small.png is on the same page and keeps
    // that loaded.
    cache().removeUnusedTextures();
    EXPECT_FALSE(cache().contains("big.png"));
    EXPECT_EQ(cache().pageCount(), 1u);
    sprite.reset();
    cache().removeUnusedTextures();
    EXPECT_EQ(cache().pageCount(), 0u);
    EXPECT_EQ(cache().count(), 0u);
}

TEST(Prefetch, EachTextureIsPreparedOnceAndEveryPictureIsHeldForTheScene) {
    testing::PictureFolder pictures;
    setAssetRoot(pictures.path());
    pictures.solid("page0.png", 64, 32, {255, 0, 0, 255});
    pictures.solid("single.png", 6, 6, {0, 0, 255, 255});
    pictures.raw(AtlasIndex::kAssetName, "page page0.png 64 32\n2 2 20 10 small.png\n30 2 30 20 big.png\n");
    NullRenderer null;
    RecordingRenderer renderer(null);
    testing::Scenario play(&renderer);
    play.start(Scene::create());
    TextureCache& cache = play.director().textureCache();
    const std::string_view alone[] = {"small.png"};
    EXPECT_TRUE(cache.prefetch(alone).empty()) << "a renderer that does not load ahead gets nothing early";
    EXPECT_FALSE(cache.contains("small.png"));
    null.setLoadsAhead(true);
    (void)cache.addImage("single.png"); // loaded already: prepared all the same
    // Drops the load of single.png from the record, so what follows is what the prefetch itself
    // asks for.
    renderer.clearCalls();

    const std::string_view names[] = {"small.png", "big.png", "single.png", "missing.png", "small.png"};
    const auto held = cache.prefetch(names);

    // One entry for each name asked, in order, with the repeat and the missing picture included,
    // so the caller can match by index.
    ASSERT_EQ(held.size(), std::size(names));
    EXPECT_EQ(held[0]->name(), "small.png");
    EXPECT_TRUE(held[3]->isEmpty());
    const std::vector<std::string> expected = {"load page0.png"}; // a missing picture never reaches it
    EXPECT_EQ(renderer.calls(), expected);
    // small.png and big.png share page0.png, so the five names come down to two textures.
    EXPECT_EQ(cache.preparedCount(), 2u) << "the page once and the single picture, each to upload ahead";
    cache.removeUnusedTextures();
    EXPECT_TRUE(cache.contains("big.png")) << "what the caller holds outlives a purge";
    setAssetRoot("");
}

} // namespace
} // namespace snug
