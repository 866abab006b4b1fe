#pragma once

#include <string>

namespace snug {

// Persistent bool settings. Safe to call from any thread.
class Store {
public:
    virtual ~Store() = default;

    virtual void setBool(const std::string& key, bool value) = 0;
    [[nodiscard]] virtual bool getBool(const std::string& key, bool fallback) const = 0;
    // Writes every key durably (temporary file, then rename). Returns false when the write failed.
    virtual bool flush() = 0;
};

} // namespace snug
