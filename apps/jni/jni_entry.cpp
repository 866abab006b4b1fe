// The native entry points the Java host calls: the library's whole interface. Each forwards to the
// platform (one runtime) or to the game's plain host entry functions; the Java classes are listed in
// the README.
//
//   GameRenderer   the renderer; its natives run on the GL (game) thread
//   AndroidJNI     the host's calls into the game, from any host thread
//   SnugtailHttp   the reply of a GET the library asked for, from the host's HTTP thread

#include "apps/jni/jni_platform.hpp"
#include "apps/jni/touch_points.hpp"
#include "engine/backends/jni/jni_http_client.hpp"
#include "engine/backends/jni/jni_refs.hpp"
#include "engine/log.hpp"
#include "game/app/host_entry.hpp"

#include <jni.h>
#include <vector>

namespace {

// A view squeeze request is a number: longer texts are refused before they are copied.
constexpr std::size_t kMaxPercentText = 64;
// What a log line keeps of the host's error text.
constexpr std::size_t kMaxErrorText = 256;

using snug::TouchPhase;

// A Java int[] or float[] copied out, or nothing for null or a length above `max`.
template <class J, class T>
bool copyArray(JNIEnv* env, J array, std::size_t max, std::vector<T>& out,
               void (JNIEnv::*get)(J, jsize, jsize, T*)) {
    if (!array) {
        return false;
    }
    const jsize length = env->GetArrayLength(array);
    if (length < 0 || static_cast<std::size_t>(length) > max) {
        out.assign(max + 1, T{}); // reported as too many fingers, without copying them
        return true;
    }
    out.resize(static_cast<std::size_t>(length));
    (env->*get)(array, 0, length, out.data());
    return true;
}

void deliverTouches(JNIEnv* env, TouchPhase phase, jintArray ids, jfloatArray xs, jfloatArray ys) {
    const char* what = snug::touchPhaseName(phase);
    if (!jni_platform::running(what)) {
        return;
    }
    std::vector<jint> idValues;
    std::vector<jfloat> xValues, yValues;
    constexpr std::size_t max = jni_host::kMaxTouchesPerEvent;
    if (!copyArray(env, ids, max, idValues, &JNIEnv::GetIntArrayRegion) ||
        !copyArray(env, xs, max, xValues, &JNIEnv::GetFloatArrayRegion) ||
        !copyArray(env, ys, max, yValues, &JNIEnv::GetFloatArrayRegion)) {
        snug::log("jni: %s with a null array, ignored", what);
        return;
    }
    static_assert(sizeof(jint) == sizeof(int) && sizeof(jfloat) == sizeof(float));
    const jni_host::TouchConversion touches =
        jni_host::toTouchPoints({{reinterpret_cast<const int*>(idValues.data()), idValues.size()},
                                 {xValues.data(), xValues.size()},
                                 {yValues.data(), yValues.size()}});
    if (!touches.dropped.empty()) {
        snug::log("jni: %s: %s, dropped", what, touches.dropped.c_str());
    }
    if (!touches.points.empty()) {
        jni_platform::touches(phase, touches.points);
    }
}

} // namespace

extern "C" {

// Library load: the VM goes to the host bridge, so later host calls can attach to it.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK) {
        return JNI_ERR;
    }
    jni_platform::start(vm, env);
    return JNI_VERSION_1_4;
}

// --- GameRenderer: the game thread ------------------------------------------------------------------

// Each creation of the GL surface: launches the game when none runs (at first, or after shutdown);
// on the context the game already has it only takes the size; on a new context it rebuilds.
JNIEXPORT void JNICALL Java_com_plomex_snugtail_GameRenderer_nativeInit(JNIEnv* env, jobject, jint width,
                                                                        jint height) {
    (void)jni_platform::surfaceCreated(env, width, height);
}

// After every size change of the surface (Android's onSurfaceChanged).
JNIEXPORT void JNICALL Java_com_plomex_snugtail_GameRenderer_nativeSurfaceChanged(JNIEnv*, jobject,
                                                                                  jint width, jint height) {
    jni_platform::surfaceChanged(width, height);
}

// A frame, timed by the steady clock.
JNIEXPORT void JNICALL Java_com_plomex_snugtail_GameRenderer_nativeRender(JNIEnv*, jobject) {
    jni_platform::frameNow();
}

// A frame at Choreographer's frame time (System.nanoTime's clock).
JNIEXPORT void JNICALL Java_com_plomex_snugtail_GameRenderer_nativeRenderAt(JNIEnv*, jobject,
                                                                            jlong frameTimeNanos) {
    jni_platform::frameAt(static_cast<std::int64_t>(frameTimeNanos));
}

JNIEXPORT void JNICALL Java_com_plomex_snugtail_GameRenderer_nativeOnPause(JNIEnv*, jobject) {
    jni_platform::pause();
}

JNIEXPORT void JNICALL Java_com_plomex_snugtail_GameRenderer_nativeOnResume(JNIEnv*, jobject) {
    jni_platform::resume();
}

// True when the game took the key; false where it asks the host to leave (predictive back may run).
JNIEXPORT jboolean JNICALL Java_com_plomex_snugtail_GameRenderer_nativeBackKey(JNIEnv*, jobject) {
    return jni_platform::back() ? JNI_TRUE : JNI_FALSE;
}

// Android's onTrimMemory level.
JNIEXPORT void JNICALL Java_com_plomex_snugtail_GameRenderer_nativeTrimMemory(JNIEnv*, jobject, jint level) {
    jni_platform::trimMemory(level);
}

JNIEXPORT void JNICALL Java_com_plomex_snugtail_GameRenderer_nativeTouchesBegan(JNIEnv* env, jobject,
                                                                                jintArray ids, jfloatArray xs,
                                                                                jfloatArray ys) {
    deliverTouches(env, TouchPhase::Began, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_com_plomex_snugtail_GameRenderer_nativeTouchesMoved(JNIEnv* env, jobject,
                                                                                jintArray ids, jfloatArray xs,
                                                                                jfloatArray ys) {
    deliverTouches(env, TouchPhase::Moved, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_com_plomex_snugtail_GameRenderer_nativeTouchesEnded(JNIEnv* env, jobject,
                                                                                jintArray ids, jfloatArray xs,
                                                                                jfloatArray ys) {
    deliverTouches(env, TouchPhase::Ended, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_com_plomex_snugtail_GameRenderer_nativeTouchesCancelled(JNIEnv* env, jobject,
                                                                                    jintArray ids,
                                                                                    jfloatArray xs,
                                                                                    jfloatArray ys) {
    deliverTouches(env, TouchPhase::Cancelled, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_com_plomex_snugtail_GameRenderer_nativeShutdown(JNIEnv*, jobject) {
    jni_platform::shutdown();
}

// --- AndroidJNI: host threads -----------------------------------------------------------------------

JNIEXPORT void JNICALL Java_com_plomex_snugtail_AndroidJNI_ScaleMyView(JNIEnv* env, jclass, jstring percent) {
    const auto launchKept = jni_platform::hostCall();
    if (!percent) {
        AndroidJNI::ScaleMyView(nullptr); // ignored, with its log line
        return;
    }
    const std::optional<std::string> text = snug::readJavaString(env, percent, kMaxPercentText);
    if (!text) {
        snug::log("View Scale request unreadable or longer than %zu bytes, ignored", kMaxPercentText);
        return;
    }
    AndroidJNI::ScaleMyView(text->c_str());
}

JNIEXPORT void JNICALL Java_com_plomex_snugtail_AndroidJNI_isAdColonyAdAvailable(JNIEnv*, jclass) {
    const auto launchKept = jni_platform::hostCall();
    AndroidJNI::isAdColonyAdAvailable();
}

JNIEXPORT void JNICALL Java_com_plomex_snugtail_AndroidJNI_AdColonyVideoShown(JNIEnv*, jclass) {
    const auto launchKept = jni_platform::hostCall();
    AndroidJNI::AdColonyVideoShown();
}

// --- SnugtailHttp: the host's HTTP thread -----------------------------------------------------------

JNIEXPORT void JNICALL Java_com_plomex_snugtail_SnugtailHttp_nativeReply(JNIEnv* env, jclass, jlong id,
                                                                         jint status, jbyteArray body,
                                                                         jstring error) {
    snug::JniHttpReply reply;
    reply.status = status;
    if (body) {
        const jsize length = env->GetArrayLength(body);
        // Too large is decided before anything is copied.
        if (length < 0 || static_cast<std::size_t>(length) > jni_platform::maxReplyBodyBytes()) {
            reply.bodyTooLarge = true;
        } else {
            reply.body.resize(static_cast<std::size_t>(length));
            env->GetByteArrayRegion(body, 0, length, reinterpret_cast<jbyte*>(reply.body.data()));
        }
    }
    if (std::optional<std::string> text = snug::readJavaString(env, error, 1 << 16)) {
        reply.error = text->substr(0, kMaxErrorText);
    }
    jni_platform::httpReply(static_cast<std::uint64_t>(id), std::move(reply));
}

} // extern "C"
