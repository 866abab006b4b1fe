// The camera's keepsake photo on a real GLES2 context (Mesa's llvmpipe, headless): drawn into a picture
// of its own, not read from the window, it is the window's look round the stage, pixel for pixel,
// without any panel or button, with the pet and its hat, inside a white mat, whatever the window.

#include "engine/director.hpp"
#include "engine/menu.hpp"
#include "engine/sprite.hpp"
#include "game/dressup/scene_photo.hpp"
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

    // The 1024 x 768 window as drawn now, rows top first like a photo, cut to the photo's columns.
    [[nodiscard]] std::vector<std::uint8_t> frame() {
        play->director().drawScene();
        const int w = 1024, h = 768;
        const std::vector<std::uint8_t> bottomFirst =
            m_gl->renderer().readPixels(snug::kWindowTarget, 0, 0, w, h);
        std::vector<std::uint8_t> out(bottomFirst.size());
        const std::size_t stride = static_cast<std::size_t>(w) * 4;
        for (std::size_t row = 0; row < static_cast<std::size_t>(h); ++row) {
            std::copy_n(bottomFirst.begin() + static_cast<std::ptrdiff_t>((h - 1 - row) * stride), stride,
                        out.begin() + static_cast<std::ptrdiff_t>(row * stride));
        }
        std::vector<std::uint8_t> cut;
        const std::size_t photoStride = static_cast<std::size_t>(kPhotoWidth) * 4;
        for (std::size_t row = 0; row < static_cast<std::size_t>(h); ++row) {
            const auto from = out.begin() + static_cast<std::ptrdiff_t>(row * stride + kPhotoLeft * 4);
            cut.insert(cut.end(), from, from + static_cast<std::ptrdiff_t>(photoStride));
        }
        return cut;
    }

    // Inside the mat: the part of the photo that shows the look.
    [[nodiscard]] static bool insideMat(std::size_t pixel) {
        const auto x = static_cast<int>(pixel % kPhotoWidth), y = static_cast<int>(pixel / kPhotoWidth);
        return x >= kPhotoMat && x < kPhotoWidth - kPhotoMat && y >= kPhotoMat &&
               y < kPhotoHeight - kPhotoMatBottom;
    }

    // Everything of the corner that is not the look, and the photo shown back.
    [[nodiscard]] std::vector<snug::Node*> furniture() const {
        ItemPanel& panel = scene->panel();
        ClipArtHats& clipArts = scene->clipArts();
        std::vector<snug::Node*> out = {scene->buttons().topMenu,
                                        panel.categoryMenu,
                                        scene->cameraMenu,
                                        panel.panel,
                                        panel.downArrow,
                                        panel.upArrow,
                                        clipArts.clipArtPanel,
                                        clipArts.clipArtDelete,
                                        clipArts.clipArtRotateLeft,
                                        clipArts.clipArtRotateRight,
                                        scene->cameraFlash};
        out.insert(out.end(), panel.categoryFrames.begin(), panel.categoryFrames.end());
        for (DressUpCategory which : {DressUpCategory::Hat, DressUpCategory::Sunglass, DressUpCategory::Dress,
                                      DressUpCategory::Background}) {
            const PanelItems& items = scene->category(which).items;
            out.insert(out.end(), items.begin(), items.end());
        }
        if (snug::Node* shown = scene->getChildByTag(kPhotoThumbnailTag)) {
            out.push_back(shown);
        }
        return out;
    }

    // Pixels inside the mat whose colour differs (alpha aside: the screen shows every pixel opaque).
    [[nodiscard]] static int differing(const std::vector<std::uint8_t>& a,
                                       const std::vector<std::uint8_t>& b) {
        int count = 0;
        for (std::size_t i = 0; i + 3 < std::min(a.size(), b.size()); i += 4) {
            if (insideMat(i / 4)) {
                count += (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) ? 1 : 0;
            }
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

TEST_P(PhotoPixels, IsTheLookWithoutAnyPanelOrButtonInsideAFrame) {
    play->tap(kSlot[3]); // a hat, so the photo shows something the child made, and its controls
    play->frames(1);
    play->log().clear();
    tapCamera();
    for (const std::string& line : play->log().lines()) {
        EXPECT_NE(line.rfind("gles2:", 0), 0u) << "the renderer had to complain: " << line;
    }
    ASSERT_EQ(play->photos().photos().size(), 1u);
    const snug::Photo photo = play->photos().photos()[0];
    ASSERT_EQ(photo.width, kPhotoWidth);
    ASSERT_EQ(photo.height, kPhotoHeight);
    ASSERT_TRUE(scene->cameraFlash->isVisible()) << "the flash has begun";
    ASSERT_NE(scene->getChildByTag(kPhotoThumbnailTag), nullptr) << "the photo is shown back";

    // The same moment in a window of the design's size, where one pixel is one design unit.
    m_gl->renderer().useOffscreenWindow(1024, 768);
    play->director().setFrameSize(1024, 768);
    const std::vector<snug::Node*> hidden = furniture();
    for (snug::Node* node : hidden) {
        node->setVisible(false);
    }
    scene->getChildByTag(kPhotoThumbnailTag)->setVisible(false);
    const std::vector<std::uint8_t> look = frame();
    EXPECT_EQ(differing(photo.rgba, look), 0) << "the photo is the look, whatever window it was taken in";

    // The corner's furniture was there to be left out: the clip-art controls over the stage, the camera.
    for (snug::Node* node : hidden) {
        node->setVisible(node != scene->cameraFlash);
    }
    scene->getChildByTag(kPhotoThumbnailTag)->setVisible(false);
    const std::vector<std::uint8_t> withFurniture = frame();
    const int furniturePixels = differing(photo.rgba, withFurniture);
    EXPECT_GT(furniturePixels, 340 * 84 / 2) << "the clip-art strip at least";

    // The pet and its hat are in it.
    for (snug::Node* node : hidden) {
        node->setVisible(false);
    }
    scene->clipArts().lastClipArt->setVisible(false);
    EXPECT_GT(differing(photo.rgba, frame()), 5000) << "the hat";
    scene->clipArts().lastClipArt->setVisible(true);
    scene->faceSprite()->setVisible(false);
    EXPECT_GT(differing(photo.rgba, frame()), 20000) << "the face";
    scene->faceSprite()->setVisible(true);

    // Framed in a white mat, opaque all over.
    for (std::size_t i = 0; i < photo.rgba.size(); i += 4) {
        ASSERT_EQ(photo.rgba[i + 3], 255) << "pixel " << i / 4 << " is see-through";
        if (!insideMat(i / 4)) {
            ASSERT_TRUE(photo.rgba[i] == 255 && photo.rgba[i + 1] == 255 && photo.rgba[i + 2] == 255)
                << "mat pixel " << i / 4 << " is not white";
        }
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
