#pragma once

#include "engine/backends/jni/jni_host_bridge.hpp"
#include "engine/backends/jni/jni_host_class.hpp"

// The test library's own view of the VM: a bridge and the host classes, set up by its load entry.
// The game library keeps its own; nothing is shared between the two.
namespace jvm_probe {

snug::JniHostBridge& bridge();
snug::JniHostClass& activityClass();
snug::JniHostClass& audioClass();
snug::JniHostClass& assetsClass();

} // namespace jvm_probe
