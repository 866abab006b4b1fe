// Natives of the JVM test's BridgeProbe class: they drive a host bridge of their own directly, so the
// test can check lookups that fail, calls from threads the VM has never seen, and calls in bulk on one
// native frame (where a leaked local reference would pile up). Test library only, never shipped.

#include "engine/backends/jni/jni_host_bridge.hpp"
#include "tests/jvm/probe_vm.hpp"

#include <jni.h>
#include <string>
#include <thread>

namespace {

std::string toString(JNIEnv* env, jstring text) {
    if (!text) {
        return {};
    }
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) {
        env->ExceptionClear();
        return {};
    }
    std::string out = chars;
    env->ReleaseStringUTFChars(text, chars);
    return out;
}

struct StaticCall {
    std::string className, method, signature;
    bool run() const { return jvm_probe::bridge().callStaticMethod(className, method, signature); }
};

StaticCall readCall(JNIEnv* env, jstring className, jstring method, jstring signature) {
    return {toString(env, className), toString(env, method), toString(env, signature)};
}

} // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_com_plomex_snugtail_BridgeProbe_callStatic(JNIEnv* env, jclass, jstring cls,
                                                                           jstring method, jstring sig) {
    return readCall(env, cls, method, sig).run() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_com_plomex_snugtail_BridgeProbe_callStaticOnNewThread(JNIEnv* env, jclass,
                                                                                      jstring cls,
                                                                                      jstring method,
                                                                                      jstring sig) {
    const StaticCall call = readCall(env, cls, method, sig);
    bool called = false;
    std::thread worker([&] { called = call.run(); });
    worker.join();
    return called ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jint JNICALL Java_com_plomex_snugtail_BridgeProbe_callStaticRepeatedly(JNIEnv* env, jclass,
                                                                                 jstring cls, jstring method,
                                                                                 jstring sig, jint times) {
    const StaticCall call = readCall(env, cls, method, sig);
    jint called = 0;
    for (jint i = 0; i < times; ++i) {
        called += call.run() ? 1 : 0;
    }
    return called;
}

} // extern "C"
