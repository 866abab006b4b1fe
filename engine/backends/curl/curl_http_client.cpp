#include "engine/backends/curl/curl_http_client.hpp"

#include "engine/backends/curl/curl_transfer.hpp"
#include "engine/log.hpp"
#include "engine/outside_text.hpp"

#include <algorithm>
#include <curl/curl.h>
#include <utility>

namespace snug {
namespace {

// libcurl's global state is set up once and never torn down: cleanup is not thread-safe and other
// clients may still be alive at exit.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            logWarning("http: curl_global_init failed; requests will fail");
        }
    });
}

// Upper bound on one wait in curl_multi_poll; curl shortens it to its own timers, and send() and
// the destructor interrupt it.
constexpr int kPollMilliseconds = 1000;

CURLM* multiOf(void* multi) {
    return static_cast<CURLM*>(multi);
}

} // namespace

CurlHttpClient::CurlHttpClient(CurlHttpSettings settings) : m_settings(settings) {
    initCurlOnce();
    m_multi = curl_multi_init();
    if (m_multi == nullptr) {
        logWarning("http: cannot create a curl multi handle; requests will fail");
    }
    m_worker = std::thread([this] { run(); });
}

CurlHttpClient::~CurlHttpClient() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    if (m_multi != nullptr) {
        curl_multi_wakeup(multiOf(m_multi));
    }
    m_worker.join();

    // From here on this thread owns everything, so the requests (and their targets) die here.
    const std::size_t abandoned = m_inFlight.size() + m_pending.size() + m_replies.size();
    for (auto& transfer : m_inFlight) {
        if (transfer->handle() != nullptr) {
            curl_multi_remove_handle(multiOf(m_multi), transfer->handle());
        }
    }
    m_inFlight.clear();
    m_pending.clear();
    m_replies.clear();
    if (m_multi != nullptr) {
        curl_multi_cleanup(multiOf(m_multi));
    }
    if (abandoned > 0) {
        logWarning("http: shut down with %zu request(s) unfinished or undelivered", abandoned);
    }
}

void CurlHttpClient::send(std::shared_ptr<HttpRequest> request) {
    if (!request) {
        logWarning("http: ignoring a null request");
        return;
    }
    // The URL is copied here so the worker never reads the request object itself.
    Job job{request, request->url};
    std::shared_ptr<HttpRequest> dropped;
    std::size_t droppedCount = 0;
    {
        std::lock_guard lock(m_mutex);
        // An endpoint that never answers must not let waiting requests grow without bound: the oldest
        // waiting one goes (its callback never runs), the newest is kept.
        if (m_pending.size() >= std::max<std::size_t>(1, m_settings.maxQueued)) {
            dropped = std::move(m_pending.front().request);
            m_pending.pop_front();
            droppedCount = ++m_dropped;
        }
        m_pending.push_back(std::move(job));
    }
    if (dropped) {
        // One line for the first drop and then at every power of two, so a stuck endpoint cannot
        // flood the log either.
        if ((droppedCount & (droppedCount - 1)) == 0) {
            logWarning("http: %zu requests waiting; dropped the oldest ('%s'), %zu dropped so far",
                       m_settings.maxQueued, outsideText(dropped->tag).c_str(), droppedCount);
        }
        dropped.reset(); // here on the game thread, with its target
    }
    m_wake.notify_one();
    if (m_multi != nullptr) {
        curl_multi_wakeup(multiOf(m_multi));
    }
}

void CurlHttpClient::dispatchReplies() {
    std::deque<std::unique_ptr<HttpResponse>> ready;
    {
        std::lock_guard lock(m_mutex);
        ready.swap(m_replies);
    }
    // Unlocked, so a callback may send the next request.
    for (auto& response : ready) {
        HttpRequest& request = *response->request;
        if (!response->succeeded) {
            logWarning("http: request '%s' failed: %s", outsideText(request.tag).c_str(),
                       outsideText(response->errorBuffer).c_str());
        }
        if (request.callback) {
            request.callback(request.target.get(), response.get());
        }
        // The reply, and with it our reference to the request and its target, ends here.
        response.reset();
    }
}

void CurlHttpClient::run() {
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        while (!m_pending.empty() && m_inFlight.size() < std::max<std::size_t>(1, m_settings.maxParallel)) {
            Job job = std::move(m_pending.front());
            m_pending.pop_front();
            lock.unlock();
            startJob(std::move(job));
            lock.lock();
        }
        if (m_stopping) {
            break;
        }
        if (m_inFlight.empty()) {
            m_wake.wait(lock, [this] { return m_stopping || !m_pending.empty(); });
            continue;
        }
        lock.unlock();
        int running = 0;
        curl_multi_perform(multiOf(m_multi), &running);
        collectFinished();
        if (!m_inFlight.empty()) {
            curl_multi_poll(multiOf(m_multi), nullptr, 0, kPollMilliseconds, nullptr);
        }
        lock.lock();
    }
}

void CurlHttpClient::startJob(Job job) {
    auto transfer = std::make_unique<CurlTransfer>(std::move(job.request), std::move(job.url), m_settings);
    if (m_multi == nullptr) {
        deliver(transfer->fail("no curl multi handle"));
        return;
    }
    if (transfer->handle() == nullptr) {
        deliver(transfer->fail(transfer->setupError()));
        return;
    }
    const CURLMcode added = curl_multi_add_handle(multiOf(m_multi), transfer->handle());
    if (added != CURLM_OK) {
        deliver(transfer->fail(curl_multi_strerror(added)));
        return;
    }
    m_inFlight.push_back(std::move(transfer));
}

void CurlHttpClient::collectFinished() {
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multiOf(m_multi), &queued)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        // The message dies with the removal below, so read it first.
        CURL* easy = message->easy_handle;
        const CURLcode result = message->data.result;
        auto it = std::find_if(m_inFlight.begin(), m_inFlight.end(),
                               [easy](const auto& transfer) { return transfer->handle() == easy; });
        curl_multi_remove_handle(multiOf(m_multi), easy);
        if (it == m_inFlight.end()) {
            continue;
        }
        deliver((*it)->finish(result));
        m_inFlight.erase(it);
    }
}

void CurlHttpClient::deliver(std::unique_ptr<HttpResponse> response) {
    std::lock_guard lock(m_mutex);
    m_replies.push_back(std::move(response));
}

} // namespace snug
