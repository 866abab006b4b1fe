// The library's log lines go where the host's own go: the platform log on a device, standard error
// (the engine's default) everywhere else.

#include "apps/jni/host_log.hpp"

#include "engine/log.hpp"

#if defined(__ANDROID__)
#include <android/log.h>
#include <string>
#endif

namespace jni_host {

#if defined(__ANDROID__)
namespace {

class AndroidLogSink final : public snug::LogSink {
public:
    void write(std::string_view line) override {
        const std::string text(line);
        __android_log_write(ANDROID_LOG_INFO, "snugtail", text.c_str());
    }
};

AndroidLogSink g_sink;

} // namespace

void useHostLog() {
    snug::setLogSink(&g_sink);
}

#else

void useHostLog() {}

#endif

} // namespace jni_host
