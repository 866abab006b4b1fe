/*
 * Draws a few quads with one texture, blend and colour mask per run, then reads single pixels back
 * and compares them with values worked out by hand. The three suites share one fixture under
 * different names: pictures and their upload, drawing state, and render targets. SetUp has already
 * bound the window with one unit per pixel, so a test draws there until it binds something else.
 * Comparisons are exact where the values are 0, 255 or plain copies, and mostly carry a small
 * tolerance where blending rounds.
 */
#include "gles2_fixture.hpp"

#include <cstdint>
#include <vector>

namespace snug::test {
namespace {

constexpr BlendFunc kReplace{BlendFactor::One, BlendFactor::Zero};
constexpr BlendFunc kAlphaOver{BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha};
constexpr BlendFunc kEraser{BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha};
constexpr Rect kWholeWindow{0, 0, 64, 64};

using Pictures = Gles2Test;

TEST_F(Pictures, QuadCentreIsTexelTimesVertexColour) {
    struct Case {
        Color4B picture, vertex, expected;
    };
    // With kReplace the pixel is the product itself, channel by channel: 100 * 128 / 255 gives 50
    // in the second case. In the last, a vertex alpha of 64 lowers only the alpha, and the colour
    // stays 100, 150, 200.
    const Case cases[] = {
        {{200, 100, 50, 255}, {255, 255, 255, 255}, {200, 100, 50, 255}},
        {{200, 100, 50, 255}, {255, 128, 0, 255}, {200, 50, 0, 255}},
        {{255, 255, 255, 255}, {10, 20, 30, 255}, {10, 20, 30, 255}},
        // Straight alpha: the colour channels arrive as stored, not darkened by their alpha.
        {{100, 150, 200, 128}, {255, 255, 255, 255}, {100, 150, 200, 128}},
        {{100, 150, 200, 255}, {255, 255, 255, 64}, {100, 150, 200, 64}},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index);
        // A file name per case keeps the cache from answering with the picture of an earlier one.
        // The number in the name is the one in the trace, as the increment comes after it.
        const TextureInfo texture = load(writeSolidPng(numberedName("p", index++), 4, 4, c.picture));
        ASSERT_NE(texture.handle, TextureHandle{});
        m_renderer->clear({0, 0, 0, 0});
        const Quad quad = makeQuad(kWholeWindow, c.vertex);
        m_renderer->drawQuads({texture.handle, kReplace, {}}, {&quad, 1});
        EXPECT_TRUE(colorNear(pixel(kWindowTarget, 32, 32), c.expected));
    }
}

TEST_F(Pictures, FirstFileRowIsVZero) {
    // Top half of the file red, bottom half blue.
    std::vector<Color4B> rows(16, Color4B{0, 0, 255, 255});
    // Eight texels are two rows of four, and writePng stores the first row at the top of the file.
    std::fill(rows.begin(), rows.begin() + 8, Color4B{255, 0, 0, 255});
    const TextureInfo texture = load(writePng("rows.png", 4, 4, rows));
    const Quad quad = makeQuad(kWholeWindow);
    m_renderer->drawQuads({texture.handle, kReplace, {}}, {&quad, 1});
    // Window row 4 is near the bottom, where makeQuad puts v = 0, so the file's top row lands at
    // the bottom of the window. Rows 4 and 60 keep clear of the middle, where filtering could mix
    // the two colours.
    EXPECT_EQ(pixel(kWindowTarget, 32, 4), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(pixel(kWindowTarget, 32, 60), (Color4B{0, 0, 255, 255}));
}

// The renderer does not share textures by name: the same name twice gives two handles. No file is
// needed either, since the size is passed in, and 6 x 3 would show swapped sides.
TEST_F(Pictures, CreateReportsSizeAndAFreshHandleEachTime) {
    const TextureInfo first = m_renderer->createTexture("wide.png", ImageSize{6, 3});
    const TextureInfo second = m_renderer->createTexture("wide.png", ImageSize{6, 3});
    EXPECT_EQ(first.width, 6);
    EXPECT_EQ(first.height, 3);
    EXPECT_NE(first.handle, TextureHandle{});
    EXPECT_NE(first.handle, second.handle);
}

TEST_F(Pictures, PixelsArriveDecodedAndOnlyAtThePicturesOwnSize) {
    const TextureInfo picture = m_renderer->createTexture("late.png", ImageSize{2, 2});
    const Quad quad = makeQuad(kWholeWindow);
    m_renderer->clear({0, 0, 1, 1});
    m_renderer->drawQuads({picture.handle, kReplace, {}}, {&quad, 1});
    EXPECT_EQ(m_renderer->drawCalls(), 0u) << "no pixels yet: nothing drawn";
    EXPECT_EQ(pixel(kWindowTarget, 32, 32), (Color4B{0, 0, 255, 255}));

    // Builds tightly packed RGBA rows, four bytes a texel, the layout updateTexture takes.
    const auto solid = [](int w, int h, Color4B c) {
        DecodedImage image{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4)};
        for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
            image.rgba[i] = c.r;
            image.rgba[i + 1] = c.g;
            image.rgba[i + 2] = c.b;
            image.rgba[i + 3] = c.a;
        }
        return image;
    };
    // Wrong size, unknown handle and render target are each refused, and the good upload that
    // follows shows that the refusals did the picture no harm.
    EXPECT_FALSE(m_renderer->updateTexture(picture.handle, solid(3, 2, {255, 0, 0, 255}))) << "another size";
    EXPECT_FALSE(m_renderer->updateTexture(TextureHandle{4242}, solid(2, 2, {255, 0, 0, 255})));
    const TextureInfo target = m_renderer->createRenderTarget(2, 2);
    EXPECT_FALSE(m_renderer->updateTexture(target.handle, solid(2, 2, {255, 0, 0, 255}))) << "a target";
    ASSERT_TRUE(m_renderer->updateTexture(picture.handle, solid(2, 2, {255, 0, 0, 255})));
    m_renderer->bindTarget(kWindowTarget, kWindow, kWindow);
    m_renderer->drawQuads({picture.handle, kReplace, {}}, {&quad, 1});
    EXPECT_EQ(pixel(kWindowTarget, 32, 32), (Color4B{255, 0, 0, 255}));
    EXPECT_TRUE(m_renderer->coverage(picture.handle)->opaque) << "measured at upload";
    // A second upload replaces the pixels under the same handle, so a texture can be refilled
    // without its users being told.
    ASSERT_TRUE(m_renderer->updateTexture(picture.handle, solid(2, 2, {0, 255, 0, 255}))) << "pixels again";
    m_renderer->drawQuads({picture.handle, kReplace, {}}, {&quad, 1});
    EXPECT_EQ(pixel(kWindowTarget, 32, 32), (Color4B{0, 255, 0, 255}));
    // A picture with a side of zero gets the null handle.
    EXPECT_EQ(m_renderer->createTexture("none.png", ImageSize{0, 4}).handle, TextureHandle{});
}

TEST_F(Pictures, StripsOfRowsFillThePictureAndItsCoverageIsKnownAtTheLast) {
    // Eight rows of their own colours, the first two transparent.
    DecodedImage image{4, 8, std::vector<std::uint8_t>(4 * 8 * 4)};
    // Red rises and blue falls by 30 a row, from 0 and 255 in row 0 to 210 and 45 in row 7, so a
    // strip put in the wrong place shows in two channels.
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 4; ++x) {
            std::uint8_t* texel = &image.rgba[static_cast<std::size_t>(y * 4 + x) * 4];
            texel[0] = static_cast<std::uint8_t>(30 * y);
            texel[1] = 200;
            texel[2] = static_cast<std::uint8_t>(255 - 30 * y);
            texel[3] = y < 2 ? 0 : 255;
        }
    }
    const TextureInfo picture = m_renderer->createTexture("strips.png", ImageSize{4, 8});
    // The last two arguments are the first row and the number of rows: 6 + 3 is 9, past the eight
    // rows there are. A strip that does not fit is refused whole, not cut short.
    EXPECT_FALSE(m_renderer->updateTextureRows(picture.handle, image, 6, 3)) << "past the last row";
    EXPECT_FALSE(m_renderer->updateTextureRows(picture.handle, image, -1, 2));
    ASSERT_TRUE(m_renderer->updateTextureRows(picture.handle, image, 0, 3));
    EXPECT_FALSE(m_renderer->coverage(picture.handle)) << "not known before the last row is up";
    // Rows 3 to 7 complete the picture. Both calls pass the same full image, and the row arguments
    // pick the part to upload.
    ASSERT_TRUE(m_renderer->updateTextureRows(picture.handle, image, 3, 5));
    const auto coverage = m_renderer->coverage(picture.handle);
    ASSERT_TRUE(coverage);
    EXPECT_FALSE(coverage->opaque);
    // The content is x, y, width, height with y counted from the first row: rows 0 and 1 are
    // transparent, so it starts at 2 and is 6 high.
    EXPECT_EQ(coverage->content, (Rect{0, 2, 4, 6}));

    const Quad quad = makeQuad(kWholeWindow);
    m_renderer->clear({0, 0, 0, 0});
    m_renderer->drawQuads({picture.handle, kReplace, {}}, {&quad, 1});
    // Eight rows over 64 pixels make 8 pixels each, so row 3 covers window rows 24 to 31 and is
    // read at 28.
    for (int y = 0; y < 8; ++y) {
        SCOPED_TRACE(y);
        const Color4B expected{static_cast<std::uint8_t>(30 * y), 200,
                               static_cast<std::uint8_t>(255 - 30 * y),
                               static_cast<std::uint8_t>(y < 2 ? 0 : 255)};
        // Half a pixel off the texel's centre takes a sixteenth of the next row (16 of alpha at the
        // edge of the clear rows); a row out of place would be 30 off in red and blue.
        EXPECT_TRUE(colorNear(pixel(kWindowTarget, 32, 8 * y + 4), expected, 17));
    }
}

TEST_F(Pictures, UnreadableFilesGiveTheEmptyTexture) {
    // load() calls ready() on these textures too and holds them, so a picture that cannot be read
    // still has a texture object, one with the null handle and no size.
    const std::string paths[] = {
        (m_dir / "missing.png").string(),
        writeBytes("corrupt.png", "\x89PNG\r\n\x1a\n not really a picture"),
        writeBytes("empty.png", ""),
        m_dir.string(),
    };
    for (const std::string& path : paths) {
        const TextureInfo info = load(path);
        EXPECT_EQ(info.handle, TextureHandle{}) << path;
        EXPECT_EQ(info.width, 0) << path;
        EXPECT_EQ(info.height, 0) << path;
    }
}

TEST_F(Pictures, LoadingBetweenDrawsKeepsTheTextureBeingDrawn) {
    const TextureInfo red = load(writeSolidPng("red.png", 2, 2, {255, 0, 0, 255}));
    const Quad left = makeQuad({0, 0, 32, 64});
    const Quad right = makeQuad({32, 0, 32, 64});
    m_renderer->drawQuads({red.handle, kReplace, {}}, {&left, 1});
    // The upload works on another texture between two draws of equal state. A renderer that skips
    // binding what it believes is bound would paint the right half blue.
    load(writeSolidPng("blue.png", 2, 2, {0, 0, 255, 255}));
    m_renderer->drawQuads({red.handle, kReplace, {}}, {&right, 1});
    EXPECT_EQ(pixel(kWindowTarget, 48, 32), (Color4B{255, 0, 0, 255}));
}

TEST_F(Pictures, ReleasedTextureDrawsNothing) {
    const TextureInfo texture = load(writeSolidPng("red.png", 2, 2, {255, 0, 0, 255}));
    m_renderer->releaseTexture(texture.handle);
    // Releasing a handle twice, or releasing the null handle, has no effect.
    m_renderer->releaseTexture(texture.handle);
    m_renderer->releaseTexture(TextureHandle{});
    m_renderer->clear({0, 0, 1, 1});
    const Quad quad = makeQuad(kWholeWindow);
    m_renderer->drawQuads({texture.handle, kReplace, {}}, {&quad, 1});
    // A released handle is not the same as the null one: the null handle draws plain vertex
    // colour, a stale one draws nothing and is not counted.
    EXPECT_EQ(m_renderer->drawCalls(), 0u);
    EXPECT_EQ(pixel(kWindowTarget, 32, 32), (Color4B{0, 0, 255, 255}));
}

using Drawing = Gles2Test;

TEST_F(Drawing, UntexturedQuadIsItsVertexColour) {
    m_renderer->clear({0, 0, 0, 1});
    const Quad quad = makeQuad({0, 0, 32, 64}, {10, 200, 30, 255});
    m_renderer->drawQuads({TextureHandle{}, kAlphaOver, {}}, {&quad, 1});
    EXPECT_EQ(pixel(kWindowTarget, 16, 32), (Color4B{10, 200, 30, 255}));
    EXPECT_EQ(pixel(kWindowTarget, 48, 32), (Color4B{0, 0, 0, 255}));
}

TEST_F(Drawing, UnitsStretchOntoTheWholeWindow) {
    // Makes a window of 64 x 32 pixels in place of the fixture's; the bind after it sets the units
    // that stretch over it.
    m_renderer->useOffscreenWindow(64, 32);
    m_renderer->bindTarget(snug::kWindowTarget, 1024, 768);
    m_renderer->clear({0, 0, 0, 1});
    // A pixel is 1024 / 64 = 16 units wide and 768 / 32 = 24 units high, so 512 x 384 units cover
    // 32 x 16 pixels. The reads below take the last pixels inside and the first ones outside on
    // both axes.
    const Quad quad = makeQuad({0, 0, 512, 384}, {255, 0, 0, 255});
    m_renderer->drawQuads({TextureHandle{}, kReplace, {}}, {&quad, 1});
    EXPECT_EQ(pixel(kWindowTarget, 0, 0), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(pixel(kWindowTarget, 31, 15), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(pixel(kWindowTarget, 32, 15), (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(pixel(kWindowTarget, 31, 16), (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(pixel(kWindowTarget, 63, 31), (Color4B{0, 0, 0, 255}));
}

TEST_F(Drawing, BlendFactorsCombineSourceAndDestination) {
    struct Case {
        const char* name;
        BlendFunc blend;
        Color4B destination, source, expected;
    };
    // Two factors apply to alpha as well as colour. Alpha over with a source alpha of 128 gives
    // red 255 * 128 / 255 = 128 and blue 255 * 127 / 255 = 127, but alpha 64 + 127 = 191. The
    // default adds the source alpha whole, 128 + 127 = 255. "Under" weighs the source by 255 - 191
    // = 64 and adds the destination, which makes 64 in colour and 255 in alpha.
    const Case cases[] = {
        {"alpha over", kAlphaOver, {0, 0, 255, 255}, {255, 0, 0, 128}, {128, 0, 127, 191}},
        {"additive",
         {BlendFactor::One, BlendFactor::One},
         {100, 100, 100, 100},
         {50, 60, 70, 80},
         {150, 160, 170, 180}},
        {"eraser", kEraser, {200, 100, 50, 255}, {9, 9, 9, 128}, {100, 50, 25, 127}},
        {"multiply",
         {BlendFactor::DstColor, BlendFactor::Zero},
         {128, 255, 64, 255},
         {255, 128, 255, 255},
         {128, 128, 64, 255}},
        {"replace", kReplace, {90, 90, 90, 90}, {1, 2, 3, 4}, {1, 2, 3, 4}},
        // The default: colour as alpha over, alpha adding coverage, so opaque stays opaque.
        {"default over opaque", {}, {0, 0, 255, 255}, {255, 0, 0, 128}, {128, 0, 127, 255}},
        {"default over clear", {}, {0, 0, 0, 0}, {255, 0, 0, 128}, {128, 0, 0, 128}},
        {"default over half", {}, {0, 0, 0, 128}, {0, 0, 0, 128}, {0, 0, 0, 192}},
        {"alpha factors of their own",
         {BlendFactor::One, BlendFactor::Zero, BlendFactor::Zero, BlendFactor::One},
         {10, 20, 30, 40},
         {200, 100, 50, 250},
         {200, 100, 50, 40}},
        {"inverse",
         {BlendFactor::OneMinusDstColor, BlendFactor::Zero},
         {255, 0, 55, 255},
         {255, 255, 255, 255},
         {0, 255, 200, 0}},
        {"under",
         {BlendFactor::OneMinusDstAlpha, BlendFactor::One},
         {0, 0, 0, 191},
         {255, 255, 255, 255},
         {64, 64, 64, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing sets the destination without any blending, so each case starts from the bytes
        // in its table.
        m_renderer->clear(toColor4F(c.destination));
        const Quad quad = makeQuad(kWholeWindow, c.source);
        m_renderer->drawQuads({TextureHandle{}, c.blend, {}}, {&quad, 1});
        EXPECT_TRUE(colorNear(pixel(kWindowTarget, 32, 32), c.expected));
    }
}

TEST_F(Drawing, ColourMaskLimitsTheChannelsWritten) {
    struct Case {
        ColorMask mask;
        Color4B expected;
    };
    const Color4B before{10, 20, 30, 40};
    // Everything, nothing, alpha alone, colour alone, then each colour channel alone. The values
    // drawn differ from those before in every channel, so each result tells which channels were
    // written.
    const Case cases[] = {
        {{true, true, true, true}, {200, 210, 220, 230}}, {{false, false, false, false}, {10, 20, 30, 40}},
        {{false, false, false, true}, {10, 20, 30, 230}}, {{true, true, true, false}, {200, 210, 220, 40}},
        {{true, false, false, false}, {200, 20, 30, 40}}, {{false, true, false, false}, {10, 210, 30, 40}},
        {{false, false, true, false}, {10, 20, 220, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.mask.r << c.mask.g << c.mask.b << c.mask.a);
        m_renderer->clear(toColor4F(before));
        const Quad quad = makeQuad(kWholeWindow, {200, 210, 220, 230});
        m_renderer->drawQuads({TextureHandle{}, kReplace, c.mask}, {&quad, 1});
        EXPECT_TRUE(colorNear(pixel(kWindowTarget, 32, 32), c.expected, 1));
    }
}

// A GL clear obeys the colour mask. The draw leaves only alpha writable, so clear() has to open
// all four channels first, or the red would never arrive.
TEST_F(Drawing, ClearReachesEveryChannelAfterAMaskedDraw) {
    const Quad quad = makeQuad(kWholeWindow, {0, 0, 0, 0});
    m_renderer->drawQuads({TextureHandle{}, kReplace, {false, false, false, true}}, {&quad, 1});
    m_renderer->clear({1, 0, 0, 1});
    EXPECT_EQ(pixel(kWindowTarget, 32, 32), (Color4B{255, 0, 0, 255}));
}

TEST_F(Drawing, StateChangesBetweenRunsAllTakeEffect) {
    const TextureInfo red = load(writeSolidPng("red.png", 2, 2, {255, 0, 0, 255}));
    const TextureInfo blue = load(writeSolidPng("blue.png", 2, 2, {0, 0, 255, 255}));
    m_renderer->clear({0, 1, 0, 1});
    const Quad left = makeQuad({0, 0, 16, 64});
    const Quad middle = makeQuad({16, 0, 16, 64});
    const Quad right = makeQuad({32, 0, 16, 64});
    const Quad last = makeQuad({48, 0, 16, 64}, {0, 0, 0, 255});
    m_renderer->drawQuads({red.handle, kReplace, {}}, {&left, 1});
    m_renderer->drawQuads({blue.handle, kReplace, {}}, {&middle, 1});
    // Same texture and blend as the first run, with red masked. Over the green clear, red keeps
    // its 0 and green is overwritten with 0, which gives black; a mask not applied would leave
    // red, and a draw not made would leave green.
    m_renderer->drawQuads({red.handle, kReplace, {false, true, true, true}}, {&right, 1});
    m_renderer->drawQuads({TextureHandle{}, kAlphaOver, {}}, {&last, 1});
    EXPECT_EQ(pixel(kWindowTarget, 8, 32), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(pixel(kWindowTarget, 24, 32), (Color4B{0, 0, 255, 255}));
    EXPECT_EQ(pixel(kWindowTarget, 40, 32), (Color4B{0, 0, 0, 255})); // red kept out of the red channel
    EXPECT_EQ(pixel(kWindowTarget, 56, 32), (Color4B{0, 0, 0, 255}));
}

TEST_F(Drawing, OneDrawCallPerRun) {
    std::vector<Quad> run;
    for (int i = 0; i < 300; ++i) {
        // Lays the quads out in five rows of 60, one unit apart, so the last starts at (59, 4) and
        // all of them stay inside the window.
        run.push_back(makeQuad({static_cast<float>(i % 60), static_cast<float>(i / 60), 4, 4}));
    }
    m_renderer->beginFrame();
    m_renderer->drawQuads({TextureHandle{}, kAlphaOver, {}}, run);
    EXPECT_EQ(m_renderer->drawCalls(), 1u);
    m_renderer->drawQuads({TextureHandle{}, kEraser, {}}, std::span(run).first(1));
    // Differs from the run before only in its mask, and still costs a call of its own.
    m_renderer->drawQuads({TextureHandle{}, kEraser, {false, false, false, true}}, std::span(run).first(2));
    // An empty run adds no draw call, so the total is 1 + 1 + 1 = 3.
    m_renderer->drawQuads({TextureHandle{}, kEraser, {}}, {});
    EXPECT_EQ(m_renderer->drawCalls(), 3u);
    // The count is per frame: beginFrame() sets it back to zero.
    m_renderer->beginFrame();
    EXPECT_EQ(m_renderer->drawCalls(), 0u);
}

TEST_F(Drawing, RunLongerThanTheIndexRangeDrawsItsLastQuad) {
    // Every quad but the last sits in the left column; the last one alone turns the right column red.
    std::vector<Quad> run(QuadStream::kMaxQuads + 1, makeQuad({0, 0, 8, 64}, {0, 255, 0, 255}));
    // This quad is one more than kMaxQuads, so it needs a second part of the run. If that part
    // were dropped, or drew the first vertices again, the right column would stay black.
    run.back() = makeQuad({56, 0, 8, 64}, {255, 0, 0, 255});
    m_renderer->clear({0, 0, 0, 1});
    m_renderer->drawQuads({TextureHandle{}, kReplace, {}}, run);
    EXPECT_EQ(pixel(kWindowTarget, 60, 32), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(pixel(kWindowTarget, 4, 32), (Color4B{0, 255, 0, 255}));
}

using RenderTargets = Gles2Test;

TEST_F(RenderTargets, EraserUnderAlphaMaskLeavesColourAndScalesAlpha) {
    struct Case {
        std::uint8_t brushAlpha, holeAlpha;
    };
    // The eraser keeps 255 - brushAlpha of an opaque target: a brush of 128 leaves 127 and one of
    // 64 leaves 191. The ends of the range erase everything and nothing.
    const Case cases[] = {{255, 0}, {128, 127}, {64, 191}, {0, 255}};
    const Color4B paint{200, 100, 50, 255};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.brushAlpha));
        const TextureInfo target = m_renderer->createRenderTarget(64, 64);
        const TextureInfo brush =
            load(writeSolidPng(numberedName("brush", c.brushAlpha), 8, 8, {255, 255, 255, c.brushAlpha}));
        m_renderer->bindTarget(target.handle, 64, 64);
        m_renderer->clear(toColor4F(paint));
        const Quad stamp = makeQuad({0, 0, 32, 64});
        // The eraser's factors would scale colour too, taking 200 to about 100 under a brush of
        // 128. The mask confines them to alpha.
        m_renderer->drawQuads({brush.handle, kEraser, {false, false, false, true}}, {&stamp, 1});
        EXPECT_TRUE(colorNear(pixel(target.handle, 16, 32), {200, 100, 50, c.holeAlpha}, 1));
        EXPECT_EQ(pixel(target.handle, 48, 32), paint);

        // Shown over opaque black, the hole lets the black through. The factors blend alpha too.
        m_renderer->bindTarget(snug::kWindowTarget, 64, 64);
        m_renderer->clear({0, 0, 0, 1});
        const Quad sheet = makeQuad(kWholeWindow);
        m_renderer->drawQuads({target.handle, kAlphaOver, {}}, {&sheet, 1});
        // For a hole of 127, kept is about 0.498: red comes to 200 * 0.498, rounded to 100, and
        // alpha to 127 * 0.498 + 255 * 0.502, about 191.
        const float kept = c.holeAlpha / 255.0f;
        auto channel = [](float value) { return static_cast<std::uint8_t>(value + 0.5f); };
        EXPECT_TRUE(colorNear(pixel(kWindowTarget, 16, 32),
                              {channel(200 * kept), channel(100 * kept), channel(50 * kept),
                               channel(c.holeAlpha * kept + 255 * (1 - kept))}));
        EXPECT_TRUE(colorNear(pixel(kWindowTarget, 48, 32), paint));
        // Each case makes its own target; it is released once the window is bound again and the
        // target has been drawn.
        m_renderer->releaseTexture(target.handle);
    }
}

TEST_F(RenderTargets, DrawnAsTextureVZeroIsTheBottomRow) {
    const TextureInfo target = m_renderer->createRenderTarget(32, 32);
    ASSERT_NE(target.handle, TextureHandle{});
    EXPECT_EQ(target.width, 32);
    EXPECT_EQ(target.height, 32);
    m_renderer->bindTarget(target.handle, 32, 32);
    m_renderer->clear({0, 0, 0, 0});
    // Units and readPixels both count from the bottom, so this fills rows 0 to 15 of the target.
    const Quad lowerHalf = makeQuad({0, 0, 32, 16}, {0, 255, 0, 255});
    m_renderer->drawQuads({TextureHandle{}, kReplace, {}}, {&lowerHalf, 1});
    const auto bottomRow = m_renderer->readPixels(target.handle, 0, 0, 32, 1);
    ASSERT_EQ(bottomRow.size(), 32u * 4);
    // Byte 1 is the green channel of the row's first pixel.
    EXPECT_EQ(bottomRow[1], 255);

    m_renderer->bindTarget(snug::kWindowTarget, 64, 64);
    m_renderer->clear({0, 0, 0, 1});
    const Quad sheet = makeQuad(kWholeWindow);
    m_renderer->drawQuads({target.handle, kReplace, {}}, {&sheet, 1});
    // A target drawn with makeQuad stands upright, its bottom row at v = 0, whereas a picture from
    // a file has its top row there.
    EXPECT_EQ(pixel(kWindowTarget, 32, 8), (Color4B{0, 255, 0, 255}));
    // kReplace copies alpha too, so the target's clear upper half replaces the opaque black with
    // transparent zeros.
    EXPECT_EQ(pixel(kWindowTarget, 32, 56), (Color4B{0, 0, 0, 0}));
}

TEST_F(RenderTargets, NewTargetIsTransparent) {
    // White in the window first, so a new target that shared or inherited its pixels would not
    // read as transparent.
    m_renderer->clear({1, 1, 1, 1});
    const TextureInfo target = m_renderer->createRenderTarget(16, 8);
    EXPECT_EQ(pixel(target.handle, 0, 0), (Color4B{0, 0, 0, 0}));
    EXPECT_EQ(pixel(target.handle, 15, 7), (Color4B{0, 0, 0, 0}));
    // Creating it left the window's bound state alone.
    const Quad quad = makeQuad(kWholeWindow, {0, 0, 255, 255});
    m_renderer->drawQuads({TextureHandle{}, kReplace, {}}, {&quad, 1});
    // The far corner is reached only if drawing still covers 64 x 64 pixels and not the 16 x 8 of
    // the new target.
    EXPECT_EQ(pixel(kWindowTarget, 63, 63), (Color4B{0, 0, 255, 255}));
    EXPECT_EQ(pixel(target.handle, 8, 4), (Color4B{0, 0, 0, 0}));
}

TEST_F(RenderTargets, ReadingAnotherTargetKeepsDrawingIntoTheBoundOne) {
    m_renderer->clear({0, 0, 1, 1});
    const TextureInfo target = m_renderer->createRenderTarget(64, 64);
    m_renderer->bindTarget(target.handle, 64, 64);
    // Reading the window while the target is bound must not leave the window bound for drawing:
    // the quad that follows belongs in the target, and the window stays blue.
    EXPECT_EQ(pixel(kWindowTarget, 10, 10), (Color4B{0, 0, 255, 255}));
    const Quad quad = makeQuad(kWholeWindow, {255, 0, 0, 255});
    m_renderer->drawQuads({TextureHandle{}, kReplace, {}}, {&quad, 1});
    EXPECT_EQ(pixel(target.handle, 10, 10), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(pixel(kWindowTarget, 10, 10), (Color4B{0, 0, 255, 255}));
    // The clear is checked as well as the draw, since it too must go to the bound target after the
    // reads.
    m_renderer->clear({0, 1, 0, 1});
    EXPECT_EQ(pixel(target.handle, 10, 10), (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(pixel(kWindowTarget, 10, 10), (Color4B{0, 0, 255, 255}));
}

TEST_F(RenderTargets, ReadPixelsRefusesWhatItCannotRead) {
    const TextureInfo target = m_renderer->createRenderTarget(8, 8);
    const TextureInfo picture = load(writeSolidPng("p.png", 8, 8, {}));
    struct Case {
        TextureHandle target;
        int x, y, width, height;
    };
    // A read that does not fit is refused whole, never cut down: 4 + 5 passes the width of 8, and
    // y = 8 is one past the last row. An ordinary picture cannot be read although its handle is
    // valid, and neither can an unknown handle.
    const Case refused[] = {
        {target.handle, -1, 0, 1, 1},          {target.handle, 0, 0, 0, 1},
        {target.handle, 4, 0, 5, 1},           {target.handle, 0, 8, 1, 1},
        {kWindowTarget, 0, 0, kWindow + 1, 1}, {picture.handle, 0, 0, 1, 1},
        {TextureHandle{9999}, 0, 0, 1, 1},
    };
    for (const Case& c : refused) {
        EXPECT_TRUE(m_renderer->readPixels(c.target, c.x, c.y, c.width, c.height).empty())
            << handleValue(c.target) << " " << c.x << "," << c.y << " " << c.width << "x" << c.height;
    }
    // The largest reads that fit are accepted, which puts the limit exactly at the edge: 8 * 8 * 4
    // = 256 bytes for the target and 16384 for the window.
    EXPECT_EQ(m_renderer->readPixels(target.handle, 0, 0, 8, 8).size(), 8u * 8 * 4);
    EXPECT_EQ(m_renderer->readPixels(snug::kWindowTarget, 0, 0, kWindow, kWindow).size(),
              std::size_t(kWindow) * kWindow * 4);
}

} // namespace
} // namespace snug::test
