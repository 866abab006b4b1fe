#include "engine/backends/jni/jni_message_box.hpp"

#include "engine/backends/jni/jni_host_bridge.hpp"
#include "engine/log.hpp"

namespace snug {
namespace {

constexpr const char* kSignature = "(Ljava/lang/String;Ljava/lang/String;)V";

// Shows the box; false when the VM or the method is missing or the host threw.
bool showThroughHost(JNIEnv* env, const std::string& className, const std::string& method,
                     const std::string& text, const std::string& title) {
    jclass cls = env->FindClass(className.c_str());
    if (!cls) {
        JniHostBridge::clearPendingException(env);
        return false;
    }
    jmethodID id = env->GetStaticMethodID(cls, method.c_str(), kSignature);
    if (!id) {
        JniHostBridge::clearPendingException(env);
        env->DeleteLocalRef(cls);
        return false;
    }
    // Modified UTF-8 equals UTF-8 for every text outside the supplementary planes, which covers the game's.
    jstring jtitle = env->NewStringUTF(title.c_str());
    jstring jtext = env->NewStringUTF(text.c_str());
    bool shown = false;
    if (jtitle && jtext) {
        env->CallStaticVoidMethod(cls, id, jtitle, jtext);
        shown = !JniHostBridge::clearPendingException(env);
    } else {
        JniHostBridge::clearPendingException(env); // OutOfMemoryError
    }
    if (jtext) {
        env->DeleteLocalRef(jtext);
    }
    if (jtitle) {
        env->DeleteLocalRef(jtitle);
    }
    env->DeleteLocalRef(cls);
    return shown;
}

} // namespace

void JniMessageBox::show(const std::string& text, const std::string& title) {
    JNIEnv* env = m_bridge.attachCurrentThread();
    if (!env || !showThroughHost(env, m_className, m_method, text, title)) {
        log("message box \"%s\": %s", title.c_str(), text.c_str());
    }
}

} // namespace snug
