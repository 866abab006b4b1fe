/*
 * Serves canned answers, including broken and endless ones, to HTTP clients under test. One thread
 * accepts connections and starts another for each, which reads a single request, counts it,
 * answers by its path and closes the socket. The mutex guards the request count and the list of
 * connection threads, and one condition variable announces both new requests and the shutdown.
 * Destruction depends on its order: release the held connections, stop the acceptor, then join the
 * rest before closing the descriptors.
 */
#include "loopback_server.hpp"

#include <arpa/inet.h>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <string_view>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace snug::test {
namespace {

// Returns a socket that is bound but not listening, which the caller must close. Port 0 asks the
// system for a free one, so test runs side by side do not collide.
int bindLoopback() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        throw std::runtime_error("socket failed");
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        throw std::runtime_error("bind failed");
    }
    return fd;
}

// Asks the socket itself, since the port was chosen by the system at bind time.
int portOf(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

bool sendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // A send may take just part of the bytes, hence the loop. MSG_NOSIGNAL makes a connection
        // closed by the client an error return here instead of a SIGPIPE that would end the test
        // process.
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// The request target of the request line, or "" when the head never completed.
std::string readRequestPath(int fd) {
    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        // Covers a client that closed early as well as the receive timeout set in acceptLoop.
        if (got <= 0) {
            return {};
        }
        head.append(buffer, static_cast<std::size_t>(got));
    }
    const auto first = head.find(' ');
    // For "GET /ok HTTP/1.1" the spaces are at 3 and 7, giving the three characters "/ok". If
    // there is no first space, first + 1 wraps to 0 and the search is harmless, because both
    // results are checked before use.
    const auto second = head.find(' ', first + 1);
    if (first == std::string::npos || second == std::string::npos) {
        return {};
    }
    return head.substr(first + 1, second - first - 1);
}

std::string reply(int status, std::string_view body) {
    return "HTTP/1.1 " + std::to_string(status) + " Test\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + std::string(body);
}

void sendBigBody(int fd) {
    // 5 MiB is exactly 80 chunks of 64 KiB, so the bytes sent match the announced Content-Length.
    const std::string chunk(64 * 1024, 'x');
    for (std::size_t sent = 0; sent < LoopbackServer::kBigBytes; sent += chunk.size()) {
        if (!sendAll(fd, chunk)) {
            return; // The client gave up, as it should.
        }
    }
}

} // namespace

LoopbackServer::LoopbackServer() {
    m_listenFd = bindLoopback();
    m_port = portOf(m_listenFd);
    if (::listen(m_listenFd, 64) != 0 || ::pipe2(m_wakeFds, O_CLOEXEC) != 0) {
        throw std::runtime_error("listen failed");
    }
    // Started last, because the loop uses the listening socket and the wake pipe at once.
    m_acceptor = std::thread([this] { acceptLoop(); });
}

LoopbackServer::~LoopbackServer() {
    m_stopping = true;
    {
        // Notifying under the lock closes the gap between a waiter's check of m_stopping and its
        // going to sleep, in which the wake-up would otherwise be lost.
        std::lock_guard lock(m_mutex);
        m_changed.notify_all();
    }
    const char wake = 1;
    // The acceptor sleeps in poll without a time limit, and this byte is what wakes it.
    [[maybe_unused]] const ssize_t ignored = ::write(m_wakeFds[1], &wake, 1);
    m_acceptor.join();
    std::vector<std::thread> connections;
    {
        std::lock_guard lock(m_mutex);
        // The acceptor has ended, so no more threads can be added. They are moved out and joined
        // without the lock, since a connection thread may still need it to count its request or to
        // leave its wait.
        connections.swap(m_connections);
    }
    for (auto& connection : connections) {
        connection.join();
    }
    ::close(m_listenFd);
    ::close(m_wakeFds[0]);
    ::close(m_wakeFds[1]);
}

std::string LoopbackServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

bool LoopbackServer::waitForRequests(int count, int seconds) {
    std::unique_lock lock(m_mutex);
    // The count runs from the server's start and is never reset, so a test passes the total it
    // expects so far.
    return m_changed.wait_for(lock, std::chrono::seconds(seconds), [&] { return m_requests >= count; });
}

int LoopbackServer::closedPort() {
    const int fd = bindLoopback();
    const int port = portOf(fd);
    ::close(fd);
    return port;
}

void LoopbackServer::acceptLoop() {
    while (!m_stopping) {
        pollfd fds[2] = {{m_listenFd, POLLIN, 0}, {m_wakeFds[0], POLLIN, 0}};
        // The wake pipe is looked at before accepting, so a shutdown wins over a connection that
        // is waiting as well.
        if (::poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN) != 0) {
            return;
        }
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        // A wedged client must not stall the server's own shutdown.
        timeval limit{2, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        std::lock_guard lock(m_mutex);
        m_connections.emplace_back([this, fd] {
            serve(fd);
            ::close(fd);
        });
    }
}

void LoopbackServer::countRequest() {
    std::lock_guard lock(m_mutex);
    ++m_requests;
    m_changed.notify_all();
}

// Keeps the connection open without touching the socket, so it lasts until the server stops even
// if the client has long gone.
void LoopbackServer::holdUntilStopped() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_stopping.load(); });
}

void LoopbackServer::serve(int fd) {
    const std::string path = readRequestPath(fd);
    if (path.empty()) {
        return;
    }
    // Counted before the answer is sent: waitForRequests tells that a request was read, not that
    // its reply has gone out.
    countRequest();
    if (path == "/ok") {
        sendAll(fd, reply(200, std::string_view("hello\0snugtail", 14)));
    } else if (path.rfind("/echo/", 0) == 0) {
        sendAll(fd, reply(200, path.substr(6)));
    } else if (path.rfind("/status/", 0) == 0) {
        // Drops the 8 characters of "/status/", so "/status/404" gives 404. A number must follow,
        // as stoi throws otherwise.
        const int status = std::stoi(path.substr(8));
        // 204 carries no body by definition.
        sendAll(fd, reply(status, status == 204 ? "" : "status " + std::to_string(status)));
    } else if (path == "/slow") {
        holdUntilStopped();
    } else if (path == "/big") {
        if (sendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kBigBytes) +
                            "\r\nConnection: close\r\n\r\n")) {
            sendBigBody(fd);
        }
    } else if (path == "/big-stream") {
        // With no length given, the end of the body is marked by the connection closing once this
        // method returns.
        if (sendAll(fd, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n")) {
            sendBigBody(fd);
        }
    } else if (path == "/garbage") {
        static constexpr char kGarbage[] = "\x16\x03\x01\x00 this is no HTTP at all\r\n\r\n\x00\xff";
        // The size is passed explicitly because the bytes contain NULs. Subtracting 1 leaves out
        // just the literal's own terminator.
        sendAll(fd, std::string_view(kGarbage, sizeof kGarbage - 1));
    } else {
        sendAll(fd, reply(404, "no such route"));
    }
}

} // namespace snug::test
