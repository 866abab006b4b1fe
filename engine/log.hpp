#pragma once

#include <string_view>

namespace snug {

// Where log lines go. One call per line, without the trailing newline.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(std::string_view line) = 0;
};

// Replaces the process-wide sink (nullptr restores the standard error sink). The caller keeps the
// sink alive while it is installed.
void setLogSink(LogSink* sink);

// printf-style, one line per call. Safe from any thread.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace snug
