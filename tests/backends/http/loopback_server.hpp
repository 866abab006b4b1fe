#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace snug::test {

// A deliberately crude HTTP server on 127.0.0.1 and an ephemeral port, one thread per connection.
// Routes, each answered once per connection and then closed:
//   /ok              200 with a body holding a NUL byte
//   /echo/<text>     200 with <text> as the body
//   /status/<code>   that status with the body "status <code>"
//   /slow            reads the request, then never answers until the server is destroyed
//   /big             5 MB announced by Content-Length
//   /big-stream      5 MB with no length, ended by closing the connection
//   /garbage         bytes that are not HTTP
class LoopbackServer {
public:
    static constexpr std::size_t kBigBytes = 5 * 1024 * 1024;

    LoopbackServer();
    // Releases the slow connections and joins every thread.
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    [[nodiscard]] int port() const { return m_port; }
    // "http://127.0.0.1:<port><path>".
    [[nodiscard]] std::string url(const std::string& path) const;
    // Waits up to `seconds` until `count` requests have been read; false on time-out.
    bool waitForRequests(int count, int seconds = 5);

    // A loopback port that nothing listens on (bound once, then closed).
    [[nodiscard]] static int closedPort();

private:
    void acceptLoop();
    void serve(int fd);
    void holdUntilStopped();
    void countRequest();

    int m_listenFd = -1;
    int m_wakeFds[2] = {-1, -1};
    int m_port = 0;
    std::atomic<bool> m_stopping{false};

    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_requests = 0;
    std::vector<std::thread> m_connections;
    std::thread m_acceptor;
};

} // namespace snug::test
