#pragma once

#include "engine/services/http_client.hpp"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace snug {

class JniHostBridge;
class JniHostClass;

// Limits of the host's HTTP client, the same as the libcurl client's.
struct JniHttpSettings {
    // Handed to the host for its connection and read timeouts.
    std::chrono::milliseconds connectTimeout{5000};
    // Past this a request fails here, whatever the host does; its late reply is dropped.
    std::chrono::milliseconds totalTimeout{10000};
    // A reply body larger than this fails; the host is told the cap so it can stop reading.
    std::size_t maxBodyBytes = 1024 * 1024;
    // Longer URLs are refused before they reach the host.
    std::size_t maxUrlBytes = 8192;
};

// A reply as the host's native callback hands it over.
struct JniHttpReply {
    long status = 0;        // the HTTP status, 0 when no reply came
    std::vector<char> body; // empty when the body was too large
    bool bodyTooLarge = false;
    std::string error; // the host's error text when the request failed
};

// HttpClient through a Java host class (on a device there is no libcurl): its static
//
//     boolean get(long id, String url, int connectTimeoutMillis, int totalTimeoutMillis, int maxBodyBytes)
//
// runs the GET on a thread of its own and answers once through the native callback, which calls
// deliver(). Only http and https URLs are sent. Replies reach the game on the game thread in
// dispatchReplies; the request (and the target it holds) is released there, never on a host thread.
// A reply for an id that is unknown, answered already, timed out or comes after shutdown() is dropped
// with one log line. send, dispatchReplies and shutdown run on the game thread; deliver on any thread.
class JniHttpClient final : public HttpClient {
public:
    // Starts a GET with the host: true when the host took it and will answer through deliver().
    using HostGet = std::function<bool(std::uint64_t id, const std::string& url)>;

    // Through the host class `http`; both must outlive the client.
    JniHttpClient(const JniHostBridge& bridge, const JniHostClass& http, JniHttpSettings settings = {});
    // Through any host (tests stand in for the VM with this).
    explicit JniHttpClient(HostGet hostGet, JniHttpSettings settings = {})
        : m_hostGet(std::move(hostGet)), m_settings(settings) {}
    ~JniHttpClient() override;
    JniHttpClient(const JniHttpClient&) = delete;
    JniHttpClient& operator=(const JniHttpClient&) = delete;

    void send(std::shared_ptr<HttpRequest> request) override;
    void dispatchReplies() override;

    // The host's answer to request `id`. False when it was dropped.
    bool deliver(std::uint64_t id, JniHttpReply reply);
    // Drops every request still waiting and every reply not yet delivered, without callbacks; later
    // sends fail and later replies are dropped.
    void shutdown();

    [[nodiscard]] const JniHttpSettings& settings() const { return m_settings; }
    [[nodiscard]] std::size_t waitingCount() const;

private:
    struct Waiting {
        std::shared_ptr<HttpRequest> request;
        std::chrono::steady_clock::time_point deadline;
    };

    void fail(std::shared_ptr<HttpRequest> request, std::string why);
    void expireLocked(std::chrono::steady_clock::time_point now);

    HostGet m_hostGet;
    const JniHttpSettings m_settings;
    std::uint64_t m_nextId = 1; // game thread only

    mutable std::mutex m_mutex;
    std::map<std::uint64_t, Waiting> m_waiting;
    std::deque<std::unique_ptr<HttpResponse>> m_replies;
    bool m_closed = false;
};

} // namespace snug
