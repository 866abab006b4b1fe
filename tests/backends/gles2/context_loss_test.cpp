/*
 * Each test destroys the EGL context, builds another and checks by pixel reads what the renderer
 * and the texture cache bring back. Handles taken before the loss are used unchanged after it.
 * Pictures get their pixels from their files again, while a render target gets only empty storage,
 * so its content has to be painted anew. Most tests go through loseAndRestoreContext(); those that
 * act between the two halves, or leave one out, call the steps themselves.
 */
#include "gles2_fixture.hpp"

#include <filesystem>
#include <functional>
#include <vector>

namespace snug::test {
namespace {

constexpr BlendFunc kReplace{BlendFactor::One, BlendFactor::Zero};
constexpr BlendFunc kAlphaOver{BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha};
constexpr Rect kWholeWindow{0, 0, 64, 64};

using ContextLoss = Gles2Test;

TEST_F(ContextLoss, PicturesComeBackFromTheirFilesUnderTheSameHandle) {
    const Color4B colours[] = {{200, 30, 90, 255}, {20, 240, 60, 255}};
    std::vector<TextureInfo> textures;
    for (const Color4B& colour : colours) {
        textures.push_back(
            load(writeSolidPng(numberedName("p", static_cast<int>(textures.size())), 4, 4, colour)));
    }
    // Binds and clears for itself, so the run after the loss leans on no state left by the first.
    auto drawScene = [&] {
        m_renderer->bindTarget(snug::kWindowTarget, 64, 64);
        m_renderer->clear({0, 0, 0, 1});
        const Quad left = makeQuad({0, 0, 32, 64});
        const Quad right = makeQuad({32, 0, 32, 64});
        m_renderer->drawQuads({textures[0].handle, kAlphaOver, {}}, {&left, 1});
        m_renderer->drawQuads({textures[1].handle, kAlphaOver, {}}, {&right, 1});
    };
    drawScene();
    // The whole window is kept as well as the two sampled points, so a difference at an edge or in
    // the blending also shows.
    const auto before = m_renderer->readPixels(snug::kWindowTarget, 0, 0, kWindow, kWindow);
    ASSERT_EQ(pixel(kWindowTarget, 16, 32), colours[0]);

    loseAndRestoreContext();
    drawScene();
    EXPECT_EQ(pixel(kWindowTarget, 16, 32), colours[0]);
    EXPECT_EQ(pixel(kWindowTarget, 48, 32), colours[1]);
    EXPECT_EQ(m_renderer->readPixels(snug::kWindowTarget, 0, 0, kWindow, kWindow), before);
}

TEST_F(ContextLoss, PicturesAreReadAgainNotKeptInMemory) {
    const std::string path = writeSolidPng("swap.png", 4, 4, {255, 0, 0, 255});
    const TextureInfo texture = load(path);
    // Same name and same 4 x 4 size, only the colour differs: red after the restore would mean
    // that a copy of the old pixels had been kept.
    writeSolidPng("swap.png", 4, 4, {0, 0, 255, 255});
    loseAndRestoreContext();
    const Quad quad = makeQuad(kWholeWindow);
    m_renderer->drawQuads({texture.handle, kReplace, {}}, {&quad, 1});
    EXPECT_EQ(pixel(kWindowTarget, 32, 32), (Color4B{0, 0, 255, 255}));
}

TEST_F(ContextLoss, RenderTargetComesBackEmptyAndAReplayGivesTheSamePixels) {
    const TextureInfo brush = load(writeSolidPng("brush.png", 8, 8, {255, 255, 255, 128}));
    const TextureInfo target = m_renderer->createRenderTarget(64, 48);
    auto paint = [&] {
        m_renderer->bindTarget(target.handle, 64, 48);
        m_renderer->clear({0.8f, 0.4f, 0.2f, 1});
        std::vector<Quad> stamps;
        for (int i = 0; i < 6; ++i) {
            // Neighbouring stamps overlap by 8 x 11 units, so the alpha depends on each draw being
            // replayed: 255 falls to about 127 under one stamp and about 63 under two. The last
            // stamp ends at (56, 41), inside the target.
            stamps.push_back(makeQuad({i * 8.0f, i * 5.0f, 16, 16}));
        }
        m_renderer->drawQuads(
            {brush.handle, {BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha}, {false, false, false, true}},
            stamps);
    };
    paint();
    const auto before = m_renderer->readPixels(target.handle, 0, 0, 64, 48);
    // A refused read gives an empty vector, and two of those would compare equal further down.
    ASSERT_EQ(before.size(), 64u * 48 * 4);

    loseAndRestoreContext();
    const auto empty = m_renderer->readPixels(target.handle, 0, 0, 64, 48);
    ASSERT_EQ(empty.size(), before.size());
    EXPECT_EQ(empty, std::vector<std::uint8_t>(before.size(), 0));

    paint();
    EXPECT_EQ(m_renderer->readPixels(target.handle, 0, 0, 64, 48), before);
}

TEST_F(ContextLoss, OffscreenWindowKeepsItsSize) {
    loseAndRestoreContext();
    m_renderer->bindTarget(snug::kWindowTarget, 64, 64);
    m_renderer->clear({0, 1, 0, 1});
    // Pixel (63, 63) exists only if the window still has its 64 x 64 pixels, and the refused row
    // of 65 shows that it has not grown wider.
    EXPECT_EQ(pixel(kWindowTarget, kWindow - 1, kWindow - 1), (Color4B{0, 255, 0, 255}));
    EXPECT_TRUE(m_renderer->readPixels(snug::kWindowTarget, 0, 0, kWindow + 1, 1).empty());
}

TEST_F(ContextLoss, WhatIsCreatedDuringTheLossIsBuiltOnRestore) {
    const std::string path = writeSolidPng("late.png", 5, 3, {10, 20, 250, 255});
    // The context goes first and the announcement follows; the restoring half waits until the test
    // has created its objects.
    m_egl->destroyContext();
    contextLost();

    const TextureInfo texture = load(path);
    const TextureInfo target = m_renderer->createRenderTarget(16, 16);
    EXPECT_NE(texture.handle, TextureHandle{});
    EXPECT_EQ(texture.width, 5);
    EXPECT_EQ(texture.height, 3);
    EXPECT_NE(target.handle, TextureHandle{});
    // Nothing reaches the dead context meanwhile.
    const Quad quad = makeQuad(kWholeWindow);
    m_renderer->clear({1, 1, 1, 1});
    m_renderer->drawQuads({texture.handle, kReplace, {}}, {&quad, 1});
    EXPECT_EQ(m_renderer->drawCalls(), 0u);
    EXPECT_TRUE(m_renderer->readPixels(snug::kWindowTarget, 0, 0, 1, 1).empty());

    // The new context must exist before contextRestored(), which builds GL objects in it.
    ASSERT_TRUE(m_egl->createContext()) << m_egl->error();
    contextRestored();
    EXPECT_EQ(pixel(target.handle, 8, 8), (Color4B{0, 0, 0, 0}));
    m_renderer->bindTarget(snug::kWindowTarget, 64, 64);
    m_renderer->drawQuads({texture.handle, kReplace, {}}, {&quad, 1});
    EXPECT_EQ(pixel(kWindowTarget, 32, 32), (Color4B{10, 20, 250, 255}));
}

TEST_F(ContextLoss, PictureGoneByThenTurnsTransparent) {
    const std::string path = writeSolidPng("gone.png", 4, 4, {255, 255, 255, 255});
    const TextureInfo texture = load(path);
    // The texture was loaded and uploaded before this, so only the rebuild finds the file missing.
    std::filesystem::remove(path);
    loseAndRestoreContext();
    m_renderer->clear({1, 0, 0, 1});
    const Quad quad = makeQuad(kWholeWindow);
    m_renderer->drawQuads({texture.handle, kAlphaOver, {}}, {&quad, 1});
    // The handle still counts as drawable. With a source alpha of 0, alpha over gives 0 * source +
    // 1 * destination, which leaves the red clear as it was.
    EXPECT_EQ(m_renderer->drawCalls(), 1u);
    EXPECT_EQ(pixel(kWindowTarget, 32, 32), (Color4B{255, 0, 0, 255}));
}

TEST_F(ContextLoss, RestoreWithoutAnnouncedLossStillRebuilds) {
    const TextureInfo texture = load(writeSolidPng("p.png", 4, 4, {0, 128, 255, 255}));
    // contextLost() is left out on purpose here: contextRestored() alone has to replace the
    // objects of the old context.
    m_egl->destroyContext();
    ASSERT_TRUE(m_egl->createContext()) << m_egl->error();
    contextRestored();
    m_renderer->bindTarget(snug::kWindowTarget, 64, 64);
    const Quad quad = makeQuad(kWholeWindow);
    m_renderer->drawQuads({texture.handle, kReplace, {}}, {&quad, 1});
    EXPECT_EQ(pixel(kWindowTarget, 32, 32), (Color4B{0, 128, 255, 255}));
}

} // namespace
} // namespace snug::test
