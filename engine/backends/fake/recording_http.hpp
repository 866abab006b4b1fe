#pragma once

#include "engine/services/http_client.hpp"

#include <memory>
#include <string>
#include <vector>

namespace snug {

// An HTTP client that sends nothing. Requests wait until the test answers them; answers are delivered
// on the next dispatchReplies, as the real client does. It keeps the same rules as every client (the
// base's): ids, the body cap, the waiting bound, dropped late replies.
class RecordingHttp final : public HttpClient {
public:
    struct Sent {
        std::string url;
        std::string tag;
    };

    // By default the fake logs no failure line of its own: tests read the game's lines.
    explicit RecordingHttp(HttpRules rules = quietRules()) : HttpClient(rules) {}
    ~RecordingHttp() override { forgetWaiting(); }

    // Every request ever sent, in order.
    [[nodiscard]] const std::vector<Sent>& sent() const { return m_sent; }
    [[nodiscard]] std::size_t pendingCount() const { return waitingCount(); }
    // Answers every waiting request with this status and body (code 0: no reply, with `error`).
    void answerAll(long code, const std::string& body, const std::string& error = {});
    // Forgets waiting requests without answering, releasing what they hold.
    void dropAll();

    [[nodiscard]] static HttpRules quietRules() {
        HttpRules rules;
        rules.logFailures = false;
        return rules;
    }

protected:
    std::string deviceStart(RequestId id, const HttpRequest& request) override;
    bool deviceDrop(RequestId id) override;

private:
    std::vector<Sent> m_sent;
    std::vector<RequestId> m_pending; // oldest first
};

} // namespace snug
