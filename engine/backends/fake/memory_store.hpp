#pragma once

#include "engine/services/store.hpp"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace snug {

// A store in memory that remembers the order of writes and flushes. Thread-safe like the real one.
class MemoryStore final : public Store {
public:
    struct Event {
        std::string key; // empty for a flush
        bool value = false;
        [[nodiscard]] bool isFlush() const { return key.empty(); }
    };

    void setBool(const std::string& key, bool value) override;
    [[nodiscard]] bool getBool(const std::string& key, bool fallback) const override;
    bool flush() override;

    [[nodiscard]] std::vector<Event> events() const;
    // The value last flushed for the key, as a later process would read it.
    [[nodiscard]] std::optional<bool> flushedValue(const std::string& key) const;
    void setFlushFails(bool fails) { m_flushFails = fails; }

private:
    mutable std::mutex m_mutex;
    std::map<std::string, bool> m_values;
    std::map<std::string, bool> m_flushed;
    std::vector<Event> m_events;
    bool m_flushFails = false;
};

} // namespace snug
