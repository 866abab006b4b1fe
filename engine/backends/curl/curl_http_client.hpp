#pragma once

#include "engine/services/http_client.hpp"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace snug {

class CurlTransfer;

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

// HttpClient on libcurl. One worker thread drives every transfer through a curl multi handle, so a
// slow endpoint delays only its own reply. The worker never touches a request's target: it moves the
// request from queue to reply, and the game thread drops it after the callback. Create, use and
// destroy the client on the game thread.
class CurlHttpClient final : public HttpClient {
public:
    explicit CurlHttpClient(CurlHttpSettings settings = {});
    // Stops the worker at once, abandoning transfers in flight; undelivered replies are dropped
    // without their callbacks.
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    // Only http and https URLs are fetched; anything else fails with curl's error text. The request
    // must not be changed after it is sent. With `maxQueued` requests already waiting, the oldest
    // waiting one is dropped without its callback (logged at the first drop and every power of two).
    void send(std::shared_ptr<HttpRequest> request) override;
    // Runs the callbacks of the replies that have arrived; replies arriving meanwhile wait for the
    // next call. Never waits for the network.
    void dispatchReplies() override;

private:
    struct Job {
        std::shared_ptr<HttpRequest> request;
        std::string url;
    };

    void run();
    void startJob(Job job);
    void collectFinished();
    void deliver(std::unique_ptr<HttpResponse> response);

    const CurlHttpSettings m_settings;
    void* m_multi = nullptr; // CURLM*, kept out of this header.

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_pending;
    std::deque<std::unique_ptr<HttpResponse>> m_replies;
    bool m_stopping = false;
    std::size_t m_dropped = 0;

    // Worker-only while the worker runs; the destructor clears it after the join.
    std::vector<std::unique_ptr<CurlTransfer>> m_inFlight;
    std::thread m_worker;
};

} // namespace snug
