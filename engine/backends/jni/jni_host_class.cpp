/*
 * The class found by FindClass is promoted to a global reference, because a local one is valid
 * only on its own thread and until the native call returns.
 */
#include "engine/backends/jni/jni_host_class.hpp"

#include "engine/backends/jni/jni_refs.hpp"
#include "engine/log.hpp"

namespace snug {

void JniHostClass::resolve(JNIEnv* env) {
    if (m_class || !env) {
        return;
    }
    JniLocal<jclass> local(env, env->FindClass(m_name.c_str()));
    if (!local) {
        // The error must be cleared before the thread makes further JNI calls.
        env->ExceptionClear(); // NoClassDefFoundError
        log("jni: the host has no class %s", m_name.c_str());
        return;
    }
    m_class = static_cast<jclass>(env->NewGlobalRef(local.get()));
}

} // namespace snug
