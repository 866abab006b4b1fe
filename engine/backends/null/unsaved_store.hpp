#pragma once

#include "engine/services/store.hpp"

#include <map>
#include <mutex>
#include <string>

namespace snug {

// Settings for a host with no settings folder (an Android host that names none, the headless runner):
// kept in memory for the run, never written.
// Thread-safe like the file store.
class UnsavedStore final : public Store {
public:
    void setBool(const std::string& key, bool value) override {
        std::lock_guard lock(m_mutex);
        m_values[key] = value;
    }
    [[nodiscard]] bool getBool(const std::string& key, bool fallback) const override {
        std::lock_guard lock(m_mutex);
        const auto it = m_values.find(key);
        return it == m_values.end() ? fallback : it->second;
    }
    // Nothing can be made durable: false, as a failed write would say.
    bool flush() override { return false; }

private:
    mutable std::mutex m_mutex;
    std::map<std::string, bool> m_values;
};

} // namespace snug
