// Pictures the texture cache lets go stay uploaded within a budget, so a scene that comes back costs no
// decode; on the GLES2 renderer, so the pixels that come back are checked.

#include "gles2_fixture.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace snug::test {
namespace {

// The tests let pictures go through the cache and then ask for them again, telling a kept upload
// from a fresh decode by deleting the file in between. drawAndRelease() is the usual way in: it
// loads, uploads, gives up the only owner and purges, in that order, because only an uploaded
// picture without owners is kept. The later tests set budgets to exact multiples of one picture,
// width times height times 4 bytes, so a single picture more tips the limit.
constexpr BlendFunc kReplace{BlendFactor::One, BlendFactor::Zero};
constexpr Rect kWholeWindow{0, 0, 64, 64};

using KeptPictures = Gles2Test;

// Loads and uploads a picture, lets it go and purges, as a scene change does.
void drawAndRelease(Gles2Test& test, TextureCache& cache, const std::string& name) {
    (void)test;
    // The returned pointer is a temporary that dies with this statement, so the purge that follows
    // finds the picture without an owner.
    cache.addImage(name)->ready();
    cache.removeUnusedTextures();
}

TEST_F(KeptPictures, AReleasedPictureComesBackWithoutItsFile) {
    struct Case {
        const char* what;
        std::size_t keptBytes;
        bool losesContext;
        bool comesBack;
    };
    // 64u << 20 is 64 MiB against a picture of 4 * 4 * 4 = 64 bytes, so in the last row the lost
    // context, not the budget, is why nothing comes back.
    const Case cases[] = {
        {"kept", 64u << 20, false, true},
        {"nothing kept", 0, false, false},
        {"kept, then the context is lost", 64u << 20, true, false},
    };
    for (const Case& c : cases) {
        const std::string path = writeSolidPng("gone.png", 4, 4, {255, 0, 0, 255});
        m_textures->setKeptBytes(c.keptBytes);
        drawAndRelease(*this, *m_textures, "gone.png");
        if (c.losesContext) {
            loseAndRestoreContext();
        }
        // From here a decode cannot succeed, so a picture that is not empty must come from the
        // kept upload.
        std::filesystem::remove(path);

        const auto again = m_textures->addImage("gone.png");
        EXPECT_EQ(!again->isEmpty(), c.comesBack) << c.what;
        if (c.comesBack) {
            EXPECT_EQ(again->width(), 4) << c.what;
            // Blue underneath, so red at the centre can only be the picture's own pixels.
            m_renderer->clear({0, 0, 1, 1});
            const Quad quad = makeQuad(kWholeWindow);
            again->ready();
            m_renderer->drawQuads({again->handle(), kReplace, {}}, {&quad, 1});
            EXPECT_EQ(pixel(kWindowTarget, 32, 32), (Color4B{255, 0, 0, 255})) << c.what;
        }
        // The cases share one file name, so nothing of this one may stay for the next.
        m_textures->removeAllTextures();
    }
}

TEST_F(KeptPictures, KeptPicturesCountAsPictureBytesUntilTheyLeave) {
    writeSolidPng("a.png", 8, 4, {0, 255, 0, 255});
    drawAndRelease(*this, *m_textures, "a.png");
    EXPECT_EQ(m_textures->keptBytes(), 8u * 4 * 4);
    EXPECT_EQ(m_textures->pictureBytes(), 8u * 4 * 4);
    EXPECT_EQ(m_renderer->textureBytes(), 8u * 4 * 4);
    EXPECT_EQ(m_textures->releaseKept(), 8u * 4 * 4) << "what a trim gives back";
    EXPECT_EQ(m_textures->keptBytes(), 0u);
    EXPECT_EQ(m_textures->pictureBytes(), 0u);
    EXPECT_EQ(m_renderer->textureBytes(), 0u);
}

TEST_F(KeptPictures, OldestLeaveFirstAndAPictureNeverDrawnIsNotKept) {
    for (const char* name : {"a.png", "b.png", "c.png"}) {
        writeSolidPng(name, 4, 4, {1, 2, 3, 255}); // 64 bytes each
    }
    // Room for two of the three: the third release would make 192 bytes, so a.png leaves.
    m_textures->setKeptBytes(128);
    for (const char* name : {"a.png", "b.png", "c.png"}) {
        drawAndRelease(*this, *m_textures, name);
    }
    EXPECT_EQ(m_textures->keptBytes(), 128u);
    // A picture that comes back from the kept ones still counts as a load, hence the two more
    // below.
    const std::uint64_t loads = m_textures->loadCount();
    std::filesystem::remove(m_dir / "b.png");
    std::filesystem::remove(m_dir / "c.png");
    EXPECT_FALSE(m_textures->addImage("b.png")->isEmpty()) << "the newer two stay";
    EXPECT_FALSE(m_textures->addImage("c.png")->isEmpty());
    EXPECT_EQ(m_textures->loadCount(), loads + 2);
    m_textures->removeAllTextures();

    writeSolidPng("idle.png", 4, 4, {1, 2, 3, 255});
    (void)m_textures->addImage("idle.png");
    m_textures->removeUnusedTextures();
    EXPECT_EQ(m_textures->keptBytes(), 0u) << "never uploaded: keeping it would save nothing";
}

TEST_F(KeptPictures, TheTotalSendsKeptPicturesAwayFirstThenRefusesNewOnes) {
    for (const char* name : {"old.png", "held.png", "new.png", "more.png"}) {
        writeSolidPng(name, 8, 8, {9, 9, 9, 255}); // 256 bytes each
    }
    // Exactly three pictures: old (kept), held and new fill it without pushing anything out, and
    // more.png would make 1024, so old.png goes.
    m_textures->setTotalBytes(768);
    drawAndRelease(*this, *m_textures, "old.png");
    const auto held = m_textures->addImage("held.png");
    const auto fresh = m_textures->addImage("new.png");
    EXPECT_FALSE(fresh->isEmpty());
    EXPECT_EQ(m_textures->keptBytes(), 256u);
    const auto more = m_textures->addImage("more.png");
    EXPECT_FALSE(more->isEmpty()) << "the kept picture made room";
    EXPECT_EQ(m_textures->keptBytes(), 0u);
    EXPECT_LE(m_textures->pictureBytes(), 768u);

    writeSolidPng("over.png", 8, 8, {9, 9, 9, 255});
    // held, fresh and more still have owners and fill all 768 bytes.
    const auto refused = m_textures->addImage("over.png");
    EXPECT_TRUE(refused->isEmpty()) << "nothing left to send away: refused, drawn as a missing picture";
    EXPECT_EQ(m_textures->pictureBytes(), 768u);
}

} // namespace
} // namespace snug::test
