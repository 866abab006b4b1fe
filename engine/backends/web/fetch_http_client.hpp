#pragma once

#include "engine/services/http_client.hpp"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>

namespace snug {

// HTTP GET through the browser's fetch API. The browser does the waiting, so no thread of ours is
// involved: a reply arrives as a JavaScript callback between frames, is queued, and dispatchReplies
// hands it to the request's callback on the next frame, exactly as the threaded clients do. The page's
// content security policy decides which addresses fetch may reach at all.
class FetchHttpClient final : public HttpClient {
public:
    FetchHttpClient();
    // Replies still on their way are dropped; their callbacks never run.
    ~FetchHttpClient() override;
    FetchHttpClient(const FetchHttpClient&) = delete;
    FetchHttpClient& operator=(const FetchHttpClient&) = delete;

    void send(std::shared_ptr<HttpRequest> request) override;
    void dispatchReplies() override;

    // Called by fetch_http.js when request `id` has ended: the status (0 when no reply came), the body
    // and, for a failure, the browser's error text.
    void arrived(std::uint32_t id, long status, const char* data, std::size_t size, const char* error);

private:
    std::uint32_t m_token;
    std::uint32_t m_nextId = 1;
    std::map<std::uint32_t, std::shared_ptr<HttpRequest>> m_waiting;
    std::deque<std::unique_ptr<HttpResponse>> m_arrived;
};

} // namespace snug
