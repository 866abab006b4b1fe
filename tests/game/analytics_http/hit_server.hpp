#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace snug::test {

// A one-route HTTP server on 127.0.0.1 and an ephemeral port that answers every request with one status
// and body, but only once the test lets it: a reply held back shows that nothing waited for it.
// Connections are served one after another on one thread.
class HitServer {
public:
    HitServer(int status, std::string body);
    // Lets any held reply go, closes the socket and joins the thread.
    ~HitServer();
    HitServer(const HitServer&) = delete;
    HitServer& operator=(const HitServer&) = delete;

    // "http://127.0.0.1:<port>", no trailing slash.
    [[nodiscard]] std::string endpoint() const;
    // The request target ("/collect?...") of the first request, once its head has arrived; nullopt after
    // `timeout`.
    std::optional<std::string> waitForRequest(std::chrono::milliseconds timeout);
    // Lets the replies go, the held one and every later one.
    void release();

    // A loopback port that nothing listens on (bound once, then closed).
    [[nodiscard]] static int closedPort();

private:
    void run();
    void serve(int fd);

    const int m_status;
    const std::string m_body;
    int m_listenFd = -1;
    int m_port = 0;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<std::string> m_firstTarget;
    bool m_released = false;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace snug::test
