// What the drawing shortcuts leave out, on a renderer that records every quad: what a picture covers,
// quads off the target, clear picture margins, and a render texture shown only where it differs from
// the cover picture below. That the pixels stay the same is the pixel test's part (tests/game/drawing).

#include "engine/draw_context.hpp"
#include "engine/layer_composition.hpp"
#include "engine/picture_coverage.hpp"
#include "engine/render_texture.hpp"
#include "engine/sprite.hpp"
#include "engine/texture.hpp"
#include "tests/support/scenario.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace snug {
namespace {

// Pictures of a given size and coverage, and every quad drawn into every target.
class RecordingRenderer final : public Renderer {
public:
    // One entry for each quad, not for each call, so the length of a list of these counts quads
    // however they were batched.
    struct Drawn {
        TextureHandle target;
        DrawState state;
        Quad quad;
    };

    // Handles count up from 1, so no picture made here shares the handle of a default
    // TextureHandle, which the composition tests expect on the quad of plain colour.
    TextureHandle add(int width, int height, std::optional<PictureCoverage> coverage) {
        const TextureHandle handle{m_next++};
        m_sizes[handle] = {width, height};
        m_coverage[handle] = coverage;
        return handle;
    }
    std::shared_ptr<Texture> texture(int width, int height, std::optional<PictureCoverage> coverage) {
        const TextureHandle handle = add(width, height, coverage);
        return std::make_shared<Texture>(this, TextureInfo{handle, width, height}, "picture");
    }

    TextureInfo createTexture(const std::string&, ImageSize) override { return {}; }
    bool updateTexture(TextureHandle, const DecodedImage&) override { return false; }
    void releaseTexture(TextureHandle) override {}
    // A render target is added without coverage, so asking for it answers "unknown" and not
    // "clear".
    TextureInfo createRenderTarget(int width, int height) override {
        return {add(width, height, {}), width, height};
    }
    // Quads carry no target of their own: each one recorded later is filed under the target bound
    // last.
    void bindTarget(TextureHandle target, float, float) override { m_target = target; }
    void clear(Color4F) override {}
    void drawQuads(const DrawState& state, std::span<const Quad> quads) override {
        for (const Quad& quad : quads) {
            drawn.push_back({m_target, state, quad});
        }
    }
    void beginFrame() override {}
    void endFrame() override {}
    std::vector<std::uint8_t> readPixels(TextureHandle, int, int, int, int) override { return {}; }
    void contextLost() override {}
    void contextRestored() override {}
    [[nodiscard]] std::uint64_t drawCalls() const override { return 0; }
    // No value comes back both for a handle that was never added and for a picture added with
    // unknown coverage. A picture known to be clear has a value with an empty box instead.
    [[nodiscard]] std::optional<PictureCoverage> coverage(TextureHandle handle) const override {
        const auto it = m_coverage.find(handle);
        return it == m_coverage.end() ? std::nullopt : it->second;
    }

    [[nodiscard]] std::vector<Drawn> into(TextureHandle target) const {
        std::vector<Drawn> out;
        for (const Drawn& d : drawn) {
            if (d.target == target) {
                out.push_back(d);
            }
        }
        return out;
    }

    // Grows over all targets and contexts until a test clears it, so a test that counts one frame
    // has to clear it first.
    std::vector<Drawn> drawn;

private:
    std::uint32_t m_next = 1;
    TextureHandle m_target{};
    std::map<TextureHandle, std::pair<int, int>> m_sizes;
    std::map<TextureHandle, std::optional<PictureCoverage>> m_coverage;
};

// Corners run bottom left, bottom right, top left, top right. y grows upwards while v grows down
// the picture, so the bottom corners have v = 1. The margin tests below rely on both.
Quad quadOver(const Rect& r, std::uint8_t alpha = 255) {
    const Color4B c{255, 255, 255, alpha};
    return {{{r.minX(), r.minY(), 0, 1, c},
             {r.maxX(), r.minY(), 1, 1, c},
             {r.minX(), r.maxY(), 0, 0, c},
             {r.maxX(), r.maxY(), 1, 0, c}}};
}

// --- what a picture covers -------------------------------------------------------------------------

struct CoverageCase {
    const char* name;
    int width, height;
    std::vector<std::uint8_t> alphas; // top row first
    bool opaque;
    // In texels, with y counted from the top row. In "ClearMargins" the alphas 9 and 200 stand in
    // row 1 and the 1 in row 2, which gives {1, 1, 2, 2}: an alpha of 1 is enough to count.
    Rect content;
};

class PictureCoverageTest : public ::testing::TestWithParam<CoverageCase> {};

TEST_P(PictureCoverageTest, OpacityAndTheBoxOfTexelsWithAlpha) {
    const CoverageCase& c = GetParam();
    std::vector<std::uint8_t> rgba;
    for (std::uint8_t a : c.alphas) {
        rgba.insert(rgba.end(), {10, 20, 30, a});
    }
    const PictureCoverage coverage = measureCoverage(rgba, c.width, c.height);
    EXPECT_EQ(coverage.opaque, c.opaque);
    EXPECT_EQ(coverage.content, c.content);
}

// "OneTexelShort" loses its opacity to a single alpha of 254 but keeps the full box. "TooFewBytes"
// brings 4 bytes where 3 x 3 texels need 36, and has to come out as neither opaque nor covering
// anything, although its one texel is solid.
INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureCoverageTest,
    ::testing::Values(CoverageCase{"Opaque", 2, 2, {255, 255, 255, 255}, true, {0, 0, 2, 2}},
                      CoverageCase{"OneTexelShort", 2, 2, {255, 255, 255, 254}, false, {0, 0, 2, 2}},
                      CoverageCase{
                          "ClearMargins", 4, 3, {0, 0, 0, 0, 0, 9, 200, 0, 0, 0, 1, 0}, false, {1, 1, 2, 2}},
                      CoverageCase{"AllClear", 3, 1, {0, 0, 0}, false, {}},
                      CoverageCase{"TooFewBytes", 3, 3, {255}, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the draw context ------------------------------------------------------------------------------

class DrawContextTest : public ::testing::Test {
protected:
    // The switch is static and outlives the test. Left off, it would turn the shortcuts off for
    // the tests that run after this one in the same process.
    void TearDown() override { DrawContext::setShortcuts(true); }
    RecordingRenderer renderer;
};

TEST_F(DrawContextTest, QuadsWhollyOffTheTargetAreDropped) {
    struct Case {
        const char* name;
        Rect rect;
        bool drawn;
    };
    // The target spans 0..100 x 0..80. Touching an edge is not being on it: the quad left of it
    // ends at x = 0 and the one above starts at y = 80, and both are dropped, while half a unit
    // inside at 79.5 is drawn.
    const Case cases[] = {
        {"inside", {10, 10, 20, 20}, true},
        {"over the left edge", {-15, 10, 20, 20}, true},
        {"left of it", {-20, 10, 20, 20}, false},
        {"right of it", {100, 10, 5, 5}, false},
        {"below it", {10, -30, 20, 20}, false},
        {"above it", {10, 80, 20, 20}, false},
        {"just into the top", {10, 79.5f, 5, 5}, true},
        {"parked far off", {10000, 10000, 30, 30}, false},
    };
    auto picture = renderer.texture(4, 4, std::nullopt);
    for (const Case& c : cases) {
        renderer.drawn.clear();
        {
            // The count is read after the context's scope has closed, so it does not hang on the
            // moment at which the context hands its quads on.
            DrawContext context(renderer, Size{100, 80});
            context.submit(picture, {}, quadOver(c.rect));
        }
        EXPECT_EQ(renderer.drawn.size(), c.drawn ? 1u : 0u) << c.name;
        renderer.drawn.clear();
        {
            DrawContext whole(renderer); // no target: no culling
            whole.submit(picture, {}, quadOver(c.rect));
        }
        EXPECT_EQ(renderer.drawn.size(), 1u) << c.name;
    }
    DrawContext::setShortcuts(false);
    renderer.drawn.clear();
    {
        DrawContext context(renderer, Size{100, 80});
        // The same rectangle as "left of it" above, which is dropped while the shortcuts are on.
        context.submit(picture, {}, quadOver({-20, 10, 20, 20}));
    }
    EXPECT_EQ(renderer.drawn.size(), 1u) << "shortcuts off: drawn whole";
}

TEST_F(DrawContextTest, AnOpaqueWholeTargetPictureBecomesTheCoverOfWhatFollows) {
    auto opaque = renderer.texture(10, 8, PictureCoverage{true, {0, 0, 10, 8}});
    auto seeThrough = renderer.texture(10, 8, PictureCoverage{false, {0, 0, 10, 8}});
    DrawContext context(renderer, Size{100, 80});
    // The four draws up to the 79 unit one each break a single condition for a cover. They share
    // one context, so none may leave a cover behind or the next check would see it.
    context.submit(opaque, {}, quadOver({0, 0, 100, 80}, 200));
    EXPECT_FALSE(context.cover()) << "drawn at less than full opacity";
    context.submit(seeThrough, {}, quadOver({0, 0, 100, 80}));
    EXPECT_FALSE(context.cover()) << "a picture with see-through texels";
    // With these factors the picture's own colour is multiplied by zero, so an opaque picture
    // still does not replace what is on the target.
    context.submit(opaque, {BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha}, quadOver({0, 0, 100, 80}));
    EXPECT_FALSE(context.cover()) << "factors that keep the target";
    context.submit(opaque, {}, quadOver({0, 0, 100, 79}));
    EXPECT_FALSE(context.cover()) << "one unit short of the target";

    context.submit(opaque, {}, quadOver({0, 0, 100, 80}));
    ASSERT_TRUE(context.cover());
    EXPECT_EQ(context.cover()->texture, opaque->handle());
    // Nothing has been drawn over the cover yet, so there is no box at all, rather than an empty
    // one.
    EXPECT_FALSE(context.cover()->since);
    context.submit(seeThrough, {}, quadOver({10, 20, 5, 5}));
    context.submit(seeThrough, {}, quadOver({40, 30, 10, 10}));
    context.submit(seeThrough, {}, quadOver({500, 30, 10, 10})); // off the target: not drawn, not counted
    ASSERT_TRUE(context.cover()->since);
    // The box round both quads: x from 10 to 50 and y from 20 to 40. Had the quad at x = 500
    // counted, the box would reach to 510.
    EXPECT_EQ(*context.cover()->since, (Rect{10, 20, 40, 20}));
}

// --- sprites --------------------------------------------------------------------------------------

class SpriteMarginTest : public ::testing::Test {
protected:
    SpriteMarginTest() : play(&renderer) {}
    void TearDown() override { DrawContext::setShortcuts(true); }

    // The quads a sprite at (50, 40), 20 x 10 texels, sends to a 100 x 80 target.
    std::vector<RecordingRenderer::Drawn> drawSprite(std::optional<PictureCoverage> coverage,
                                                     float rotation = 0, BlendFunc blend = {}) {
        renderer.drawn.clear();
        auto sprite = Sprite::createWithTexture(renderer.texture(20, 10, coverage));
        sprite->setPosition(50, 40);
        sprite->setRotation(rotation);
        sprite->setBlendFunc(blend);
        {
            DrawContext context(renderer, Size{100, 80});
            sprite->visit(context, {});
        }
        return renderer.drawn;
    }

    // Declared before `play`, which is built with its address: members are constructed in this
    // order and destroyed in reverse, so the renderer is there for the scenario's whole life.
    RecordingRenderer renderer;
    testing::Scenario play;
};

TEST_F(SpriteMarginTest, ClearMarginsAreLeftOutWithOneTexelForFiltering) {
    // Texels 5..9 across and 2..4 down (from the top) hold the picture.
    const auto drawn = drawSprite(PictureCoverage{false, {5, 2, 5, 3}});
    ASSERT_EQ(drawn.size(), 1u);
    const Quad& q = drawn[0].quad;
    // The sprite spans 40..60 x 35..45; texels 4..11 across and 1..6 down with the margin.
    EXPECT_FLOAT_EQ(q.corner[0].x, 44);
    EXPECT_FLOAT_EQ(q.corner[1].x, 51);
    // Texel rows count down from the sprite's top at 45 while y grows upwards: 45 - 1 = 44 is the
    // upper edge and 45 - 6 = 39 the lower. Position and texture coordinates have to be cut
    // together, or the picture would be stretched.
    EXPECT_FLOAT_EQ(q.corner[2].y, 44);
    EXPECT_FLOAT_EQ(q.corner[0].y, 39);
    EXPECT_FLOAT_EQ(q.corner[0].u, 4.0f / 20);
    EXPECT_FLOAT_EQ(q.corner[1].u, 11.0f / 20);
    EXPECT_FLOAT_EQ(q.corner[2].v, 1.0f / 10);
    EXPECT_FLOAT_EQ(q.corner[0].v, 6.0f / 10);
}

TEST_F(SpriteMarginTest, TheWholePictureWhereMarginsCannotBeLeftOut) {
    struct Case {
        const char* name;
        std::optional<PictureCoverage> coverage;
        float rotation;
        BlendFunc blend;
    };
    const PictureCoverage inner{false, {5, 2, 5, 3}};
    // Each case spoils one condition and leaves the others met. With both blend factors One, alpha
    // plays no part in the sum, so the box of texels with alpha no longer tells which texels show.
    const Case cases[] = {
        {"coverage unknown", std::nullopt, 0, {}},
        {"rotated", inner, 30, {}},
        {"added light", inner, 0, {BlendFactor::One, BlendFactor::One}},
    };
    for (const Case& c : cases) {
        const auto drawn = drawSprite(c.coverage, c.rotation, c.blend);
        ASSERT_EQ(drawn.size(), 1u) << c.name;
        // Corners 0 and 3 are opposite ones, so their coordinates show that the full picture is
        // used. The positions are not compared because the rotated case moves them.
        const Quad& q = drawn[0].quad;
        EXPECT_FLOAT_EQ(q.corner[0].u, 0) << c.name;
        EXPECT_FLOAT_EQ(q.corner[3].u, 1) << c.name;
        EXPECT_FLOAT_EQ(q.corner[3].v, 0) << c.name;
        EXPECT_FLOAT_EQ(q.corner[0].v, 1) << c.name;
    }
    DrawContext::setShortcuts(false);
    // The same picture with its margins left out would be 7 wide, from 44 to 51.
    EXPECT_FLOAT_EQ(quadBox(drawSprite(inner)[0].quad).size.width, 20) << "shortcuts off";
}

TEST_F(SpriteMarginTest, AClearPictureDrawsNothing) {
    // An empty box is known coverage with nothing in it. Passing no coverage would draw the whole
    // picture, as the test before this one shows.
    EXPECT_TRUE(drawSprite(PictureCoverage{false, {}}).empty());
}

// --- render textures ------------------------------------------------------------------------------

class RenderTexturePartTest : public ::testing::Test {
protected:
    RenderTexturePartTest() : play(&renderer) {
        // Picture, layer and window are all 100 x 80 with the sprite in the middle, so the
        // backdrop covers both the layer and the window exactly and can be the cover of either.
        backdrop =
            Sprite::createWithTexture(renderer.texture(100, 80, PictureCoverage{true, {0, 0, 100, 80}}));
        backdrop->setPosition(50, 40);
        detail = Sprite::createWithTexture(renderer.texture(10, 10, PictureCoverage{false, {0, 0, 10, 10}}));
        detail->setPosition(30, 20); // 25..35 x 15..25
        layer = RenderTexture::create(100, 80);
        layer->setPosition(50, 40);
    }
    void TearDown() override { DrawContext::setShortcuts(true); }

    void paintLayer(bool withBackdrop) {
        // The clear comes first, so that nothing of an earlier painting counts, and the backdrop
        // goes before the detail: it becomes the layer's cover, and the detail is then what was
        // drawn since.
        layer->clear(0, 0, 0, 1);
        layer->begin();
        if (withBackdrop) {
            layer->drawNode(*backdrop);
        }
        layer->drawNode(*detail);
        layer->end();
    }
    // The quads of the layer's own picture in a window frame of 100 x 80 with `below` drawn first.
    std::vector<Quad> showLayer(const std::vector<Node*>& below) {
        renderer.drawn.clear();
        {
            DrawContext context(renderer, Size{100, 80});
            // The nodes below go through the same context as the layer, since a cover is known to
            // the context it was drawn in.
            for (Node* node : below) {
                node->visit(context, {});
            }
            layer->visit(context, {});
        }
        std::vector<Quad> out;
        // Both filters are needed: the target leaves out what is drawn into other textures, and
        // the handle leaves out the quads of the nodes below.
        for (const auto& d : renderer.into(kWindowTarget)) {
            if (d.state.texture == layer->handle()) {
                out.push_back(d.quad);
            }
        }
        return out;
    }

    RecordingRenderer renderer;
    testing::Scenario play;
    std::shared_ptr<Sprite> backdrop;
    std::shared_ptr<Sprite> detail;
    std::shared_ptr<RenderTexture> layer;
};

TEST_F(RenderTexturePartTest, OverItsOwnCoverPictureOnlyWhatDiffersIsShown) {
    paintLayer(true);
    const auto part = showLayer({backdrop.get()});
    ASSERT_EQ(part.size(), 1u);
    // The detail's own place, 25..35 x 15..25. Elsewhere the layer shows the very backdrop that
    // already lies on the window.
    EXPECT_EQ(quadBox(part[0]), (Rect{25, 15, 10, 10}));

    // Something drawn over the cover on the window differs from the layer there too.
    auto other = Sprite::createWithTexture(renderer.texture(4, 4, PictureCoverage{false, {0, 0, 4, 4}}));
    other->setPosition(80, 60); // 78..82 x 58..62
    const auto wider = showLayer({backdrop.get(), other.get()});
    ASSERT_EQ(wider.size(), 1u);
    // One box round both differences: from the detail's 25 and 15 to the other sprite's 82 and 62,
    // so 57 x 47. Without the second sprite's part the backdrop in the layer would fail to hide
    // it.
    EXPECT_EQ(quadBox(wider[0]), (Rect{25, 15, 57, 47}));
}

TEST_F(RenderTexturePartTest, TheWholePictureOtherwise) {
    // Each check here takes away one condition: the cover in the layer, the cover below, full
    // opacity, and the shortcuts themselves.
    paintLayer(false);
    ASSERT_EQ(showLayer({backdrop.get()}).size(), 1u);
    EXPECT_EQ(quadBox(showLayer({backdrop.get()})[0]), (Rect{0, 0, 100, 80})) << "no cover in the layer";

    paintLayer(true);
    EXPECT_EQ(quadBox(showLayer({})[0]), (Rect{0, 0, 100, 80})) << "no cover below";
    layer->sprite()->setOpacity(128);
    EXPECT_EQ(quadBox(showLayer({backdrop.get()})[0]), (Rect{0, 0, 100, 80})) << "see-through";
    // Opacity is put back before the shortcuts go off, so that the last check fails for one reason
    // alone.
    layer->sprite()->setOpacity(255);
    DrawContext::setShortcuts(false);
    EXPECT_EQ(quadBox(showLayer({backdrop.get()})[0]), (Rect{0, 0, 100, 80})) << "shortcuts off";
}

TEST_F(RenderTexturePartTest, AClearForgetsTheCover) {
    paintLayer(true);
    // The layer now holds the clear colour and no longer the backdrop. A remembered cover would
    // let it pass for a copy of what lies below, and the cleared picture would not be shown.
    layer->clear(0, 0, 0, 1);
    EXPECT_EQ(quadBox(showLayer({backdrop.get()})[0]), (Rect{0, 0, 100, 80}));
}

// --- the kept picture of a layer's still children --------------------------------------------------

// A 100 x 80 window: an opaque backdrop, a mover, a still square that overlaps the mover from above
// and one far from it, in that order.
class LayerCompositionTest : public ::testing::Test {
protected:
    // The order of adding is the drawing order. The mover spans 25..35 x 15..25 and `over` 31..41
    // x 17..27, so they overlap in both of the mover's places. `far` spans 75..85 x 55..65 and
    // meets neither.
    LayerCompositionTest() : play(&renderer) {
        layer = std::make_shared<Node>();
        backdrop = add(100, 80, true, {50, 40});
        mover = add(10, 10, false, {30, 20});
        over = add(10, 10, false, {36, 22});
        far = add(10, 10, false, {80, 60});
    }
    void TearDown() override { DrawContext::setShortcuts(true); }

    Sprite* add(int width, int height, bool opaque, Vec2 at) {
        auto sprite = Sprite::createWithTexture(renderer.texture(
            width, height,
            PictureCoverage{opaque, {0, 0, static_cast<float>(width), static_cast<float>(height)}}));
        sprite->setPosition(at);
        // The layer shares ownership of the sprite, so the plain pointer stays good while the
        // sprite is its child.
        Sprite* raw = sprite.get();
        layer->addChild(sprite);
        return raw;
    }
    // One window frame; the textures of its quads in drawing order.
    std::vector<TextureHandle> frame() {
        renderer.drawn.clear();
        {
            DrawContext context(renderer, Size{100, 80});
            // The composition draws the children in place of the layer's own visit. Quads it sends
            // into its kept picture are not in the result but stay in `renderer.drawn`, where
            // tests look them up after the frame.
            composition.visitChildren(*layer, context, {});
        }
        std::vector<TextureHandle> out;
        for (const auto& d : renderer.into(kWindowTarget)) {
            out.push_back(d.state.texture);
        }
        return out;
    }
    // Frames with the mover a unit to the side and back, in turn.
    void moveFor(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Going back and forth between 30 and 31 makes each frame a change, so the mover does
            // not come to rest, and it never leaves the place where `over` overlaps it.
            mover->setPosition(mover->position().x == 30 ? 31 : 30, 20);
            (void)frame();
        }
    }
    static TextureHandle handleOf(const Sprite* sprite) { return sprite->texture()->handle(); }

    RecordingRenderer renderer;
    testing::Scenario play;
    std::shared_ptr<Node> layer;
    Sprite* backdrop = nullptr;
    Sprite* mover = nullptr;
    Sprite* over = nullptr;
    Sprite* far = nullptr;
    LayerComposition composition;
    static constexpr int kSettle = static_cast<int>(LayerComposition::kSettleFrames);
};

TEST_F(LayerCompositionTest, WhatMovesDrawsLiveOverThePictureAndWhatLiesOverItStaysAbove) {
    moveFor(kSettle + 2);
    EXPECT_TRUE(composition.holds(*backdrop));
    EXPECT_TRUE(composition.holds(*far));
    EXPECT_FALSE(composition.holds(*mover));
    EXPECT_FALSE(composition.holds(*over)) << "it would end up below the mover";
    // A still child changed: the picture is drawn again in this frame around it, of the held children
    // alone.
    far->setPosition(81, 60);
    // The mover has to change in this frame too, so that `far` is not the sole thing that moved.
    mover->setPosition(mover->position().x == 30 ? 31 : 30, 20);
    ASSERT_NE(composition.picture(), nullptr);
    // The handle is taken before the frame, so the comparison also demands that the change is
    // drawn into the same picture and not into a new one.
    const std::vector<TextureHandle> expected{composition.picture()->handle(), handleOf(mover),
                                              handleOf(over)};
    EXPECT_EQ(frame(), expected);
    const auto window = renderer.into(kWindowTarget);
    // One and Zero copy the picture over the target without mixing in what was there.
    EXPECT_EQ(window.front().state.blend, (BlendFunc{BlendFactor::One, BlendFactor::Zero}));
    const auto held = renderer.into(composition.picture()->handle());
    ASSERT_EQ(held.size(), 3u);
    EXPECT_EQ(held[0].state.texture, TextureHandle{}) << "the window's clear colour first";
    EXPECT_EQ(held[1].state.texture, handleOf(backdrop));
    EXPECT_EQ(held[2].state.texture, handleOf(far));
    // A patch clears and redraws under one scissor. If one of the three quads had another box, it
    // would either spoil pixels outside the patch or leave old ones inside it.
    const PixelBox box = held[0].state.scissor;
    ASSERT_FALSE(box.empty());
    for (const auto& d : held) {
        EXPECT_EQ(d.state.scissor, box);
    }
    // Round the square's old and new place, in the picture's pixels: a corner of the window.
    const RenderTexture& picture = *composition.picture();
    const float sx = static_cast<float>(picture.pixelWidth()) / 100,
                sy = static_cast<float>(picture.pixelHeight()) / 80;
    // The square went from 75..85 to 76..86 across and stayed at 55..65, so the patch must hold
    // 75..86 x 55..65. The bounds are one-sided, as the box may be larger through rounding or a
    // margin.
    EXPECT_LE(static_cast<float>(box.x), 75 * sx);
    EXPECT_LE(static_cast<float>(box.y), 55 * sy);
    EXPECT_GE(static_cast<float>(box.x + box.width), 86 * sx);
    EXPECT_GE(static_cast<float>(box.y + box.height), 65 * sy);
    // Less than a quarter of the picture. The square's two places need 11 x 10 = 110 of the
    // window's 8000 square units, which leaves ample room for a margin.
    EXPECT_LT(4 * box.width * box.height, picture.pixelWidth() * picture.pixelHeight());
    EXPECT_EQ(composition.patches(), 1u);
}

TEST_F(LayerCompositionTest, AChangeOverMostOfThePictureMakesItAgainWhole) {
    moveFor(kSettle + 2);
    const std::uint64_t made = composition.compositions();
    // The backdrop fills the window, so its change touches the whole picture and a patch would
    // save nothing.
    backdrop->setOpacity(200);
    mover->setPosition(mover->position().x == 30 ? 31 : 30, 20);
    (void)frame();
    EXPECT_EQ(composition.compositions(), made + 1);
    EXPECT_EQ(composition.patches(), 0u);
    const auto held = renderer.into(composition.picture()->handle());
    // The backdrop and `far`, without the quad of clear colour and without a scissor: those belong
    // to the patch, which sends three quads for the same two children.
    ASSERT_EQ(held.size(), 2u);
    EXPECT_TRUE(held[0].state.scissor.empty());
    EXPECT_EQ(held[0].state.texture, handleOf(backdrop));
}

TEST_F(LayerCompositionTest, ThePictureIsMadeAgainOnlyWhenAStillChildChanges) {
    moveFor(kSettle + 2);
    const std::uint64_t made = composition.compositions();
    ASSERT_GT(made, 0u);
    moveFor(20);
    EXPECT_EQ(composition.compositions(), made) << "only the mover moved";
    far->setPosition(70, 60);
    moveFor(1);
    // The sum is checked because the test does not mind whether the change was patched in or the
    // picture made whole, just that it took one redraw.
    EXPECT_EQ(composition.compositions() + composition.patches(), made + 1);
    EXPECT_TRUE(composition.holds(*far)) << "a child that changed once is held with its new look";
    moveFor(5);
    EXPECT_EQ(composition.compositions() + composition.patches(), made + 1);
    // Let go, the mover settles into the picture too.
    for (int i = 0; i < kSettle + 1; ++i) {
        (void)frame();
    }
    EXPECT_TRUE(composition.holds(*mover));
    EXPECT_TRUE(composition.holds(*over));
    // With all four children held, the frame comes down to a single quad.
    EXPECT_EQ(frame(), std::vector<TextureHandle>{composition.picture()->handle()});
}

TEST_F(LayerCompositionTest, StandsAsideWhereThePictureCouldNotHoldTheSamePixels) {
    struct Case {
        const char* name;
        std::function<void(DrawContext&)> before;
        bool shortcuts;
    };
    const Case cases[] = {
        {"no shortcuts", [](DrawContext&) {}, false},
        {"under a clip",
         [](DrawContext& c) {
             c.setClip(Rect{0, 0, 50, 50});
         },
         true},
        {"something drawn below the layer that the layer does not cover",
         [this](DrawContext& c) {
             // At half opacity the backdrop lets the small quad below it show through, and a
             // picture that is copied over the window would wipe that out.
             backdrop->setOpacity(128);
             c.submit(over->texture(), {}, quadOver({0, 0, 5, 5}));
         },
         true},
    };
    for (const Case& c : cases) {
        DrawContext::setShortcuts(c.shortcuts);
        // The last case lowers the opacity in its own callback, so each case has to start from a
        // solid backdrop.
        backdrop->setOpacity(255);
        // As many frames as are enough for still children to be held in the tests above, so a
        // count of zero means the composition stood aside and not that it was still waiting.
        for (int i = 0; i < kSettle + 2; ++i) {
            DrawContext context(renderer, Size{100, 80});
            c.before(context);
            composition.visitChildren(*layer, context, {});
        }
        EXPECT_EQ(composition.heldCount(), 0u) << c.name;
    }
}

} // namespace
} // namespace snug
