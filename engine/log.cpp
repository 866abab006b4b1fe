/*
 * Formats printf-style messages into lines and hands them to a process-wide sink. The public
 * functions differ in the level they pass to emit, which drops a line below the threshold before
 * formatting it. One mutex guards both the sink pointer and the write, so once setLogSink returns,
 * nothing is still writing to the old sink. That mutex is not recursive: a sink must not log or
 * swap sinks from inside write.
 */
#include "engine/log.hpp"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

namespace snug {
namespace {

class StderrSink final : public LogSink {
public:
    void write(std::string_view line) override {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
};

StderrSink g_stderrSink;
std::mutex g_logMutex;
LogSink* g_sink = nullptr;
std::atomic<LogLevel> g_least{LogLevel::Ordinary};

void emit(LogLevel level, const char* format, std::va_list args) {
    if (level < g_least.load(std::memory_order_relaxed)) {
        return;
    }
    char small[512];
    // The first vsnprintf uses up args, so the second pass for a long line needs its own copy.
    std::va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(small, sizeof small, format, args);
    std::string line;
    if (needed < 0) {
        // A negative count is a formatting error; the bare format text is logged instead.
        line = format;
    } else if (static_cast<std::size_t>(needed) < sizeof small) {
        line.assign(small, static_cast<std::size_t>(needed));
    } else {
        // The extra byte holds the terminator: 600 characters need 601, then the line is cut back
        // to 600.
        line.resize(static_cast<std::size_t>(needed) + 1);
        std::vsnprintf(line.data(), line.size(), format, copy);
        line.resize(static_cast<std::size_t>(needed));
    }
    va_end(copy);
    std::lock_guard lock(g_logMutex);
    (g_sink ? *g_sink : static_cast<LogSink&>(g_stderrSink)).write(line);
}

} // namespace

LogSink* setLogSink(LogSink* sink) {
    std::lock_guard lock(g_logMutex);
    LogSink* previous = g_sink;
    g_sink = sink;
    return previous;
}

void setLogLevel(LogLevel least) {
    g_least.store(least, std::memory_order_relaxed);
}

LogLevel logLevel() {
    return g_least.load(std::memory_order_relaxed);
}

void log(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    emit(LogLevel::Ordinary, format, args);
    va_end(args);
}

void logWarning(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    emit(LogLevel::Warning, format, args);
    va_end(args);
}

void logError(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    emit(LogLevel::Error, format, args);
    va_end(args);
}

} // namespace snug
