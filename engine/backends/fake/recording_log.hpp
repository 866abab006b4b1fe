/*
 * Log lines are copied into a vector guarded by a mutex, so writing and reading may happen on
 * different threads. The constructor registers the object as the log sink and the destructor sets
 * the sink to null, without putting back an earlier one.
 */
#pragma once

#include "engine/log.hpp"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace snug {

// Captures log lines while it exists; installs itself as the process sink.
class RecordingLog final : public LogSink {
public:
    RecordingLog() { setLogSink(this); }
    ~RecordingLog() override { setLogSink(nullptr); }
    RecordingLog(const RecordingLog&) = delete;
    RecordingLog& operator=(const RecordingLog&) = delete;

    void write(std::string_view line) override {
        std::lock_guard lock(m_mutex);
        m_lines.emplace_back(line);
    }
    // Returns a copy, since a reference would be read after the lock is gone.
    [[nodiscard]] std::vector<std::string> lines() const {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }
    [[nodiscard]] std::size_t count(const std::string& line) const {
        std::lock_guard lock(m_mutex);
        return static_cast<std::size_t>(std::count(m_lines.begin(), m_lines.end(), line));
    }
    // Takes no lock here: count locks, and a std::mutex cannot be locked twice by one thread.
    [[nodiscard]] bool contains(const std::string& line) const { return count(line) > 0; }
    void clear() {
        std::lock_guard lock(m_mutex);
        m_lines.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

} // namespace snug
