// A prepared picture is uploaded ahead of its first draw, at the start of a frame, once a worker has
// decoded it, and never more than one a frame; without workers nothing is done ahead.

#include "gles2_fixture.hpp"

#include <chrono>
#include <thread>

namespace snug::test {
namespace {

using PreparedPictures = Gles2Test;

// Whether the renderer has the picture uploaded: its coverage is measured at upload.
bool uploaded(const Gles2Renderer& renderer, TextureHandle handle) {
    return renderer.coverage(handle).has_value();
}

// Frames until `done` or about two seconds; each frame may upload at most one prepared picture.
template <class Done>
int framesUntil(Gles2Renderer& renderer, Done done, int& mostUploadsInAFrame,
                std::initializer_list<TextureHandle> watched) {
    int before = 0;
    for (int frame = 1; frame <= 2000; ++frame) {
        renderer.beginFrame();
        renderer.endFrame();
        int now = 0;
        for (const TextureHandle handle : watched) {
            now += uploaded(renderer, handle) ? 1 : 0;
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
    Gles2Renderer renderer(1);
    const TextureHandle a = renderer.loadTexture(writeSolidPng("a.png", 8, 8, {255, 0, 0, 255})).handle;
    const TextureHandle b = renderer.loadTexture(writeSolidPng("b.png", 8, 8, {0, 255, 0, 255})).handle;
    const TextureHandle idle = renderer.loadTexture(writeSolidPng("c.png", 8, 8, {0, 0, 255, 255})).handle;
    renderer.prepare(a);
    renderer.prepare(b);

    int most = 0;
    const int frames =
        framesUntil(renderer, [&] { return uploaded(renderer, a) && uploaded(renderer, b); }, most, {a, b});
    EXPECT_GT(frames, 0) << "both prepared pictures come up";
    EXPECT_EQ(most, 1) << "one upload a frame at most";
    EXPECT_FALSE(uploaded(renderer, idle)) << "a picture not prepared waits for its first draw";
}

TEST_F(PreparedPictures, WithoutWorkersOrOnceReleasedNothingIsDoneAhead) {
    Gles2Renderer inline_(0);
    const TextureHandle picture = inline_.loadTexture(writeSolidPng("a.png", 8, 8, {255, 0, 0, 255})).handle;
    inline_.prepare(picture);
    for (int frame = 0; frame < 5; ++frame) {
        inline_.beginFrame();
        inline_.endFrame();
    }
    EXPECT_FALSE(uploaded(inline_, picture)) << "decoding ahead on the game thread would stall its frames";

    Gles2Renderer workers(1);
    const TextureHandle gone = workers.loadTexture(writeSolidPng("b.png", 8, 8, {0, 255, 0, 255})).handle;
    workers.prepare(gone);
    workers.releaseTexture(gone);
    workers.prepare(gone); // no longer a handle: ignored
    for (int frame = 0; frame < 5; ++frame) {
        workers.beginFrame();
        workers.endFrame();
    }
    EXPECT_EQ(workers.keptBytes(), 0u) << "released before it was uploaded: nothing to keep";
}

} // namespace
} // namespace snug::test
