/*
 * Runs a small HTTP responder on a background thread and holds its answer back until the test
 * allows it. The constructor binds, learns the port and listens before the thread starts, so a
 * client can connect to endpoint() at once. run() accepts connections and hands them to serve(),
 * which reads a request head, records the first target, wakes waitForRequest() and sleeps until
 * release() or destruction. The mutex guards the target and both flags; the listening socket and
 * port are set before the thread exists.
 */
#include "tests/game/analytics_http/hit_server.hpp"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace snug::test {
namespace {

// Longest time a poll blocks before m_stopping is looked at again, so it also bounds how long an
// idle thread delays the destructor's join.
constexpr int kPollMs = 20;

int bindLoopback() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        throw std::runtime_error("socket failed");
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which portOf() reads back after the bind.
    addr.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        throw std::runtime_error("bind failed");
    }
    return fd;
}

int portOf(int fd) {
    sockaddr_in addr{};
    socklen_t length = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
    return ntohs(addr.sin_port);
}

const char* reasonFor(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

bool sendAll(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // send() may take only part of the bytes, so the next turn resumes at `sent`. MSG_NOSIGNAL
        // makes a client that hung up an error return instead of a SIGPIPE that would end the
        // process.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

HitServer::HitServer(int status, std::string body) : m_status(status), m_body(std::move(body)) {
    m_listenFd = bindLoopback();
    m_port = portOf(m_listenFd);
    if (::listen(m_listenFd, 8) != 0) {
        ::close(m_listenFd);
        throw std::runtime_error("listen failed");
    }
    m_thread = std::thread([this] { run(); });
}

HitServer::~HitServer() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    // The join precedes the close because run() keeps polling m_listenFd until it sees the flag.
    m_thread.join();
    ::close(m_listenFd);
}

std::string HitServer::endpoint() const {
    return "http://127.0.0.1:" + std::to_string(m_port);
}

std::optional<std::string> HitServer::waitForRequest(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    m_changed.wait_for(lock, timeout, [this] { return m_firstTarget.has_value(); });
    return m_firstTarget;
}

void HitServer::release() {
    {
        std::lock_guard lock(m_mutex);
        m_released = true;
    }
    m_changed.notify_all();
}

int HitServer::closedPort() {
    const int fd = bindLoopback();
    const int port = portOf(fd);
    ::close(fd);
    return port;
}

void HitServer::run() {
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping) {
                return;
            }
        }
        pollfd listening{m_listenFd, POLLIN, 0};
        if (::poll(&listening, 1, kPollMs) <= 0) {
            continue;
        }
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
            serve(fd);
            ::close(fd);
        }
    }
}

void HitServer::serve(int fd) {
    std::string head;
    char buffer[1024];
    // A head can arrive split over several reads, even inside the blank line, so the whole text is
    // searched each time.
    while (head.find("\r\n\r\n") == std::string::npos) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping) {
                return;
            }
        }
        pollfd readable{fd, POLLIN, 0};
        if (::poll(&readable, 1, kPollMs) <= 0) {
            continue;
        }
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            return;
        }
        head.append(buffer, static_cast<std::size_t>(n));
    }
    // "GET <target> HTTP/1.1"
    const std::size_t start = head.find(' ') + 1;
    // For "GET /collect?v=1 HTTP/1.1" the first space is at 3, so start is 4; the next is at 16,
    // which leaves the 12 characters "/collect?v=1".
    const std::string target = head.substr(start, head.find(' ', start) - start);
    {
        std::unique_lock lock(m_mutex);
        if (!m_firstTarget) {
            m_firstTarget = target;
        }
        m_changed.notify_all();
        // The wait gives up the mutex, so the test can call waitForRequest() and release()
        // meanwhile. A stop ends the connection without a reply.
        m_changed.wait(lock, [this] { return m_released || m_stopping; });
        if (m_stopping) {
            return;
        }
    }
    sendAll(fd, "HTTP/1.1 " + std::to_string(m_status) + " " + reasonFor(m_status) + "\r\nContent-Length: " +
                    std::to_string(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body);
}

} // namespace snug::test
