// A prefetched picture is uploaded ahead of its first draw, at the start of a frame, once a worker has
// decoded it, and never more than one a frame; without workers nothing is done ahead.

#include "gles2_fixture.hpp"

#include <chrono>
#include <string_view>
#include <thread>

namespace snug::test {
namespace {

using PreparedPictures = Gles2Test;

// Whether the renderer has the picture uploaded: its coverage is measured at upload.
bool uploaded(const Gles2Renderer& renderer, const std::shared_ptr<Texture>& texture) {
    return renderer.coverage(texture->handle()).has_value();
}

// Frames until `done` or about two seconds; each frame may upload at most one prepared picture.
template <class Done>
int framesUntil(Gles2Renderer& renderer, TextureCache& cache, Done done, int& mostUploadsInAFrame,
                const std::vector<std::shared_ptr<Texture>>& watched) {
    int before = 0;
    for (int frame = 1; frame <= 2000; ++frame) {
        renderer.beginFrame();
        cache.beginFrame();
        renderer.endFrame();
        int now = 0;
        for (const auto& texture : watched) {
            now += uploaded(renderer, texture) ? 1 : 0;
        }
        mostUploadsInAFrame = std::max(mostUploadsInAFrame, now - before);
        before = now;
        if (done()) {
            return frame;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return -1;
}

TEST_F(PreparedPictures, AreUploadedOneAFrameOnceDecodedAndOthersWaitForTheirDraw) {
    useCache(1);
    writeSolidPng("a.png", 8, 8, {255, 0, 0, 255});
    writeSolidPng("b.png", 8, 8, {0, 255, 0, 255});
    writeSolidPng("c.png", 8, 8, {0, 0, 255, 255});
    const std::string_view names[] = {"a.png", "b.png"};
    const auto prepared = m_textures->prefetch(names);
    ASSERT_EQ(prepared.size(), 2u);
    const auto idle = m_textures->addImage("c.png");

    int most = 0;
    const int frames = framesUntil(
        *m_renderer, *m_textures,
        [&] { return uploaded(*m_renderer, prepared[0]) && uploaded(*m_renderer, prepared[1]); }, most,
        prepared);
    EXPECT_GT(frames, 0) << "both prepared pictures come up";
    EXPECT_EQ(most, 1) << "one upload a frame at most";
    EXPECT_FALSE(uploaded(*m_renderer, idle)) << "a picture not prepared waits for its first draw";
}

TEST_F(PreparedPictures, WithoutWorkersOrOnceReleasedNothingIsDoneAhead) {
    writeSolidPng("a.png", 8, 8, {255, 0, 0, 255});
    const std::string_view names[] = {"a.png"};
    EXPECT_TRUE(m_textures->prefetch(names).empty())
        << "decoding ahead on the game thread would stall its frames";
    EXPECT_FALSE(m_textures->contains("a.png"));

    useCache(1);
    writeSolidPng("b.png", 8, 8, {0, 255, 0, 255});
    const std::string_view gone[] = {"b.png"};
    (void)m_textures->prefetch(gone); // let go at once
    m_textures->removeUnusedTextures();
    for (int frame = 0; frame < 5; ++frame) {
        m_renderer->beginFrame();
        m_textures->beginFrame();
        m_renderer->endFrame();
    }
    EXPECT_EQ(m_textures->preparedCount(), 0u);
    EXPECT_EQ(m_textures->keptBytes(), 0u) << "released before it was uploaded: nothing to keep";
}

} // namespace
} // namespace snug::test
