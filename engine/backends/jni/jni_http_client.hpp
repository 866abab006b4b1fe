#pragma once

#include "engine/services/http_client.hpp"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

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
using JniHttpReply = HttpReply;

// HttpClient through a Java host class (on a device there is no libcurl): its static
//
//     boolean get(long id, String url, int connectTimeoutMillis, int totalTimeoutMillis, int maxBodyBytes)
//
// runs the GET on a thread of its own and answers once through the native callback, which calls
// deliver(). Only http and https URLs are sent. The rules (ids, body cap, waiting bound, the total
// time, dropped late replies) are the base's. send, dispatchReplies and shutdown run on the game
// thread; deliver on any thread.
class JniHttpClient final : public HttpClient {
public:
    // Starts a GET with the host: true when the host took it and will answer through deliver().
    using HostGet = std::function<bool(std::uint64_t id, const std::string& url)>;

    // Through the host class `http`; both must outlive the client.
    JniHttpClient(const JniHostBridge& bridge, const JniHostClass& http, JniHttpSettings settings = {});
    // Through any host (tests stand in for the VM with this).
    explicit JniHttpClient(HostGet hostGet, JniHttpSettings settings = {});
    ~JniHttpClient() override;

    // The host's answer to request `id`. False when it was dropped.
    bool deliver(std::uint64_t id, JniHttpReply answer) { return reply(RequestId{id}, std::move(answer)); }
    // Drops every request still waiting and every reply not yet delivered, without callbacks; later
    // sends fail and later replies are dropped.
    void shutdown() { shutdownRequests(); }

    [[nodiscard]] const JniHttpSettings& settings() const { return m_settings; }

protected:
    std::string deviceStart(RequestId id, const HttpRequest& request) override;

private:
    HostGet m_hostGet;
    const JniHttpSettings m_settings;
};

} // namespace snug
