#pragma once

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

class Node;
struct HttpResponse;

// The id of one request sent through one client. It mixes neither with numbers nor with other ids;
// RequestId{} (zero) is no request.
enum class RequestId : std::uint64_t {};

// The number inside an id, for logs and for the hosts that pass ids on as numbers.
[[nodiscard]] constexpr std::uint64_t requestIdValue(RequestId id) {
    return static_cast<std::uint64_t>(id);
}

// One request. It holds its target node until the request itself is destroyed, so a reply that
// arrives after the target's scene was replaced still finds the node alive.
struct HttpRequest {
    enum class Type { Get };

    Type type = Type::Get;
    std::string url;
    std::string tag;
    std::shared_ptr<Node> target;
    // Called on the game thread with the target and the response.
    std::function<void(Node* target, HttpResponse* response)> callback;
};

struct HttpResponse {
    std::shared_ptr<HttpRequest> request;
    // The HTTP status, or 0 when no reply came (refused, timed out, bad URL).
    long responseCode = 0;
    // True for a 2xx reply.
    bool succeeded = false;
    std::vector<char> data;
    // The transport's error text when the request failed; the status line for an error status.
    std::string errorBuffer;
};

// What a device answers for one request, on any thread.
struct HttpReply {
    long status = 0;        // the HTTP status, 0 when no reply came
    std::vector<char> body; // empty when the body was too large
    bool bodyTooLarge = false;
    std::string error;   // the transport's error text; for an error status, the status line if any
    bool broken = false; // the transfer broke off after its status came: a failure whatever the status
};

// The rules a client keeps, fixed for its life.
struct HttpRules {
    // A reply body larger than this fails.
    std::size_t maxBodyBytes = 1024 * 1024;
    // Requests waiting for their reply at once; one more drops the oldest one the device can still let
    // go (without its callback; logged at the first drop and every power of two).
    std::size_t maxWaiting = 68;
    // Past this a request fails on the game thread and a later reply is dropped; zero leaves the time
    // to the device.
    std::chrono::milliseconds totalTimeout{0};
    // A failed request logs one line (the transport's diagnostics); off where only the game's own lines
    // are read.
    bool logFailures = true;
};

// Asynchronous GET. Requests run off the game thread; replies are handed back on the game thread by
// dispatchReplies, which the director calls once a frame.
//
// The rules every client keeps are written here, once: each request gets an id (never 0); the client
// holds the request until its callback has run, on the game thread; a body over the cap fails; the
// number of requests waiting is bounded; a reply for an id that is unknown, answered already, dropped,
// timed out or comes after shutdown is dropped with one log line; a failed request logs one line. A
// backend implements only the device hooks below and answers through reply().
class HttpClient {
public:
    // Drops what still waits, without callbacks (a backend stops its own threads before this runs).
    virtual ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Queues the request and returns its id; RequestId{} for a null request or after shutdown. The
    // request must not be changed after it is sent. Game thread.
    RequestId send(std::shared_ptr<HttpRequest> request);
    // Runs the callbacks of every reply that has arrived; replies arriving meanwhile wait for the next
    // call. Never waits for the network. Game thread.
    void dispatchReplies();

    [[nodiscard]] const HttpRules& rules() const { return m_rules; }
    // Requests sent and neither answered, dropped nor timed out.
    [[nodiscard]] std::size_t waitingCount() const;

protected:
    explicit HttpClient(HttpRules rules = {}) : m_rules(rules) {}

    // Starts the GET of `request` (copy what is needed: the request is the client's) as `id`, to be
    // answered through reply(). Returns empty when it started, else why it could not: the request then
    // fails on the next dispatch. Game thread; a reply may come at once, on this very thread.
    virtual std::string deviceStart(RequestId id, const HttpRequest& request) = 0;
    // The rules drop `id` (the waiting bound, its time, shutdown). True when the device let it go
    // before starting it; false when it is under way (a reply will be dropped as late). Game thread.
    virtual bool deviceDrop(RequestId id) {
        (void)id;
        return true;
    }

    // The device's answer to `id`; any thread. False, with one log line, when the reply was dropped.
    bool reply(RequestId id, HttpReply answer);
    // Drops every request still waiting and every reply not yet delivered, without callbacks, with one
    // log line; later sends fail and later replies are dropped. Game thread; the device's own threads
    // must no longer call reply().
    void shutdownRequests();
    // Forgets every waiting request without a reply or a log line, releasing what they hold.
    void forgetWaiting();

private:
    struct Waiting {
        std::shared_ptr<HttpRequest> request;
        std::chrono::steady_clock::time_point deadline;
    };

    void failLocked(std::shared_ptr<HttpRequest> request, std::string why);
    void expireLocked(std::chrono::steady_clock::time_point now);
    void boundWaiting();

    const HttpRules m_rules;
    std::uint64_t m_lastId = 0; // game thread only

    mutable std::mutex m_mutex;
    std::map<RequestId, Waiting> m_waiting; // oldest first
    std::deque<std::unique_ptr<HttpResponse>> m_replies;
    std::size_t m_dropped = 0;
    bool m_closed = false;
};

} // namespace snug
