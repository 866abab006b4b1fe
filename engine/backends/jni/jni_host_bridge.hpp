#pragma once

#include "engine/services/host_bridge.hpp"

#include <atomic>
#include <jni.h>
#include <string>

namespace snug {

// Calls static Java methods of the host through the JNI. The VM arrives at library load; until then,
// and whenever a lookup fails, calls return false without a sound. Any thread may call: a thread the
// VM does not know is attached (as a daemon) and detached again when it ends.
class JniHostBridge final : public HostBridge {
public:
    JniHostBridge() = default;
    explicit JniHostBridge(JavaVM* vm) : m_vm(vm) {}

    // The VM of this process; the caller keeps it alive (a VM lives as long as its process).
    void setJavaVM(JavaVM* vm) { m_vm.store(vm, std::memory_order_release); }
    [[nodiscard]] JavaVM* javaVM() const { return m_vm.load(std::memory_order_acquire); }

    // The calling thread's environment, attaching the thread when needed; nullptr without a VM.
    [[nodiscard]] JNIEnv* attachCurrentThread() const;

    // Only methods without arguments can be called this way; the result, of any type, is dropped.
    bool callStaticMethod(const std::string& className, const std::string& method,
                          const std::string& signature) override;

    // Clears a pending Java exception so that the next JNI call is legal. True when one was pending.
    static bool clearPendingException(JNIEnv* env);

private:
    std::atomic<JavaVM*> m_vm{nullptr};
};

} // namespace snug
