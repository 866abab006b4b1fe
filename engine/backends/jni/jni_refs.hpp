#pragma once

#include <cstddef>
#include <jni.h>
#include <optional>
#include <string>

namespace snug {

// A local reference deleted when it goes out of scope, so a long native frame (a frame loop, a burst of
// calls) never piles references up.
template <class T> class JniLocal {
public:
    JniLocal(JNIEnv* env, T ref) : m_env(env), m_ref(ref) {}
    ~JniLocal() {
        if (m_ref) {
            m_env->DeleteLocalRef(m_ref);
        }
    }
    JniLocal(const JniLocal&) = delete;
    JniLocal& operator=(const JniLocal&) = delete;

    [[nodiscard]] T get() const { return m_ref; }
    explicit operator bool() const { return m_ref != nullptr; }

private:
    JNIEnv* m_env;
    T m_ref;
};

// The text of a Java string in UTF-8 (modified UTF-8, which equals it outside the supplementary
// planes), or nothing for null or a string longer than `maxBytes` bytes. Never leaves an exception
// pending.
[[nodiscard]] std::optional<std::string> readJavaString(JNIEnv* env, jstring text, std::size_t maxBytes);

// A new Java string for `text`, or null (nothing pending) when the VM cannot make one.
[[nodiscard]] jstring newJavaString(JNIEnv* env, const std::string& text);

// The static method `name` of `cls` with `signature`, or null when the class has none (nothing pending).
[[nodiscard]] jmethodID findStaticMethod(JNIEnv* env, jclass cls, const char* name, const char* signature);

// Clears a pending exception and returns its text ("java.lang.IllegalStateException: why"), or nothing
// when none was pending.
[[nodiscard]] std::optional<std::string> takeJavaException(JNIEnv* env);

} // namespace snug
