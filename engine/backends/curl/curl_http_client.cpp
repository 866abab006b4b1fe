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

HttpRules rulesOf(const CurlHttpSettings& settings) {
    HttpRules rules;
    rules.maxBodyBytes = settings.maxBodyBytes;
    rules.maxWaiting =
        std::max<std::size_t>(1, settings.maxParallel) + std::max<std::size_t>(1, settings.maxQueued);
    return rules;
}

} // namespace

CurlHttpClient::CurlHttpClient(CurlHttpSettings settings)
    : HttpClient(rulesOf(settings)), m_settings(settings) {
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
    for (auto& transfer : m_inFlight) {
        if (transfer->handle() != nullptr) {
            curl_multi_remove_handle(multiOf(m_multi), transfer->handle());
        }
    }
    m_inFlight.clear();
    m_pending.clear();
    if (m_multi != nullptr) {
        curl_multi_cleanup(multiOf(m_multi));
    }
    shutdownRequests();
}

std::string CurlHttpClient::deviceStart(RequestId id, const HttpRequest& request) {
    {
        std::lock_guard lock(m_mutex);
        // The URL is copied here so the worker never reads the request object itself.
        m_pending.push_back(Job{id, request.url});
    }
    m_wake.notify_one();
    if (m_multi != nullptr) {
        curl_multi_wakeup(multiOf(m_multi));
    }
    return {};
}

bool CurlHttpClient::deviceDrop(RequestId id) {
    std::lock_guard lock(m_mutex);
    const auto it =
        std::find_if(m_pending.begin(), m_pending.end(), [id](const Job& job) { return job.id == id; });
    if (it == m_pending.end()) {
        return false;
    }
    m_pending.erase(it);
    return true;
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
    auto transfer = std::make_unique<CurlTransfer>(job.id, std::move(job.url), m_settings);
    if (m_multi == nullptr) {
        reply(job.id, CurlTransfer::fail("no curl multi handle"));
        return;
    }
    if (transfer->handle() == nullptr) {
        reply(job.id, CurlTransfer::fail(transfer->setupError()));
        return;
    }
    const CURLMcode added = curl_multi_add_handle(multiOf(m_multi), transfer->handle());
    if (added != CURLM_OK) {
        reply(job.id, CurlTransfer::fail(curl_multi_strerror(added)));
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
        reply((*it)->id(), (*it)->finish(result));
        m_inFlight.erase(it);
    }
}

} // namespace snug
