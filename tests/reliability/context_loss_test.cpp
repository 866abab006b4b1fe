// A lost graphics context in every scene, on headless EGL: the context is destroyed and made anew and the
// game hears of it through the application's surface-created path. Drawn again with no time passing,
// the frame after the loss must equal the frame before it, pixel for pixel: the same draws of the same
// pictures on the same rasteriser give the same bytes, so any difference is lost or changed content
// (a picture not uploaded again, a render target not redrawn, a scene reacting to the notification).

#include "engine/director.hpp"
#include "tests/reliability/egl_rig.hpp"
#include "tests/reliability/scene_census.hpp"

#include <cstdlib>
#include <gtest/gtest.h>
#include <ostream>

namespace {

using namespace snug::reliability;

struct SceneRoute {
    SceneKind kind;
    const char* way;   // tour lines from the launch to the scene
    const char* paint; // then what is done there before the loss; empty for nothing
};

void PrintTo(const SceneRoute& r, std::ostream* os) {
    *os << sceneKindName(r.kind);
}

constexpr const char* kToPetChoice = "tap 538 203\nframes 2\ntap 772 204\nframes 2\n";

const SceneRoute kRoutes[] = {
    {SceneKind::Splash, "frames 2\n", ""},
    {SceneKind::Home, "tap 538 203\nframes 2\n", ""},
    {SceneKind::PetChoice, kToPetChoice, ""},
    // In the baths a cream stroke first, so the wash layer holds holes the restore must keep.
    {SceneKind::DogBath, "tap 750 395\nframes 2\n",
     "tap 967 534\nwait 0.6\ndrag 450 450 700 500 20\ndrag 700 400 480 560 20\n"},
    {SceneKind::CatBath, "tap 250 420\nframes 2\n",
     "tap 967 334\nwait 0.6\ndrag 460 380 700 440 20\ndrag 700 360 470 520 20\n"},
    {SceneKind::DogSalon, "tap 750 395\nframes 2\ntap 852 724\nframes 2\n",
     "drag 500 560 540 380 12\nwait 0.3\n"},
    {SceneKind::CatSalon, "tap 250 420\nframes 2\ntap 852 724\nframes 2\n",
     "tap 900 655\ndrag 480 560 560 400 12\n"},
    {SceneKind::DogDressUp, "tap 750 395\nframes 2\ntap 967 724\nframes 2\n", "tap 955 555\nframes 2\n"},
    {SceneKind::CatDressUp, "tap 250 420\nframes 2\ntap 967 724\nframes 2\n", "tap 955 445\nframes 2\n"},
};

bool needsPetChoice(SceneKind kind) {
    return kind != SceneKind::Splash && kind != SceneKind::Home && kind != SceneKind::PetChoice;
}

void play(GameHost& host, const std::string& text) {
    const snug::TourParse tour = snug::parseTour(text);
    ASSERT_TRUE(tour.ok()) << tour.errors.front().message;
    for (const snug::TourStep& step : tour.steps) {
        std::string error;
        ASSERT_TRUE(host.play(step, &error)) << error;
    }
}

// Where two frames differ: how many pixels, the largest channel difference and the first pixel.
::testing::AssertionResult sameFrame(const std::vector<std::uint8_t>& before,
                                     const std::vector<std::uint8_t>& after) {
    if (before.size() != after.size() || before.empty()) {
        return ::testing::AssertionFailure()
               << "frames of " << before.size() << " and " << after.size() << " bytes";
    }
    std::size_t differing = 0;
    int largest = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < before.size(); i += 4) {
        int d = 0;
        for (std::size_t c = 0; c < 4; ++c) {
            d = std::max(d, std::abs(int(before[i + c]) - int(after[i + c])));
        }
        if (d > 0) {
            first = differing++ == 0 ? i / 4 : first;
            largest = std::max(largest, d);
        }
    }
    if (differing == 0) {
        return ::testing::AssertionSuccess();
    }
    const std::size_t x = first % EglRig::kWidth;
    const std::size_t y = first / EglRig::kWidth;
    return ::testing::AssertionFailure()
           << differing << " pixels differ, by up to " << largest << " in a channel; the first at (" << x
           << ", " << y << ") from the bottom left: before (" << int(before[first * 4]) << ", "
           << int(before[first * 4 + 1]) << ", " << int(before[first * 4 + 2]) << ") after ("
           << int(after[first * 4]) << ", " << int(after[first * 4 + 1]) << ", " << int(after[first * 4 + 2])
           << ")";
}

bool uniform(const std::vector<std::uint8_t>& frame) {
    for (std::size_t i = 4; i < frame.size(); ++i) {
        if (frame[i] != frame[i % 4]) {
            return false;
        }
    }
    return true;
}

class ContextLoss : public ::testing::TestWithParam<SceneRoute> {
protected:
    void SetUp() override {
        m_rig = std::make_unique<EglRig>();
        if (!m_rig->ok()) {
            GTEST_SKIP() << m_rig->error();
        }
    }
    void TearDown() override { m_rig.reset(); }

    // The present state drawn, as the window holds it; no time passes.
    std::vector<std::uint8_t> draw(GameHost& host) {
        host.director().drawScene();
        return m_rig->windowPixels();
    }

    std::unique_ptr<EglRig> m_rig;
};

TEST_P(ContextLoss, TheFrameAfterTheLossEqualsTheFrameBefore) {
    const SceneRoute& route = GetParam();
    GameHost host(SNUG_TEST_ASSET_DIR, m_rig->parts());
    if (needsPetChoice(route.kind)) {
        play(host, kToPetChoice);
    }
    play(host, route.way);
    ASSERT_EQ(sceneKindOf(host.director().runningScene()), route.kind);
    const auto unpainted = draw(host);
    if (*route.paint != '\0') {
        play(host, route.paint);
        ASSERT_EQ(sceneKindOf(host.director().runningScene()), route.kind) << "the play left the scene";
        ASSERT_FALSE(sameFrame(unpainted, draw(host))) << "the play changed nothing to look at";
    }

    const auto before = draw(host);
    ASSERT_FALSE(uniform(before)) << "nothing was drawn";
    for (int loss = 1; loss <= 2; ++loss) {
        ASSERT_TRUE(host.loseContext()) << "no new context after loss " << loss;
        EXPECT_TRUE(sameFrame(before, draw(host))) << "after loss " << loss;
    }
    // And the scene goes on drawing after the loss.
    host.frames(2);
    EXPECT_FALSE(uniform(m_rig->windowPixels()));
}

// The comparison above must see what a half-done restore loses: here the renderer rebuilds its pictures
// and targets, but the game's render targets are not redrawn, so the wash layer comes back blank.
using HalfDoneRestore = ContextLoss;

TEST_P(HalfDoneRestore, LosesTheWashLayerAndTheComparisonSeesIt) {
    const SceneRoute& route = GetParam();
    GameHost host(SNUG_TEST_ASSET_DIR, m_rig->parts());
    play(host, kToPetChoice);
    play(host, route.way);
    play(host, route.paint);
    const auto before = draw(host);
    ASSERT_TRUE(m_rig->recreateContext());
    m_rig->renderer().contextLost();
    m_rig->renderer().contextRestored();
    EXPECT_FALSE(sameFrame(before, draw(host)));
}

std::string routeName(const ::testing::TestParamInfo<SceneRoute>& info) {
    return sceneKindName(info.param.kind);
}

INSTANTIATE_TEST_SUITE_P(EveryScene, ContextLoss, ::testing::ValuesIn(kRoutes), routeName);
// The two baths: the scenes that draw into a render target.
INSTANTIATE_TEST_SUITE_P(Baths, HalfDoneRestore, ::testing::Values(kRoutes[3], kRoutes[4]), routeName);

} // namespace
