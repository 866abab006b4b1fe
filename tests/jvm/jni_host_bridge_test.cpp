#include "engine/backends/fake/recording_log.hpp"
#include "engine/backends/jni/jni_host_bridge.hpp"

#include <gtest/gtest.h>

namespace {

// Desktop and headless runs have no Java VM: every host call must be skipped quietly.
TEST(JniHostBridge, WithoutVmEveryCallIsASilentMiss) {
    snug::RecordingLog log;
    snug::JniHostBridge bridge;
    EXPECT_EQ(bridge.attachCurrentThread(), nullptr);
    EXPECT_FALSE(bridge.callStaticMethod("com/plomex/snugtail/snugtail", "hideMore",
                                         "()Lcom/plomex/snugtail/snugtail;"));
    EXPECT_FALSE(
        bridge.callStaticMethod("com/plomex/snugtail/SnugtailActivity", "showInterstitialAd", "()V"));
    EXPECT_TRUE(log.lines().empty());
}

// Arguments cannot be passed through this call; a signature that wants some is refused before any
// lookup rather than called with garbage.
TEST(JniHostBridge, SignatureWithArgumentsIsRefused) {
    snug::RecordingLog log;
    snug::JniHostBridge bridge;
    EXPECT_FALSE(bridge.callStaticMethod("com/plomex/snugtail/snugtail", "scale", "(I)V"));
    EXPECT_EQ(log.lines().size(), 1u);
}

} // namespace
