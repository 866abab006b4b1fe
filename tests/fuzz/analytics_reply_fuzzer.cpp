// An analytics reply of arbitrary status, body and error text, handled as the game handles it: every
// line it logs must be bounded and show only printable text, whatever the endpoint sent.
#include "engine/log.hpp"
#include "engine/services/http_client.hpp"
#include "game/common/google_analytics.hpp"

#include <cstdint>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <memory>
#include <string>
#include <string_view>

namespace {

// The longest line the reply may log: a prefix, 256 bytes shown as \xNN each, and the length note.
constexpr std::size_t kMaxLine = 64 + 256 * 4 + 32;

class CheckedLog final : public snug::LogSink {
public:
    void write(std::string_view line) override {
        if (line.size() > kMaxLine) {
            std::abort();
        }
        for (const char c : line) {
            if (c < 0x20 || c > 0x7e) {
                std::abort();
            }
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static CheckedLog log;
    snug::setLogSink(&log);
    FuzzedDataProvider input(data, size);

    snug::HttpResponse response;
    response.request = std::make_shared<snug::HttpRequest>();
    response.request->tag = "POST test1";
    response.responseCode = input.ConsumeIntegral<long>();
    response.succeeded = input.ConsumeBool();
    response.errorBuffer = input.ConsumeRandomLengthString(4096);
    const std::string body = input.ConsumeRemainingBytesAsString();
    response.data.assign(body.begin(), body.end());

    static const auto sender = GoogleAnalytics::create();
    sender->onHttpRequestCompleted(sender.get(), &response);
    return 0;
}
