// The window's clear is dropped only where the frame's first draw paints every pixel of the window
// opaquely: a squeezed or letterboxed view, a faded or partly clear picture, and a picture whose pixels
// are not back after a context loss all still get the clear under them.

#include "engine/draw_context.hpp"
#include "gles2_fixture.hpp"

#include <vector>

namespace snug::test {
namespace {

// Tests run one frame through frame(), which asks for a black clear before the test's own draws,
// and then compare how far the renderer's clear counter moved with the colour of a chosen pixel.
// The count says whether the clear was issued, and the pixel says whether the picture is right
// either way. The request stays pending until the window's first draw or the end of the frame
// decides it. paintRed() runs before a frame where leftovers matter, since red showing through
// means a clear was wrongly dropped.
constexpr BlendFunc kAlphaOver{BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha};
// Adds nothing of its own and keeps one minus its alpha of what is below, so an opaque picture
// leaves {0, 0, 0, 0}. It covers every pixel without painting one.
constexpr BlendFunc kEraser{BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha};
constexpr Rect kWholeWindow{0, 0, 64, 64};
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

class WindowClear : public Gles2Test {
protected:
    // A frame as the director draws one: the window bound, cleared black, then `draw`.
    template <class Draw> std::uint64_t frame(Draw draw) {
        // The counter runs on from frame to frame, so only the difference belongs to this one: 0
        // means the clear was dropped, 1 that it was issued.
        const std::uint64_t before = m_renderer->windowClears();
        m_renderer->beginFrame();
        m_renderer->bindTarget(kWindowTarget, kWindow, kWindow);
        m_renderer->clear({0, 0, 0, 1});
        draw();
        m_renderer->endFrame();
        return m_renderer->windowClears() - before;
    }
    // The window red all over, so a clear that did not happen shows.
    void paintRed() {
        // No texture, so the quad's own colour is drawn. This happens outside frame(), so it does
        // not enter the count.
        const Quad quad = makeQuad(kWholeWindow, kRed);
        m_renderer->drawQuads({TextureHandle{}, kAlphaOver, {}}, {&quad, 1});
        ASSERT_EQ(pixel(kWindowTarget, 1, 1), kRed);
    }
};

TEST_F(WindowClear, OnlyAWholeOpaqueCoverDropsItAndBordersStillClear) {
    const TextureInfo opaque = load(writeSolidPng("opaque.png", 4, 4, kGreen));
    // The file's first row is drawn at the bottom: its first texel lies under the bottom left corner.
    const TextureInfo holed = load(writePng("holed.png", 2, 2, {{0, 0, 0, 0}, kGreen, kGreen, kGreen}));
    // It has a handle and a size but never gets pixels, so drawing it leaves the clear's black.
    const TextureInfo unloaded = m_renderer->createTexture("late.png", ImageSize{4, 4});

    struct Case {
        const char* name;
        TextureHandle texture;
        Rect rect;
        Color4B vertex;
        BlendFunc blend;
        ColorMask mask;
        std::uint64_t clears;
        // Counted from the bottom left corner: the squeezed view starts at y = 13, so (32, 4) lies
        // in the border below it.
        int x, y;         // a pixel to look at
        Color4B expected; // there
    };
    // Rectangles are x, y, width, height: the letterboxed one spans x 8 to 56, so (2, 32) is in
    // its left border, and the one past the edges runs from -8 to 72. The faded row blends alpha
    // 200 over opaque black: green is 255 * 200 / 255 = 200, and alpha is 200 * 200 / 255 + 55,
    // about 212. In the holed picture each texel covers 32 x 32 pixels, so (4, 4) sits well inside
    // the clear one.
    const Case cases[] = {
        {"opaque picture over the whole window",
         opaque.handle,
         kWholeWindow,
         {},
         kAlphaOver,
         {},
         0,
         1,
         1,
         kGreen},
        {"no picture, opaque colour, past the edges",
         TextureHandle{},
         {-8, -8, 80, 80},
         kGreen,
         kAlphaOver,
         {},
         0,
         1,
         1,
         kGreen},
        {"letterboxed: borders left and right",
         opaque.handle,
         {8, 0, 48, 64},
         {},
         kAlphaOver,
         {},
         1,
         2,
         32,
         kBlack},
        {"squeezed towards the top: a border below",
         opaque.handle,
         {0, 13, 64, 51},
         {},
         kAlphaOver,
         {},
         1,
         32,
         4,
         kBlack},
        {"faded",
         opaque.handle,
         kWholeWindow,
         {255, 255, 255, 200},
         kAlphaOver,
         {},
         1,
         1,
         1,
         {0, 200, 0, 212}},
        {"a clear texel", holed.handle, kWholeWindow, {}, kAlphaOver, {}, 1, 4, 4, kBlack},
        {"an eraser", opaque.handle, kWholeWindow, {}, kEraser, {}, 1, 1, 1, {0, 0, 0, 0}},
        {"colours masked off",
         opaque.handle,
         kWholeWindow,
         {},
         kAlphaOver,
         {false, false, false, true},
         1,
         1,
         1,
         kBlack},
        {"pixels not arrived", unloaded.handle, kWholeWindow, {}, kAlphaOver, {}, 1, 1, 1, kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Painted again for each case, because black left by the case before would hide a missing
        // clear.
        paintRed();
        const std::uint64_t clears = frame([&] {
            const Quad quad = makeQuad(c.rect, c.vertex);
            m_renderer->drawQuads({c.texture, c.blend, c.mask}, {&quad, 1});
        });
        EXPECT_EQ(clears, c.clears);
        // Near, not equal, because blending rounds: the faded row's alpha comes to 211.86.
        EXPECT_TRUE(colorNear(pixel(kWindowTarget, c.x, c.y), c.expected));
    }

    SCOPED_TRACE("nothing drawn");
    paintRed();
    // With no draw to decide it, the pending clear is issued by endFrame().
    EXPECT_EQ(frame([] {}), 1u) << "ending the frame clears";
    EXPECT_EQ(pixel(kWindowTarget, 1, 1), kBlack);
}

TEST_F(WindowClear, AScissorNeitherDropsTheClearNorKeepsItToABox) {
    const TextureInfo opaque = load(writeSolidPng("opaque.png", 4, 4, kGreen));
    const TextureInfo target = m_renderer->createRenderTarget(8, 8);
    const Quad whole = makeQuad(kWholeWindow);

    SCOPED_TRACE("a cover drawn under a scissor covers only its box");
    paintRed();
    // The quad covers the window, but the scissor lets only x 0 to 31 through: (10, 32) is green,
    // and (50, 32) needs the clear.
    EXPECT_EQ(frame([&] {
                  m_renderer->drawQuads({opaque.handle, kAlphaOver, {}, {0, 0, 32, 64}}, {&whole, 1});
              }),
              1u);
    EXPECT_EQ(pixel(kWindowTarget, 50, 32), kBlack);
    EXPECT_EQ(pixel(kWindowTarget, 10, 32), kGreen);

    SCOPED_TRACE("a scissored draw into a target just before the window's clear");
    paintRed();
    // The window's clear was asked for before this lambda and is still pending while the target is
    // drawn with a 2 x 2 scissor. OpenGL confines a clear to the active scissor box, so that box
    // must be off by the time the boxed quad forces the clear. (60, 60) lies outside both the box
    // and the quad, which ends at x = 56.
    EXPECT_EQ(frame([&] {
                  m_renderer->bindTarget(target.handle, 8, 8);
                  const Quad corner = makeQuad({0, 0, 8, 8});
                  m_renderer->drawQuads({opaque.handle, kAlphaOver, {}, {0, 0, 2, 2}}, {&corner, 1});
                  m_renderer->bindTarget(kWindowTarget, kWindow, kWindow);
                  const Quad boxed = makeQuad({8, 0, 48, 64});
                  m_renderer->drawQuads({opaque.handle, kAlphaOver, {}}, {&boxed, 1});
              }),
              1u);
    EXPECT_EQ(pixel(kWindowTarget, 60, 60), kBlack) << "the clear reached the whole window";
}

TEST_F(WindowClear, DrawingIntoATargetFirstKeepsTheDecisionForTheWindowsFirstDraw) {
    const TextureInfo opaque = load(writeSolidPng("opaque.png", 4, 4, kGreen));
    const TextureInfo target = m_renderer->createRenderTarget(8, 8);
    paintRed();
    // Two clears are asked for, black for the window and then blue for the target, and only the
    // window's is counted. The quad stops at x = 32, so (48, 32) shows which colour the window
    // got.
    const std::uint64_t clears = frame([&] {
        m_renderer->bindTarget(target.handle, 8, 8);
        m_renderer->clear({0, 0, 1, 1});
        m_renderer->bindTarget(kWindowTarget, kWindow, kWindow);
        const Quad quad = makeQuad({0, 0, 32, 64});
        m_renderer->drawQuads({opaque.handle, kAlphaOver, {}}, {&quad, 1});
    });
    EXPECT_EQ(clears, 1u);
    EXPECT_EQ(pixel(kWindowTarget, 48, 32), kBlack) << "the window's clear, not the target's";
    EXPECT_EQ(pixel(target.handle, 4, 4), (Color4B{0, 0, 255, 255}));
}

TEST_F(WindowClear, AfterAContextLossACoverWhosePixelsAreNotBackClearsFirst) {
    // Pixels given by hand, so nothing gives them again after the loss: the renderer still remembers
    // the picture as opaque.
    const TextureInfo picture = m_renderer->createTexture("cover.png", ImageSize{2, 2});
    // Four texels of four bytes, each opaque green.
    const DecodedImage green{
        2, 2, std::vector<std::uint8_t>{0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255}};
    ASSERT_TRUE(m_renderer->updateTexture(picture.handle, green));
    const Quad quad = makeQuad(kWholeWindow);
    EXPECT_EQ(frame([&] { m_renderer->drawQuads({picture.handle, kAlphaOver, {}}, {&quad, 1}); }), 0u);

    loseAndRestoreContext();
    // The same handle still draws after the loss but has no pixels, so knowing the picture as
    // opaque is not enough to drop the clear.
    EXPECT_EQ(frame([&] { m_renderer->drawQuads({picture.handle, kAlphaOver, {}}, {&quad, 1}); }), 1u);
    EXPECT_EQ(pixel(kWindowTarget, 1, 1), kBlack) << "cleared, not what the new window held";

    // Once the pixels are given again under the same handle, the clear may be dropped again.
    ASSERT_TRUE(m_renderer->updateTexture(picture.handle, green));
    EXPECT_EQ(frame([&] { m_renderer->drawQuads({picture.handle, kAlphaOver, {}}, {&quad, 1}); }), 0u);
    EXPECT_EQ(pixel(kWindowTarget, 1, 1), kGreen);
}

TEST_F(WindowClear, WithoutShortcutsEveryClearIsIssued) {
    const TextureInfo opaque = load(writeSolidPng("opaque.png", 4, 4, kGreen));
    // A static switch, not tied to this test's renderer, so it is turned back on before the check
    // to leave later tests as they were. The draw below is one that otherwise drops the clear.
    DrawContext::setShortcuts(false);
    const std::uint64_t clears = frame([&] {
        const Quad quad = makeQuad(kWholeWindow);
        m_renderer->drawQuads({opaque.handle, kAlphaOver, {}}, {&quad, 1});
    });
    DrawContext::setShortcuts(true);
    EXPECT_EQ(clears, 1u);
}

} // namespace
} // namespace snug::test
