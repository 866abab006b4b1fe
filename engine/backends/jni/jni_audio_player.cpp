#include "engine/backends/jni/jni_audio_player.hpp"

#include "engine/backends/jni/jni_host_bridge.hpp"
#include "engine/backends/jni/jni_host_class.hpp"
#include "engine/backends/jni/jni_refs.hpp"
#include "engine/log.hpp"

#include <algorithm>
#include <cstdarg>
#include <cstring>

namespace snug {

// The arguments after the signature are not type-checked: they must match it in number, order and
// JNI type, or the VM reads the wrong values.
bool JniAudioPlayer::call(const char* method, const char* signature, ...) {
    JNIEnv* env = m_bridge.attachCurrentThread();
    if (!env || !m_audio.get()) {
        return false; // no VM or no audio class: silent, said once at load
    }
    jmethodID id = findStaticMethod(env, m_audio.get(), method, signature);
    if (!id) {
        // The lookup is repeated on every call; the set only limits the log to one line per method
        // name.
        if (m_missingMethods.insert(method).second) {
            log("audio: the host's %s has no %s%s; skipped", m_audio.name().c_str(), method, signature);
        }
        return false;
    }
    std::va_list args;
    va_start(args, signature);
    bool done = true;
    // The last character is the return type: "(Ljava/lang/String;Z)Z" takes the boolean branch,
    // while "(F)V" takes the void one and counts as done unless it throws.
    if (signature[std::strlen(signature) - 1] == 'Z') {
        done = env->CallStaticBooleanMethodV(m_audio.get(), id, args) == JNI_TRUE;
    } else {
        env->CallStaticVoidMethodV(m_audio.get(), id, args);
    }
    va_end(args);
    if (const std::optional<std::string> thrown = takeJavaException(env)) {
        log("audio: the host's %s threw %s", method, thrown->c_str());
        return false;
    }
    return done;
}

// Music and effects share the set, so a name already reported as music is not reported again as an
// effect.
void JniAudioPlayer::reportUnplayable(const std::string& name) {
    if (m_unplayable.insert(name).second) {
        log("audio: the host cannot play %s", name.c_str());
    }
}

void JniAudioPlayer::devicePlayMusic(const std::string& name, bool loop) {
    JNIEnv* env = m_bridge.attachCurrentThread();
    if (!env) {
        return;
    }
    JniLocal<jstring> jname(env, newJavaString(env, name));
    if (!jname || !call("playMusic", "(Ljava/lang/String;Z)Z", jname.get(), loop ? JNI_TRUE : JNI_FALSE)) {
        reportUnplayable(name);
    }
}

void JniAudioPlayer::deviceStopMusic() {
    call("stopMusic", "()V");
}

void JniAudioPlayer::devicePauseMusic() {
    call("pauseMusic", "()V");
}

void JniAudioPlayer::deviceResumeMusic() {
    call("resumeMusic", "()V");
}

void JniAudioPlayer::deviceSetMusicVolume(float volume) {
    call("setMusicVolume", "(F)V", static_cast<jdouble>(volume)); // a float travels as a double
}

void JniAudioPlayer::devicePlayEffect(EffectId id, const std::string& name, bool loop) {
    JNIEnv* env = m_bridge.attachCurrentThread();
    if (!env) {
        return;
    }
    JniLocal<jstring> jname(env, newJavaString(env, name));
    if (!jname || !call("playEffect", "(ILjava/lang/String;Z)Z", static_cast<jint>(effectIdValue(id)),
                        jname.get(), loop ? JNI_TRUE : JNI_FALSE)) {
        reportUnplayable(name);
    }
}

void JniAudioPlayer::deviceStopEffect(EffectId id) {
    // The host ignores ids that ended by themselves.
    call("stopEffect", "(I)V", static_cast<jint>(effectIdValue(id)));
}

void JniAudioPlayer::deviceStopAllEffects() {
    call("stopAllEffects", "()V");
}

void JniAudioPlayer::devicePreloadEffect(const std::string& name) {
    JNIEnv* env = m_bridge.attachCurrentThread();
    if (!env) {
        return;
    }
    JniLocal<jstring> jname(env, newJavaString(env, name));
    if (jname) {
        call("preloadEffect", "(Ljava/lang/String;)V", jname.get());
    }
}

void JniAudioPlayer::deviceSetEffectsVolume(float volume) {
    call("setEffectsVolume", "(F)V", static_cast<jdouble>(volume));
}

} // namespace snug
