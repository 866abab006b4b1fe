#pragma once

#include "engine/services/http_client.hpp"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace snug {

// Limits of the libcurl client, fixed for its lifetime. The defaults suit a game's occasional pings.
struct CurlHttpSettings {
    // Longest wait for the TCP (and TLS) connection.
    std::chrono::milliseconds connectTimeout{5000};
    // Longest a whole request may take, connection included.
    std::chrono::milliseconds totalTimeout{10000};
    // A reply body larger than this fails instead of growing without bound.
    std::size_t maxBodyBytes = 1024 * 1024;
    // Transfers the worker runs at once; further requests wait in the queue.
    std::size_t maxParallel = 4;
    // Requests that may wait for a transfer slot; a new one past that drops the oldest waiting one.
    std::size_t maxQueued = 64;
};

// The rules a client over these settings keeps: the body cap, and a waiting bound of every slot and
// every queue place.
[[nodiscard]] inline HttpRules curlHttpRules(const CurlHttpSettings& settings) {
    HttpRules rules;
    rules.maxBodyBytes = settings.maxBodyBytes;
    rules.maxWaiting =
        std::max<std::size_t>(1, settings.maxParallel) + std::max<std::size_t>(1, settings.maxQueued);
    return rules;
}

// The libcurl half of an HTTP client, without curl's headers: one worker thread that drives every
// transfer through a curl multi handle and hands each answer to `Reply`, on the worker. Only virtual
// calls cross this interface, so a program can hold a worker made in a module it loaded later (the
// desktop does) without linking libcurl itself. Start, drop and destroy it on one thread.
class CurlHttpWorker {
public:
    // Called once per started id, on the worker thread (or at once, on the caller's, when the transfer
    // cannot even be set up).
    using Reply = std::function<void(RequestId, HttpReply)>;

    // The worker running; its thread starts here. `reply` must stay callable until it is destroyed.
    [[nodiscard]] static std::unique_ptr<CurlHttpWorker> create(const CurlHttpSettings& settings,
                                                                Reply reply);

    // Stops the thread at once, abandoning transfers in flight; their replies never come.
    virtual ~CurlHttpWorker() = default;
    CurlHttpWorker(const CurlHttpWorker&) = delete;
    CurlHttpWorker& operator=(const CurlHttpWorker&) = delete;

    // Queues a GET of `url` as `id`. Only http and https URLs are fetched; anything else is answered with
    // curl's error text. The queue keeps no bound of its own: the client's waiting bound drops first.
    virtual void start(RequestId id, std::string url) = 0;
    // Forgets `id` if it still waits for a slot (true); one in flight runs on (false).
    virtual bool drop(RequestId id) = 0;

protected:
    CurlHttpWorker() = default;
};

} // namespace snug
