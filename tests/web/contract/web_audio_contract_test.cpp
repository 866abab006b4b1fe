// The engine's audio contract, run against the Web Audio player inside Chromium (audio_contract.test.mjs
// loads this program in contract.html, after a click has unlocked audio).

#include "engine/backends/web/page_asset_source.hpp"
#include "engine/backends/web/web_audio_player.hpp"
#include "engine/folder_asset_source.hpp"
#include "tests/backends/audio/audio_contract.hpp"

#include <gtest/gtest.h>
#include <memory>

namespace {

snug::PageAssetSource g_assets;

snug::test::AudioContractBackend webBackend() {
    snug::test::AudioContractBackend backend;
    backend.name = "web";
    backend.make = [] { return std::make_unique<snug::WebAudioPlayer>(); };
    backend.effect = "BtnpressSound.mp3";
    backend.playing = [](snug::AudioPlayer& player, snug::EffectId id) {
        return static_cast<snug::WebAudioPlayer&>(player).isEffectPlaying(id);
    };
    backend.setUp = [] { snug::setAssetSource(&g_assets); };
    backend.tearDown = [] { snug::setAssetSource(nullptr); };
    return backend;
}

} // namespace

namespace snug::test {
INSTANTIATE_TEST_SUITE_P(Web, AudioContract, testing::Values(webBackend()));
} // namespace snug::test

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
