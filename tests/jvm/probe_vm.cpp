/*
 * Gives the bridge its VM and resolves three host classes when Java loads this library; the
 * accessors then return those same objects, which are not ready before JNI_OnLoad has run.
 */
#include "tests/jvm/probe_vm.hpp"

#include <jni.h>

namespace jvm_probe {
namespace {

snug::JniHostBridge g_bridge;
snug::JniHostClass g_activity{"com/plomex/snugtail/SnugtailActivity"};
snug::JniHostClass g_audio{"com/plomex/snugtail/SnugtailAudio"};
snug::JniHostClass g_assets{"com/plomex/snugtail/SnugtailAssets"};

} // namespace

snug::JniHostBridge& bridge() {
    return g_bridge;
}

snug::JniHostClass& activityClass() {
    return g_activity;
}

snug::JniHostClass& audioClass() {
    return g_audio;
}

snug::JniHostClass& assetsClass() {
    return g_assets;
}

} // namespace jvm_probe

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    // Returning JNI_ERR makes the library load fail in Java, before any class is resolved.
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK) {
        return JNI_ERR;
    }
    jvm_probe::bridge().setJavaVM(vm);
    jvm_probe::activityClass().resolve(env);
    jvm_probe::audioClass().resolve(env);
    jvm_probe::assetsClass().resolve(env);
    return JNI_VERSION_1_4;
}
