// The native entry points the Java side calls. Only the JNI library compiles this file.
//
// Java classes (package com.plomex.snugtail):
//   GameRenderer   the renderer; its natives run on the GL (game) thread:
//                  nativeInit(int, int), nativeRender(), nativeOnPause(), nativeOnResume(), nativeBackKey()
//   AndroidJNI     the host's calls into the game, from any host thread:
//                  static ScaleMyView(String), static isAdColonyAdAvailable(), static AdColonyVideoShown()

#include "apps/jni/jni_platform.hpp"
#include "engine/director.hpp"
#include "engine/log.hpp"
#include "game/frame/app_delegate.hpp"
#include "game/frame/host_entry.hpp"

#include <jni.h>

extern "C" {

// Library load: the VM goes to the host bridge, so later host calls can attach to it.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    jni_platform::start(vm);
    return JNI_VERSION_1_4;
}

// --- GameRenderer: the game thread ------------------------------------------------------------------

// Each creation of the GL surface: the first launches the game, later ones rebuild after a lost context.
JNIEXPORT void JNICALL Java_com_plomex_snugtail_GameRenderer_nativeInit(JNIEnv*, jobject, jint width,
                                                                        jint height) {
    onSurfaceCreated(width, height);
}

JNIEXPORT void JNICALL Java_com_plomex_snugtail_GameRenderer_nativeRender(JNIEnv*, jobject) {
    onDrawFrame();
}

JNIEXPORT void JNICALL Java_com_plomex_snugtail_GameRenderer_nativeOnPause(JNIEnv*, jobject) {
    onHostPause();
}

JNIEXPORT void JNICALL Java_com_plomex_snugtail_GameRenderer_nativeOnResume(JNIEnv*, jobject) {
    onHostResume();
}

JNIEXPORT void JNICALL Java_com_plomex_snugtail_GameRenderer_nativeBackKey(JNIEnv*, jobject) {
    if (snug::Director* director = snug::Director::current()) {
        director->backKey();
    }
}

// --- AndroidJNI: host threads -----------------------------------------------------------------------

JNIEXPORT void JNICALL Java_com_plomex_snugtail_AndroidJNI_ScaleMyView(JNIEnv* env, jclass, jstring percent) {
    if (!percent) {
        AndroidJNI::ScaleMyView(nullptr); // ignored, with its log line
        return;
    }
    const char* text = env->GetStringUTFChars(percent, nullptr);
    if (!text) {
        env->ExceptionClear(); // OutOfMemoryError: drop the request rather than throw into the host
        snug::log("View Scale request unreadable, ignored");
        return;
    }
    AndroidJNI::ScaleMyView(text);
    env->ReleaseStringUTFChars(percent, text);
}

JNIEXPORT void JNICALL Java_com_plomex_snugtail_AndroidJNI_isAdColonyAdAvailable(JNIEnv*, jclass) {
    AndroidJNI::isAdColonyAdAvailable();
}

JNIEXPORT void JNICALL Java_com_plomex_snugtail_AndroidJNI_AdColonyVideoShown(JNIEnv*, jclass) {
    AndroidJNI::AdColonyVideoShown();
}

} // extern "C"
