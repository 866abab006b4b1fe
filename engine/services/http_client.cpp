#include "engine/services/http_client.hpp"

#include "engine/log.hpp"
#include "engine/outside_text.hpp"

#include <algorithm>
#include <utility>

namespace snug {

HttpClient::~HttpClient() {
    shutdownRequests();
}

std::size_t HttpClient::waitingCount() const {
    std::lock_guard lock(m_mutex);
    return m_waiting.size();
}

void HttpClient::failLocked(std::shared_ptr<HttpRequest> request, std::string why) {
    auto response = std::make_unique<HttpResponse>();
    response->request = std::move(request);
    response->errorBuffer = std::move(why);
    m_replies.push_back(std::move(response));
}

RequestId HttpClient::send(std::shared_ptr<HttpRequest> request) {
    if (!request) {
        log("http: ignoring a null request");
        return RequestId{};
    }
    const RequestId id{++m_lastId};
    {
        std::lock_guard lock(m_mutex);
        if (m_closed) {
            log("http: request '%s' after shutdown, not sent", outsideText(request->tag).c_str());
            return RequestId{};
        }
        m_waiting[id] = {request, std::chrono::steady_clock::now() + m_rules.totalTimeout};
    }
    boundWaiting();
    // Unlocked: a device may answer at once, on this very thread.
    std::string refused = deviceStart(id, *request);
    request.reset(); // the client's own reference is the one in m_waiting
    if (!refused.empty()) {
        std::lock_guard lock(m_mutex);
        if (auto it = m_waiting.find(id); it != m_waiting.end()) {
            failLocked(std::move(it->second.request), std::move(refused));
            m_waiting.erase(it);
        }
    }
    return id;
}

// An endpoint that never answers must not let waiting requests grow without bound: the oldest one the
// device can still let go is dropped (its callback never runs), the newest is kept.
void HttpClient::boundWaiting() {
    std::vector<RequestId> oldestFirst;
    {
        std::lock_guard lock(m_mutex);
        if (m_waiting.size() <= std::max<std::size_t>(1, m_rules.maxWaiting)) {
            return;
        }
        for (const auto& [id, waiting] : m_waiting) {
            oldestFirst.push_back(id);
        }
    }
    std::size_t underWay = 0;
    for (const RequestId id : oldestFirst) {
        if (!deviceDrop(id)) {
            ++underWay;
            continue;
        }
        std::shared_ptr<HttpRequest> dropped;
        std::size_t count = 0;
        {
            std::lock_guard lock(m_mutex);
            if (auto it = m_waiting.find(id); it != m_waiting.end()) {
                dropped = std::move(it->second.request);
                m_waiting.erase(it);
                count = ++m_dropped;
            }
        }
        if (!dropped) {
            continue;
        }
        // One line for the first drop and then at every power of two, so a stuck endpoint cannot flood
        // the log either.
        if ((count & (count - 1)) == 0) {
            logWarning("http: %zu requests waiting; dropped the oldest ('%s'), %zu dropped so far",
                       m_rules.maxWaiting - underWay, outsideText(dropped->tag).c_str(), count);
        }
        return; // `dropped` ends here, on the game thread, with its target
    }
}

bool HttpClient::reply(RequestId id, HttpReply answer) {
    std::lock_guard lock(m_mutex);
    if (m_closed) {
        log("http: a reply for request %llu after shutdown, dropped",
            static_cast<unsigned long long>(requestIdValue(id)));
        return false;
    }
    auto it = m_waiting.find(id);
    if (it == m_waiting.end()) {
        log("http: a reply for request %llu, which is unknown, answered or timed out; dropped",
            static_cast<unsigned long long>(requestIdValue(id)));
        return false;
    }
    auto response = std::make_unique<HttpResponse>();
    // Moved, not copied: the last reference to the request must never be dropped on a device thread.
    response->request = std::move(it->second.request);
    m_waiting.erase(it);
    response->responseCode = answer.status;
    if (answer.bodyTooLarge || answer.body.size() > m_rules.maxBodyBytes) {
        response->errorBuffer = "reply body larger than " + std::to_string(m_rules.maxBodyBytes) + " bytes";
    } else if (answer.status == 0 || answer.broken) {
        response->errorBuffer = answer.error.empty() ? "no reply" : std::move(answer.error);
    } else {
        response->succeeded = answer.status >= 200 && answer.status < 300;
        response->data = std::move(answer.body);
        if (!answer.error.empty()) {
            response->errorBuffer = std::move(answer.error);
        } else if (!response->succeeded) {
            response->errorBuffer = "HTTP status " + std::to_string(answer.status);
        }
    }
    m_replies.push_back(std::move(response));
    return true;
}

void HttpClient::expireLocked(std::chrono::steady_clock::time_point now) {
    for (auto it = m_waiting.begin(); it != m_waiting.end();) {
        if (now < it->second.deadline) {
            ++it;
            continue;
        }
        failLocked(std::move(it->second.request),
                   "timed out after " + std::to_string(m_rules.totalTimeout.count()) + " ms");
        it = m_waiting.erase(it);
    }
}

void HttpClient::dispatchReplies() {
    std::deque<std::unique_ptr<HttpResponse>> ready;
    {
        std::lock_guard lock(m_mutex);
        if (m_rules.totalTimeout.count() > 0) {
            expireLocked(std::chrono::steady_clock::now());
        }
        ready.swap(m_replies);
    }
    // Unlocked, so a callback may send the next request.
    for (auto& response : ready) {
        HttpRequest& request = *response->request;
        if (!response->succeeded && m_rules.logFailures) {
            logWarning("http: request '%s' failed: %s", outsideText(request.tag).c_str(),
                       outsideText(response->errorBuffer).c_str());
        }
        if (request.callback) {
            request.callback(request.target.get(), response.get());
        }
        response.reset(); // the request and its target end here, on the game thread
    }
}

void HttpClient::shutdownRequests() {
    std::map<RequestId, Waiting> waiting;
    std::deque<std::unique_ptr<HttpResponse>> replies;
    {
        std::lock_guard lock(m_mutex);
        if (m_closed) {
            return;
        }
        m_closed = true;
        waiting.swap(m_waiting);
        replies.swap(m_replies);
    }
    if (!waiting.empty() || !replies.empty()) {
        logWarning("http: shut down with %zu request(s) unfinished or undelivered",
                   waiting.size() + replies.size());
    }
}

void HttpClient::forgetWaiting() {
    std::map<RequestId, Waiting> waiting;
    std::lock_guard lock(m_mutex);
    waiting.swap(m_waiting);
}

} // namespace snug
