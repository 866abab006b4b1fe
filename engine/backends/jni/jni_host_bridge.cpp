#include "engine/backends/jni/jni_host_bridge.hpp"

#include "engine/log.hpp"

namespace snug {
namespace {

// Detaches a thread that the bridge attached, when the thread ends. A thread the VM attached itself (a
// Java thread) is never detached here.
struct ThreadAttachment {
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm) {
            vm->DetachCurrentThread();
        }
    }
};
thread_local ThreadAttachment t_attachment;

// Calls the looked-up method by the return type its signature names, dropping the result.
void callByReturnType(JNIEnv* env, jclass cls, jmethodID id, char returnType) {
    switch (returnType) {
    case 'V':
        env->CallStaticVoidMethod(cls, id);
        break;
    case 'Z':
        (void)env->CallStaticBooleanMethod(cls, id);
        break;
    case 'B':
        (void)env->CallStaticByteMethod(cls, id);
        break;
    case 'C':
        (void)env->CallStaticCharMethod(cls, id);
        break;
    case 'S':
        (void)env->CallStaticShortMethod(cls, id);
        break;
    case 'I':
        (void)env->CallStaticIntMethod(cls, id);
        break;
    case 'J':
        (void)env->CallStaticLongMethod(cls, id);
        break;
    case 'F':
        (void)env->CallStaticFloatMethod(cls, id);
        break;
    case 'D':
        (void)env->CallStaticDoubleMethod(cls, id);
        break;
    default: {
        // An object or an array: a local reference that would pile up on a long-running native frame.
        jobject result = env->CallStaticObjectMethod(cls, id);
        if (result) {
            env->DeleteLocalRef(result);
        }
        break;
    }
    }
}

} // namespace

JNIEnv* JniHostBridge::attachCurrentThread() const {
    JavaVM* vm = javaVM();
    if (!vm) {
        return nullptr;
    }
    JNIEnv* env = nullptr;
    const jint state = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    if (state == JNI_OK) {
        return env;
    }
    if (state != JNI_EDETACHED) {
        return nullptr;
    }
    // A daemon thread never holds up the VM's shutdown, even if it is still alive then.
    if (vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        return nullptr;
    }
    t_attachment.vm = vm;
    return env;
}

bool JniHostBridge::clearPendingException(JNIEnv* env) {
    if (!env->ExceptionCheck()) {
        return false;
    }
    env->ExceptionClear();
    return true;
}

bool JniHostBridge::callStaticMethod(const std::string& className, const std::string& method,
                                     const std::string& signature) {
    // Arguments cannot be passed: calling a method that takes some with none would read garbage.
    if (signature.rfind("()", 0) != 0 || signature.size() < 3) {
        log("host bridge: %s.%s%s takes arguments, not called", className.c_str(), method.c_str(),
            signature.c_str());
        return false;
    }
    JNIEnv* env = attachCurrentThread();
    if (!env) {
        return false;
    }
    jclass cls = env->FindClass(className.c_str());
    if (!cls) {
        clearPendingException(env); // NoClassDefFoundError: the host does not offer it
        return false;
    }
    jmethodID id = env->GetStaticMethodID(cls, method.c_str(), signature.c_str());
    if (!id) {
        clearPendingException(env); // NoSuchMethodError
        env->DeleteLocalRef(cls);
        return false;
    }
    callByReturnType(env, cls, id, signature[2]);
    // What the host throws stays in the host: a pending exception would make every later JNI call illegal.
    const bool threw = clearPendingException(env);
    env->DeleteLocalRef(cls);
    return !threw;
}

} // namespace snug
