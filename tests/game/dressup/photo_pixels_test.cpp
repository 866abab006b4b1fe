// The camera's photo on a real GLES2 context (Mesa's llvmpipe, headless): it is the frame the window
// shows, pixel for pixel, without the camera button and without the flash, at the window's size.

#include "engine/director.hpp"
#include "tests/game/dressup/dressup_play.hpp"
#include "tests/support/gl_rig.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace dressup_test {
namespace {

struct PhotoCase {
    PetCase pet;
    int width, height; // the window, in pixels
};

std::ostream& operator<<(std::ostream& out, const PhotoCase& c) {
    return out << c.pet.name << " " << c.width << "x" << c.height;
}

class PhotoPixels : public ::testing::TestWithParam<PhotoCase> {
protected:
    void SetUp() override {
        resetGameState();
        snug::setAssetRoot(SNUG_TEST_ASSET_DIR);
        analyticsSettings().endpoint = "http://127.0.0.1:9";
        m_gl = std::make_unique<snug::testing::GlRig>();
        if (!m_gl->hasContext()) {
            GTEST_SKIP() << m_gl->error();
        }
        ASSERT_TRUE(m_gl->renderer().ok());
        m_gl->renderer().useOffscreenWindow(GetParam().width, GetParam().height);
        play = std::make_unique<snug::testing::Scenario>(&m_gl->renderer());
        play->director().setFrameSize(static_cast<float>(GetParam().width),
                                      static_cast<float>(GetParam().height));
        play->start(dressUpScene(GetParam().pet.pet));
        scene = play->layer<DressUpScene>();
        ASSERT_NE(scene, nullptr);
    }
    void TearDown() override {
        play.reset();
        m_gl.reset();
    }

    // The window as drawn now, rows top first like a photo.
    [[nodiscard]] std::vector<std::uint8_t> frame() {
        play->director().drawScene();
        const int w = GetParam().width, h = GetParam().height;
        const std::vector<std::uint8_t> bottomFirst = m_gl->renderer().readPixels(snug::kWindowTarget, 0, 0, w, h);
        std::vector<std::uint8_t> out(bottomFirst.size());
        const std::size_t stride = static_cast<std::size_t>(w) * 4;
        for (std::size_t row = 0; row < static_cast<std::size_t>(h); ++row) {
            std::copy_n(bottomFirst.begin() + static_cast<std::ptrdiff_t>((h - 1 - row) * stride), stride,
                        out.begin() + static_cast<std::ptrdiff_t>(row * stride));
        }
        return out;
    }

    // Pixels whose colour differs (alpha aside: the screen shows every pixel opaque).
    [[nodiscard]] static int differing(const std::vector<std::uint8_t>& a,
                                       const std::vector<std::uint8_t>& b) {
        int count = 0;
        for (std::size_t i = 0; i + 3 < std::min(a.size(), b.size()); i += 4) {
            count += (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) ? 1 : 0;
        }
        return count;
    }

    // No frame passes after the tap, so the jumping hat button stands where the photo saw it.
    void tapCamera() {
        play->press(centreOf(*scene->cameraItem));
        play->release();
    }

    std::unique_ptr<snug::testing::GlRig> m_gl;
    std::unique_ptr<snug::testing::Scenario> play;
    DressUpScene* scene = nullptr;
};

TEST_P(PhotoPixels, IsTheFrameWithoutTheCameraAndItsFlash) {
    play->tap(kSlot[3]); // a hat, so the photo shows something the child made
    play->frames(1);
    const std::vector<std::uint8_t> withCamera = frame();
    play->log().clear();
    tapCamera();
    for (const std::string& line : play->log().lines()) {
        EXPECT_NE(line.rfind("gles2:", 0), 0u) << "the renderer had to complain: " << line;
    }
    ASSERT_EQ(play->photos().photos().size(), 1u);
    const snug::Photo& photo = play->photos().photos()[0];
    ASSERT_EQ(photo.width, GetParam().width);
    ASSERT_EQ(photo.height, GetParam().height);
    ASSERT_TRUE(scene->cameraFlash->isVisible()) << "the flash has begun";

    scene->cameraMenu->setVisible(false);
    scene->cameraFlash->setVisible(false);
    const std::vector<std::uint8_t> withoutCamera = frame();
    EXPECT_EQ(differing(photo.rgba, withoutCamera), 0);

    // The camera is really in the frame, and really left out of the photo.
    const snug::Vec2 size = {scene->cameraItem->contentSize().width, scene->cameraItem->contentSize().height};
    const double windowShare = (static_cast<double>(GetParam().width) / 1024) * (GetParam().height / 768.0);
    EXPECT_GT(differing(photo.rgba, withCamera), static_cast<int>(size.x * size.y * windowShare / 2));
    for (std::size_t i = 3; i < photo.rgba.size(); i += 4) {
        ASSERT_EQ(photo.rgba[i], 255) << "pixel " << i / 4 << " is see-through";
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, PhotoPixels,
                         ::testing::Values(PhotoCase{kDog, 1024, 768}, PhotoCase{kCat, 1024, 768},
                                           PhotoCase{kDog, 800, 600}, PhotoCase{kCat, 1280, 400}),
                         [](const auto& info) {
                             return std::string(info.param.pet.name) + "_" +
                                    std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

} // namespace
} // namespace dressup_test
