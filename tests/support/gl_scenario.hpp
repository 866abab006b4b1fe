#pragma once

// The game played on real pixels: the GLES2 renderer on a headless context (GlRig) drawing into an
// offscreen window of the design's size, under a Scenario, with the game's state and settings fresh.
// A fixture derives from it, calls GlScenarioTest::SetUp() first and returns when that skipped (no
// context here) or failed.

#include "engine/asset_path.hpp"
#include "game/common/analytics_settings.hpp"
#include "game/common/game_state.hpp"
#include "tests/support/gl_rig.hpp"
#include "tests/support/scenario.hpp"

#include <gtest/gtest.h>
#include <memory>

namespace snug::testing {

template <class Base = ::testing::Test> class GlScenarioTest : public Base {
protected:
    void SetUp() override {
        setAssetRoot(SNUG_TEST_ASSET_DIR);
        ::resetGameState();
        ::analyticsSettings() = {};
        m_gl = std::make_unique<GlRig>();
        if (!m_gl->hasContext()) {
            GTEST_SKIP() << m_gl->error();
        }
        ASSERT_TRUE(m_gl->renderer().ok());
        m_gl->renderer().useOffscreenWindow(1024, 768);
        play = std::make_unique<Scenario>(&m_gl->renderer());
    }
    void TearDown() override {
        play.reset(); // the director before the context it draws with
        m_gl.reset();
    }
    // Whether SetUp stopped short: the deriving fixture's SetUp returns then.
    [[nodiscard]] bool stoppedShort() const { return this->IsSkipped() || this->HasFatalFailure(); }

    std::unique_ptr<GlRig> m_gl;
    std::unique_ptr<Scenario> play;
};

} // namespace snug::testing
