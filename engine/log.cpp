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

} // namespace

void setLogSink(LogSink* sink) {
    std::lock_guard lock(g_logMutex);
    g_sink = sink;
}

void log(const char* format, ...) {
    char small[512];
    std::va_list args;
    va_start(args, format);
    std::va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    std::string line;
    if (needed < 0) {
        line = format;
    } else if (static_cast<std::size_t>(needed) < sizeof small) {
        line.assign(small, static_cast<std::size_t>(needed));
    } else {
        line.resize(static_cast<std::size_t>(needed) + 1);
        std::vsnprintf(line.data(), line.size(), format, copy);
        line.resize(static_cast<std::size_t>(needed));
    }
    va_end(copy);
    std::lock_guard lock(g_logMutex);
    (g_sink ? *g_sink : static_cast<LogSink&>(g_stderrSink)).write(line);
}

} // namespace snug
