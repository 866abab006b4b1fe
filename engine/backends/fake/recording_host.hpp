/*
 * Two recorders stand in for the host bridge and the message box, appending each accepted call to
 * a vector that can be read back in call order. The bridge answers true or false from a single
 * flag, without looking at the names it is given. The two share no state, and the message box has
 * no way to refuse or to forget what it recorded.
 */
#pragma once

#include "engine/services/host_bridge.hpp"
#include "engine/services/message_box.hpp"

#include <string>
#include <vector>

namespace snug {

// A host that answers every lookup (or none, with setPresent(false)) and remembers the calls.
class RecordingHostBridge final : public HostBridge {
public:
    struct Call {
        std::string className, method, signature;
        bool operator==(const Call&) const = default;
    };

    bool callStaticMethod(const std::string& className, const std::string& method,
                          const std::string& signature) override {
        // An absent host records nothing, so calls() holds just the calls that were answered true.
        if (!m_present) {
            return false;
        }
        m_calls.push_back({className, method, signature});
        return true;
    }
    void setPresent(bool present) { m_present = present; }
    [[nodiscard]] const std::vector<Call>& calls() const { return m_calls; }
    [[nodiscard]] std::vector<std::string> methods() const {
        std::vector<std::string> out;
        for (const Call& c : m_calls) {
            out.push_back(c.method);
        }
        return out;
    }
    void clear() { m_calls.clear(); }

private:
    std::vector<Call> m_calls;
    bool m_present = true;
};

// Message boxes that are remembered instead of shown.
class RecordingMessageBox final : public MessageBox {
public:
    struct Shown {
        std::string text, title;
        bool operator==(const Shown&) const = default;
    };
    void show(const std::string& text, const std::string& title) override {
        m_shown.push_back({text, title});
    }
    [[nodiscard]] const std::vector<Shown>& shown() const { return m_shown; }

private:
    std::vector<Shown> m_shown;
};

} // namespace snug
