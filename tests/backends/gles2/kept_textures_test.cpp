/*
 * Tests a byte-budgeted store of released textures, first by itself and then through the renderer.
 * The first group uses plain entries with no GL calls and checks which entries each call hands
 * back, since whatever the store gives up is returned to the caller. The second group draws a
 * picture, releases it and looks at what a later load, the byte counts or a lost context make of
 * it. Those tests share the fixture's one renderer.
 */
#include "engine/backends/gles2/kept_textures.hpp"
#include "gles2_fixture.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace snug::test {
namespace {

// --- the bookkeeping alone ---------------------------------------------------------------------------

// A 1 x n picture: n * 4 bytes, its texture name n, so an entry says which one it is.
KeptTextures::Entry picture(int n) {
    return {{static_cast<unsigned>(n), 0}, n, 1, std::nullopt, false};
}

std::vector<unsigned> names(const std::vector<KeptTextures::Entry>& entries) {
    std::vector<unsigned> out;
    for (const auto& entry : entries) {
        out.push_back(entry.gl.texture);
    }
    return out;
}

TEST(KeptTextures, OldestLeaveFirstWhenTheBudgetIsFull) {
    // Four texels are 16 bytes and three are 12, so "a" and "b" use 28 of the 40. The 20 bytes of
    // "c" would make 48, so "a" goes and 32 remain.
    KeptTextures kept(40); // ten texels
    EXPECT_TRUE(kept.keep("a", picture(4)).empty());
    EXPECT_TRUE(kept.keep("b", picture(3)).empty());
    EXPECT_EQ(names(kept.keep("c", picture(5))), (std::vector<unsigned>{4}));
    EXPECT_EQ(kept.bytes(), 32u);
    EXPECT_FALSE(kept.take("a"));
    EXPECT_EQ(kept.take("b")->gl.texture, 3u);
    EXPECT_FALSE(kept.take("b")) << "taking leaves the keeping";
    EXPECT_EQ(kept.bytes(), 20u);
}

TEST(KeptTextures, WhatCannotBeKeptComesStraightBack) {
    struct Case {
        const char* what;
        std::size_t budget;
        std::vector<unsigned> gone;
    };
    // Each case keeps a 2-texel "x" (8 bytes) and then a 3-texel one (12 bytes) under the same
    // key. With a budget of 12 the newer takes the older one's place. With none, the first "x"
    // already came back from its own keep, so the second call returns just 3.
    const Case cases[] = {
        {"larger than the whole budget", 8, {2, 3}}, // the older "x" (2) leaves too
        {"exactly the budget", 12, {2}},
        {"no budget at all", 0, {3}},
    };
    for (const Case& c : cases) {
        KeptTextures kept(c.budget);
        (void)kept.keep("x", picture(2));
        EXPECT_EQ(names(kept.keep("x", picture(3))), c.gone) << c.what;
    }
}

TEST(KeptTextures, ASmallerBudgetAndClearGiveEverythingBack) {
    KeptTextures kept(100);
    (void)kept.keep("a", picture(5));
    (void)kept.keep("b", picture(6));
    // The two entries hold 20 + 24 = 44 bytes. Dropping "a" leaves 24, which fits in 30, so "b"
    // stays until the clear.
    EXPECT_EQ(names(kept.setBudget(30)), (std::vector<unsigned>{5}));
    EXPECT_EQ(names(kept.clear()), (std::vector<unsigned>{6}));
    EXPECT_EQ(kept.bytes(), 0u);
    EXPECT_EQ(kept.size(), 0u);
}

// --- in the renderer --------------------------------------------------------------------------------

constexpr BlendFunc kReplace{BlendFactor::One, BlendFactor::Zero};
constexpr Rect kWholeWindow{0, 0, 64, 64};

using KeptPictures = Gles2Test;

// Draws a picture once (which uploads it) and lets it go.
void drawAndRelease(Gles2Renderer& renderer, const std::string& path) {
    // The draw matters: a picture released before its first draw is not kept, as the last test
    // here shows.
    const TextureInfo texture = renderer.loadTexture(path);
    const Quad quad = makeQuad(kWholeWindow);
    renderer.drawQuads({texture.handle, kReplace, {}}, {&quad, 1});
    renderer.releaseTexture(texture.handle);
}

TEST_F(KeptPictures, AReleasedPictureComesBackWithoutItsFile) {
    struct Case {
        const char* what;
        std::size_t keptBytes;
        bool losesContext;
        bool comesBack;
    };
    const Case cases[] = {
        {"kept", Gles2Renderer::kDefaultKeptBytes, false, true},
        {"nothing kept", 0, false, false},
        {"kept, then the context is lost", Gles2Renderer::kDefaultKeptBytes, true, false},
    };
    for (const Case& c : cases) {
        const std::string path = writeSolidPng("gone.png", 4, 4, {255, 0, 0, 255});
        m_renderer->setKeptBytes(c.keptBytes);
        drawAndRelease(*m_renderer, path);
        if (c.losesContext) {
            loseAndRestoreContext();
        }
        // With the file gone, a later load can succeed only from what the renderer kept.
        std::filesystem::remove(path);

        const TextureInfo again = m_renderer->loadTexture(path);
        EXPECT_EQ(again.handle != 0, c.comesBack) << c.what;
        if (c.comesBack) {
            EXPECT_EQ(again.width, 4) << c.what;
            // Clearing to blue first means the red pixel read below must come from the second
            // draw, not from what the first one left behind.
            m_renderer->clear({0, 0, 1, 1});
            const Quad quad = makeQuad(kWholeWindow);
            m_renderer->drawQuads({again.handle, kReplace, {}}, {&quad, 1});
            EXPECT_EQ(pixel(0, 32, 32), (Color4B{255, 0, 0, 255})) << c.what;
            m_renderer->releaseTexture(again.handle);
        }
        // All cases use the same path and renderer, so the store is emptied here to keep one
        // case's picture from answering the next case's load.
        m_renderer->setKeptBytes(0);
    }
}

TEST_F(KeptPictures, KeptPicturesCountAsLiveBytesUntilTheyLeave) {
    drawAndRelease(*m_renderer, writeSolidPng("a.png", 8, 4, {0, 255, 0, 255}));
    // 8 x 4 pixels at 4 bytes each are 128 bytes. Both counters report them, because a kept
    // texture still occupies memory after its release.
    EXPECT_EQ(m_renderer->keptBytes(), 8u * 4 * 4);
    EXPECT_EQ(m_renderer->textureBytes(), 8u * 4 * 4);
    m_renderer->setKeptBytes(0);
    EXPECT_EQ(m_renderer->keptBytes(), 0u);
    EXPECT_EQ(m_renderer->textureBytes(), 0u);
}

TEST_F(KeptPictures, APictureNeverDrawnIsNotKept) {
    const TextureInfo texture = m_renderer->loadTexture(writeSolidPng("idle.png", 4, 4, {1, 2, 3, 255}));
    m_renderer->releaseTexture(texture.handle);
    EXPECT_EQ(m_renderer->keptBytes(), 0u);
}

} // namespace
} // namespace snug::test
