#pragma once

#include <jni.h>
#include <string>

namespace snug {

// A host class held by a global reference, found once where the host's class loader is in reach: a
// thread the library attaches itself sees only the system's classes on a device, so classes are
// looked up at library load and kept. A class the host does not offer stays null.
class JniHostClass {
public:
    explicit JniHostClass(std::string name) : m_name(std::move(name)) {}
    JniHostClass(const JniHostClass&) = delete;
    JniHostClass& operator=(const JniHostClass&) = delete;

    // Looks the class up on `env`'s thread (the library's load entry); logs one line when it is
    // missing. Kept for the process's life: a loaded library is never unloaded while its VM runs.
    void resolve(JNIEnv* env);

    [[nodiscard]] jclass get() const { return m_class; }
    [[nodiscard]] const std::string& name() const { return m_name; }

private:
    std::string m_name;
    jclass m_class = nullptr;
};

} // namespace snug
