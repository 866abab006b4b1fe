#pragma once

#include <string_view>

namespace snug {

// Where log lines go. One call per line, without the trailing newline.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(std::string_view line) = 0;
};

// Replaces the process-wide sink (nullptr restores the standard error sink) and returns the one it
// replaced (nullptr: standard error), so an owner can put it back. The caller keeps the sink alive
// while it is installed. Process-wide on purpose: any thread may log, with or without a game running.
LogSink* setLogSink(LogSink* sink);

// How much a line matters. The game's own lines are ordinary; something that went wrong and that a
// player or developer should hear of is a warning or an error.
enum class LogLevel { Ordinary, Warning, Error };

// Lines below `least` are dropped before they reach the sink. Everything passes until a host says
// otherwise (the desktop keeps the ordinary lines for --verbose).
void setLogLevel(LogLevel least);
[[nodiscard]] LogLevel logLevel();

// printf-style, one line per call. Safe from any thread.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace snug
