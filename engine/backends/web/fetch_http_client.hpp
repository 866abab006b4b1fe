#pragma once

#include "engine/services/http_client.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

namespace snug {

// HTTP GET through the browser's fetch API. The browser does the waiting, so no thread of ours is
// involved: a reply arrives as a JavaScript callback between frames, is queued, and dispatchReplies
// hands it to the request's callback on the next frame, exactly as the threaded clients do (the rules
// are the base's). The page's content security policy decides which addresses fetch may reach at all.
class FetchHttpClient final : public HttpClient {
public:
    FetchHttpClient();
    // Replies still on their way are dropped; their callbacks never run.
    ~FetchHttpClient() override;
    FetchHttpClient(const FetchHttpClient&) = delete;
    FetchHttpClient& operator=(const FetchHttpClient&) = delete;

    // Called by fetch_http.js when request `id` has ended: the status (0 when no reply came), the body
    // and, for a failure, the browser's error text.
    void arrived(std::uint32_t id, long status, const char* data, std::size_t size, const char* error);

protected:
    std::string deviceStart(RequestId id, const HttpRequest& request) override;

private:
    std::uint32_t m_token;
};

} // namespace snug
