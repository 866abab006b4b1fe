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
    struct Job {
        RequestId id;
        std::string url;
    };

    void run();
    void startJob(Job job);
    void collectFinished();

    const CurlHttpSettings m_settings;
    void* m_multi = nullptr; // CURLM*, kept out of this header.

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_pending;
    bool m_stopping = false;

    // Worker-only while the worker runs; the destructor clears it after the join.
    std::vector<std::unique_ptr<CurlTransfer>> m_inFlight;
    std::thread m_worker;
};

} // namespace snug
