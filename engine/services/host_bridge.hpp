#pragma once

#include <string>

namespace snug {

// Calls into the host application (a Java activity on Android). Without a host every lookup fails.
class HostBridge {
public:
    virtual ~HostBridge() = default;

    // Looks up the static method by class path ("com/plomex/snugtail/snugtail"), name and JNI signature and
    // calls it, ignoring any result. Returns false, silently, when the lookup fails.
    virtual bool callStaticMethod(const std::string& className, const std::string& method,
                                  const std::string& signature) = 0;
};

} // namespace snug
