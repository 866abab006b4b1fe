#pragma once

#include "engine/services/message_box.hpp"

#include <string>
#include <utility>

namespace snug {

class JniHostBridge;

// Shows a message box through a static Java method of the host taking (String title, String text).
// Without a VM, or when the host has no such method, the box is only logged.
class JniMessageBox final : public MessageBox {
public:
    // The bridge must outlive the box. `className` is a JNI class path ("com/example/Activity").
    JniMessageBox(JniHostBridge& bridge, std::string className, std::string method)
        : m_bridge(bridge), m_className(std::move(className)), m_method(std::move(method)) {}

    void show(const std::string& text, const std::string& title) override;

private:
    JniHostBridge& m_bridge;
    std::string m_className;
    std::string m_method;
};

} // namespace snug
