#pragma once

#include "engine/services/http_client.hpp"

#include <memory>
#include <string>
#include <vector>

namespace snug {

// An HTTP client that sends nothing. Requests wait until the test answers them; answers are delivered
// on the next dispatchReplies, as the real client does.
class RecordingHttp final : public HttpClient {
public:
    struct Sent {
        std::string url;
        std::string tag;
    };

    void send(std::shared_ptr<HttpRequest> request) override;
    void dispatchReplies() override;

    // Every request ever sent, in order.
    [[nodiscard]] const std::vector<Sent>& sent() const { return m_sent; }
    [[nodiscard]] std::size_t pendingCount() const { return m_pending.size(); }
    // Answers every waiting request with this status and body (code 0: no reply, with `error`).
    void answerAll(long code, const std::string& body, const std::string& error = {});
    // Forgets waiting requests without answering, releasing what they hold.
    void dropAll() { m_pending.clear(); }

private:
    std::vector<Sent> m_sent;
    std::vector<std::shared_ptr<HttpRequest>> m_pending;
    std::vector<std::shared_ptr<HttpResponse>> m_replies;
};

} // namespace snug
