#include "engine/backends/jni/jni_refs.hpp"

#include <string_view>

namespace snug {
namespace {

// What a log line keeps of an exception's text: enough to tell what went wrong, never a flood.
constexpr std::size_t kMaxExceptionText = 200;

std::string describe(JNIEnv* env, jthrowable thrown) {
    JniLocal<jclass> cls(env, env->GetObjectClass(thrown));
    jmethodID toString = cls ? env->GetMethodID(cls.get(), "toString", "()Ljava/lang/String;") : nullptr;
    if (!toString) {
        env->ExceptionClear();
        return "an exception";
    }
    JniLocal<jstring> text(env, static_cast<jstring>(env->CallObjectMethod(thrown, toString)));
    if (env->ExceptionCheck()) {
        env->ExceptionClear(); // toString itself threw
        return "an exception";
    }
    const std::optional<std::string> out = readJavaString(env, text.get(), 1 << 16);
    if (!out) {
        return "an exception";
    }
    return out->size() > kMaxExceptionText ? out->substr(0, kMaxExceptionText) + "..." : *out;
}

} // namespace

std::optional<std::string> readJavaString(JNIEnv* env, jstring text, std::size_t maxBytes) {
    if (!text) {
        return std::nullopt;
    }
    // The length in modified UTF-8 is known before anything is copied: a huge string costs nothing.
    const jsize bytes = env->GetStringUTFLength(text);
    if (bytes < 0 || static_cast<std::size_t>(bytes) > maxBytes) {
        return std::nullopt;
    }
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) {
        env->ExceptionClear(); // OutOfMemoryError
        return std::nullopt;
    }
    std::string out(chars, static_cast<std::size_t>(bytes));
    env->ReleaseStringUTFChars(text, chars);
    return out;
}

jstring newJavaString(JNIEnv* env, const std::string& text) {
    // NewStringUTF reads up to the first NUL; a name with one inside is cut there, never overread.
    jstring out = env->NewStringUTF(text.c_str());
    if (!out) {
        env->ExceptionClear();
    }
    return out;
}

jmethodID findStaticMethod(JNIEnv* env, jclass cls, const char* name, const char* signature) {
    if (!cls) {
        return nullptr;
    }
    jmethodID id = env->GetStaticMethodID(cls, name, signature);
    if (!id) {
        env->ExceptionClear(); // NoSuchMethodError
    }
    return id;
}

std::optional<std::string> takeJavaException(JNIEnv* env) {
    if (!env->ExceptionCheck()) {
        return std::nullopt;
    }
    JniLocal<jthrowable> thrown(env, env->ExceptionOccurred());
    env->ExceptionClear();
    return thrown ? describe(env, thrown.get()) : std::string("an exception");
}

} // namespace snug
