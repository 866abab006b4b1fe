#pragma once

#include "engine/asset_path.hpp"
#include "engine/log.hpp"
#include "engine/menu.hpp"
#include "engine/sprite.hpp"
#include "game/common/analytics_settings.hpp"
#include "game/common/demo_class.hpp"
#include "game/common/game_state.hpp"
#include "tests/game/screen_hits.hpp"
#include "tests/support/scenario.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

// A fresh game on the recording fakes, with the generated pictures and a fake analytics endpoint so
// hits are recorded (nothing is sent: the HTTP client is the recording fake).
class FrontScreenTest : public ::testing::Test {
protected:
    FrontScreenTest() {
        snug::setAssetRoot(SNUG_TEST_ASSET_DIR);
        resetGameState();
        analyticsSettings() = {};
        analyticsSettings().endpoint = "http://127.0.0.1:9";
    }

    // Where a finger presses a node: its centre, in window coordinates.
    static snug::Vec2 centreOf(const snug::Node& node) {
        const snug::Size size = node.contentSize();
        return node.convertToWorldSpace({size.width / 2, size.height / 2});
    }
    static std::string normalPicture(const snug::MenuItemImage& item) {
        return item.normalImage()->textureName();
    }

    // Screen hits recorded so far for one screen name.
    [[nodiscard]] std::size_t hitsFor(const std::string& screen) { return screenHits(play.http(), screen); }
    [[nodiscard]] std::size_t hostCalls(const std::string& method) {
        const auto methods = play.host().methods();
        return static_cast<std::size_t>(std::count(methods.begin(), methods.end(), method));
    }

    snug::testing::Scenario play;
};

// A host call as the host sees it: the main activity class and its instance-returning signature.
inline snug::RecordingHostBridge::Call mainActivityCall(const std::string& method) {
    return {kHostActivityClass, method, kHostInstanceSignature};
}

// Forwards every line to the scenario's log and runs a probe on the lines it watches for, so a test can
// look at the fakes at the moment a build logs something.
class LogProbe final : public snug::LogSink {
public:
    LogProbe(snug::RecordingLog& forward, std::string line, std::function<void()> probe)
        : m_forward(forward), m_line(std::move(line)), m_probe(std::move(probe)) {
        snug::setLogSink(this);
    }
    ~LogProbe() override { snug::setLogSink(&m_forward); }
    LogProbe(const LogProbe&) = delete;
    LogProbe& operator=(const LogProbe&) = delete;

    void write(std::string_view line) override {
        if (line == m_line) {
            m_probe();
        }
        m_forward.write(line);
    }

private:
    snug::RecordingLog& m_forward;
    std::string m_line;
    std::function<void()> m_probe;
};
