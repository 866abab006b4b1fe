// The wash layer's pixels on a real GLES2 context (Mesa's llvmpipe, headless): where a stroke erases,
// what a tap leaves, what a new snapshot restores, and what survives a loss of the context.

#include "engine/backends/stb/image_decoder.hpp"
#include "engine/director.hpp"
#include "tests/game/bath/bath_play.hpp"
#include "tests/support/gl_scenario.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace {

using snug::Vec2;

// A rectangle of whole pixels of the wash layer, bottom row first as the renderer reads it.
struct PixelRect {
    int x, y, width, height;
};

struct Pixels {
    PixelRect rect;
    std::vector<std::uint8_t> rgba;
    [[nodiscard]] const std::uint8_t* at(int px, int py) const {
        return &rgba[(static_cast<std::size_t>(py - rect.y) * static_cast<std::size_t>(rect.width) +
                      static_cast<std::size_t>(px - rect.x)) *
                     4];
    }
};

class BathWashPixelsTest : public snug::testing::GlScenarioTest<::testing::TestWithParam<PetCase>> {
protected:
    void SetUp() override {
        GlScenarioTest::SetUp();
        if (stoppedShort()) {
            return;
        }
        play->start(bathScene(GetParam().pet));
        bath = play->layer<BathScene>();
        ASSERT_NE(bath, nullptr);

        const auto brush = snug::decodeImageFile(snug::assetPath("Accesory_Color_Show.png"));
        ASSERT_TRUE(brush.has_value());
        m_brush = *brush;
    }
    [[nodiscard]] Pixels read(PixelRect rect) const {
        return {rect, m_gl->renderer().readPixels(bath->wash().texture()->handle(), rect.x, rect.y,
                                                  rect.width, rect.height)};
    }
    [[nodiscard]] Pixels readAll() const { return read({0, 0, 1024, 768}); }

    void tapButton(const snug::MenuItemImage* item) {
        play->tap(item->convertToWorldSpace({item->contentSize().width / 2, item->contentSize().height / 2}));
    }

    // A stroke start on the pet where every stamp's corners fall on whole pixels, so each pixel centre
    // samples one brush texel exactly.
    [[nodiscard]] Vec2 strokeStart() const {
        const Vec2 pet = bath->context().petSprite->position();
        return {std::floor(pet.x) - 40 + static_cast<float>(m_brush.width % 2) / 2,
                std::floor(pet.y) + static_cast<float>(m_brush.height % 2) / 2};
    }
    // The pixels a stroke along +x from `from` over `length` units can touch, with a margin.
    [[nodiscard]] PixelRect around(Vec2 from, int length) const {
        const int margin = 4;
        return {static_cast<int>(from.x) - m_brush.width / 2 - margin,
                static_cast<int>(from.y) - m_brush.height / 2 - margin, length + m_brush.width + 2 * margin,
                m_brush.height + 2 * margin};
    }
    // The brush's alpha over pixel (px, py) for a stamp centred at `c`, 0 off the stamp.
    [[nodiscard]] int brushAlpha(Vec2 c, int px, int py) const {
        const int left = static_cast<int>(std::lround(c.x - static_cast<float>(m_brush.width) / 2));
        const int bottom = static_cast<int>(std::lround(c.y - static_cast<float>(m_brush.height) / 2));
        const int tx = px - left, ty = py - bottom;
        if (tx < 0 || ty < 0 || tx >= m_brush.width || ty >= m_brush.height) {
            return 0;
        }
        const int row = m_brush.height - 1 - ty; // the file's rows run top first
        return m_brush.rgba[(static_cast<std::size_t>(row) * static_cast<std::size_t>(m_brush.width) +
                             static_cast<std::size_t>(tx)) *
                                4 +
                            3];
    }

    BathScene* bath = nullptr;
    snug::DecodedImage m_brush;
};

INSTANTIATE_TEST_SUITE_P(Pets, BathWashPixelsTest, ::testing::Values(kDog, kCat), petCaseName);

TEST_P(BathWashPixelsTest, AStrokeErasesExactlyThePixelsAlongItsPathInTheAlphaOnly) {
    tapButton(bath->toolItem(BathScene::Tool::Cream1));
    const Vec2 from = strokeStart();
    constexpr int kLength = 40;
    const PixelRect rect = around(from, kLength);
    const Pixels before = read(rect);

    play->press(from);
    play->moveTo({from.x + kLength, from.y});
    play->release();
    const Pixels after = read(rect);

    int untouched = 0, cleared = 0, fringe = 0, worst = 0;
    for (int py = rect.y; py < rect.y + rect.height; ++py) {
        for (int px = rect.x; px < rect.x + rect.width; ++px) {
            const std::uint8_t* b = before.at(px, py);
            const std::uint8_t* a = after.at(px, py);
            ASSERT_EQ(a[0], b[0]) << px << ", " << py << ": colour is never written";
            ASSERT_EQ(a[1], b[1]) << px << ", " << py;
            ASSERT_EQ(a[2], b[2]) << px << ", " << py;
            // Each stamp multiplies the alpha by one minus the brush's alpha there.
            double model = b[3];
            bool covered = false, opaque = false;
            for (int i = 0; i < kLength; ++i) {
                const int brush = brushAlpha({from.x + static_cast<float>(i), from.y}, px, py);
                covered |= brush > 0;
                opaque |= brush == 255;
                model = std::round(model * (255 - brush) / 255.0);
            }
            if (!covered) {
                ASSERT_EQ(a[3], b[3]) << px << ", " << py << ": off the path";
                ++untouched;
            } else if (opaque) {
                ASSERT_EQ(a[3], 0) << px << ", " << py << ": under the brush";
                ++cleared;
            } else {
                worst = std::max(worst, std::abs(a[3] - static_cast<int>(model)));
                ++fringe;
            }
        }
    }
    EXPECT_LE(worst, 1) << "the soft rim of the brush, rounded once per stamp";
    EXPECT_GT(cleared, kLength * m_brush.height / 4) << "the brush's opaque core swept a band";
    EXPECT_GT(untouched, 0);
    RecordProperty("fringe_pixels", fringe);
    RecordProperty("worst_fringe_error", worst);
}

// The snapshot covers the pet completely until a stroke erases it: no pixel of any snapshot may be
// see-through, or the cream below would show where nobody rubbed.
TEST_P(BathWashPixelsTest, EverySnapshotIsFullyOpaque) {
    struct Step {
        const char* name;
        const snug::MenuItemImage* button;
    };
    const Step steps[] = {{"the build's", nullptr},
                          {"cream 1's", bath->toolItem(BathScene::Tool::Cream1)},
                          {"cream 2's", bath->toolItem(BathScene::Tool::Cream2)},
                          {"the shampoo's", bath->toolItem(BathScene::Tool::Shampoo)},
                          {"cream 1's again", bath->toolItem(BathScene::Tool::Cream1)}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.button) {
            tapButton(step.button);
        }
        const Pixels pixels = readAll();
        int seeThrough = 0, lowest = 255;
        for (std::size_t i = 3; i < pixels.rgba.size(); i += 4) {
            seeThrough += pixels.rgba[i] < 255 ? 1 : 0;
            lowest = std::min<int>(lowest, pixels.rgba[i]);
        }
        EXPECT_EQ(seeThrough, 0) << "the lowest alpha is " << lowest;
        if (step.button == bath->toolItem(BathScene::Tool::Cream1) ||
            step.button == bath->toolItem(BathScene::Tool::Cream2)) {
            // Paint a little between the picks, so each snapshot also closes holes.
            const Vec2 from = strokeStart();
            play->press(from);
            play->moveTo({from.x + 30, from.y});
            play->release();
        }
    }
}

TEST_P(BathWashPixelsTest, ATapLeavesNoMark) {
    tapButton(bath->toolItem(BathScene::Tool::Cream1));
    const Pixels before = readAll();
    play->tap(strokeStart());
    EXPECT_TRUE(readAll().rgba == before.rgba);
}

// The towel keeps the holes; its drying retakes the snapshot from the same pictures as the cream
// pick did, so the holes close to exactly the first picture.
TEST_P(BathWashPixelsTest, TheTowelKeepsTheHolesAndTheDryingSnapshotRestoresFullOpacity) {
    play->wait(1.5); // the pet shows normal picture 1, as after the drying
    tapButton(bath->toolItem(BathScene::Tool::Cream1));
    const Pixels first = readAll();
    const Vec2 from = strokeStart();
    play->press(from);
    play->moveTo({from.x + 40, from.y});
    play->release();
    const Pixels holed = readAll();
    ASSERT_EQ(holed.at(static_cast<int>(from.x) + 20, static_cast<int>(from.y))[3], 0);

    tapButton(bath->toolItem(BathScene::Tool::Towel));
    EXPECT_TRUE(readAll().rgba == holed.rgba) << "the towel pick takes no snapshot";

    const Vec2 onHair = BathPlay::centreOf(*bath->context().hairSprite);
    play->press(onHair);
    for (int i = 0; i < 202 && bath->towel().towelOn == 1; ++i) {
        play->moveTo(onHair);
    }
    play->release();
    ASSERT_EQ(bath->towel().towelOn, 0) << "dried";
    ASSERT_EQ(bath->context().petSprite->textureName(), bathRow(GetParam().pet).normal1);
    const Pixels restored = readAll();
    EXPECT_EQ(restored.at(static_cast<int>(from.x) + 20, static_cast<int>(from.y))[3],
              first.at(static_cast<int>(from.x) + 20, static_cast<int>(from.y))[3]);
    EXPECT_TRUE(restored.rgba == first.rgba);
}

TEST_P(BathWashPixelsTest, AContextLossDuringPaintingKeepsTheHoles) {
    tapButton(bath->toolItem(BathScene::Tool::Cream1));
    const Pixels snapshot = readAll();
    const auto first = [&](int px, int py) { return snapshot.at(px, py)[3]; };
    const Vec2 from = strokeStart();
    play->press(from);
    play->moveTo({from.x + 20, from.y});
    const Pixels painted = readAll();
    ASSERT_EQ(painted.at(static_cast<int>(from.x) + 10, static_cast<int>(from.y))[3], 0);

    ASSERT_TRUE(m_gl->loseContext(play->director()));
    EXPECT_TRUE(readAll().rgba == painted.rgba) << "the snapshot and its holes come back";

    // The same stroke goes on painting into the new context.
    play->moveTo({from.x + 60, from.y});
    play->release();
    const Pixels more = readAll();
    const int x = static_cast<int>(from.x), y = static_cast<int>(from.y);
    EXPECT_EQ(more.at(x + 10, y)[3], 0);
    // Beyond the reach of the first 20 stamps, erased by the stamps after the restore.
    const int beyond = x + 20 + m_brush.width / 2 + 4;
    EXPECT_EQ(painted.at(beyond, y)[3], first(beyond, y));
    EXPECT_EQ(more.at(beyond, y)[3], 0);
}

// Two children at once: the stroke belongs to the finger that began it. A second finger that lands
// mid-stroke, moves with the first in one event and alone, and lifts first leaves the wash layer
// byte-equal to the first finger alone.
TEST_P(BathWashPixelsTest, ASecondFingerDuringAStrokeLeavesTheWashLayerAsOneFingerAlone) {
    const auto strokeWith = [&](bool second) {
        tapButton(bath->toolItem(BathScene::Tool::Cream1));
        const Vec2 from = strokeStart();
        const Vec2 other{from.x + 30, from.y - 60};
        play->press(from);
        play->moveTo({from.x + 15, from.y});
        if (second) {
            play->press(other, 1);
            auto& director = snug::Director::instance();
            const std::array<snug::TouchPoint, 2> both{
                {{0, director.convertToView({from.x + 30, from.y})},
                 {1, director.convertToView({other.x - 40, other.y})}}};
            director.touchesMoved(std::span<const snug::TouchPoint>(both));
            play->moveTo({other.x - 60, other.y + 20}, 1);
            play->release(1);
        } else {
            play->moveTo({from.x + 30, from.y});
        }
        play->moveTo({from.x + 45, from.y});
        play->release();
        play->frames(1);
        return readAll();
    };
    const Pixels alone = strokeWith(false);
    // A fresh bath on the same context for the second run.
    play.reset();
    resetGameState();
    play = std::make_unique<snug::testing::Scenario>(&m_gl->renderer());
    play->start(bathScene(GetParam().pet));
    bath = play->layer<BathScene>();
    ASSERT_NE(bath, nullptr);
    const Pixels two = strokeWith(true);

    const Vec2 from = strokeStart();
    ASSERT_EQ(alone.at(static_cast<int>(from.x) + 20, static_cast<int>(from.y))[3], 0)
        << "the stroke painted";
    std::size_t differing = 0;
    for (std::size_t i = 0; i < alone.rgba.size(); ++i) {
        differing += alone.rgba[i] != two.rgba[i] ? 1 : 0;
    }
    EXPECT_EQ(differing, 0u) << "bytes the second finger changed";
}

} // namespace
