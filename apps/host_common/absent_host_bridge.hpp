#pragma once

#include "engine/services/host_bridge.hpp"

namespace snug {

// The host bridge of a process without a Java VM (desktop, headless): every lookup fails, silently,
// so the game's calls into the host activity are skipped.
class AbsentHostBridge final : public HostBridge {
public:
    bool callStaticMethod(const std::string&, const std::string&, const std::string&) override {
        return false;
    }
};

} // namespace snug
