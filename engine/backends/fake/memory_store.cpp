/*
 * Keeps current values, a copy from the last successful flush and a log of calls, so that what was
 * written can be told from what was saved.
 */
#include "engine/backends/fake/memory_store.hpp"

namespace snug {

void MemoryStore::setBool(const std::string& key, bool value) {
    std::lock_guard lock(m_mutex);
    m_values[key] = value;
    m_events.push_back({key, value});
}

bool MemoryStore::getBool(const std::string& key, bool fallback) const {
    std::lock_guard lock(m_mutex);
    auto it = m_values.find(key);
    return it == m_values.end() ? fallback : it->second;
}

bool MemoryStore::flush() {
    std::lock_guard lock(m_mutex);
    // Logged before the failure test, so failed attempts show up too; they leave the earlier
    // flushed copy as it was.
    m_events.push_back({});
    if (m_flushFails) {
        return false;
    }
    m_flushed = m_values;
    return true;
}

std::vector<MemoryStore::Event> MemoryStore::events() const {
    std::lock_guard lock(m_mutex);
    // Returns a copy, which later writes can't change.
    return m_events;
}

std::optional<bool> MemoryStore::flushedValue(const std::string& key) const {
    std::lock_guard lock(m_mutex);
    auto it = m_flushed.find(key);
    return it == m_flushed.end() ? std::nullopt : std::optional<bool>(it->second);
}

} // namespace snug
