#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace snug {

class Node;
struct HttpResponse;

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

// Asynchronous GET. Requests run off the game thread; replies are handed back on the game thread by
// dispatchReplies, which the director calls once a frame.
class HttpClient {
public:
    virtual ~HttpClient() = default;

    // Queues the request. The client keeps its own reference until the reply has been delivered.
    virtual void send(std::shared_ptr<HttpRequest> request) = 0;
    // Runs the callbacks of every reply that has arrived. Game thread only.
    virtual void dispatchReplies() = 0;
};

} // namespace snug
