#pragma once

#include "engine/backends/curl/curl_http_worker.hpp"
#include "engine/services/http_client.hpp"

#include <memory>
#include <string>

namespace snug {

// HttpClient on libcurl: the client's rules over one CurlHttpWorker, so a slow endpoint delays only
// its own reply. The worker moves a request's id and URL from queue to reply and never touches the
// request itself; the game thread drops the request after the callback. Create, use and destroy the
// client on the game thread.
class CurlHttpClient final : public HttpClient {
public:
    // The rules' body cap and waiting bound (maxParallel + maxQueued) come from `settings`; curl keeps
    // the time.
    explicit CurlHttpClient(CurlHttpSettings settings = {});
    // Stops the worker at once, abandoning transfers in flight; undelivered replies are dropped
    // without their callbacks.
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

protected:
    // Only http and https URLs are fetched; anything else fails with curl's error text. With
    // `maxQueued` requests already waiting for a transfer slot, the oldest of those is dropped.
    std::string deviceStart(RequestId id, const HttpRequest& request) override;
    // Lets go of a request still waiting for a slot; one in flight runs on.
    bool deviceDrop(RequestId id) override;

private:
    std::unique_ptr<CurlHttpWorker> m_worker;
};

} // namespace snug
