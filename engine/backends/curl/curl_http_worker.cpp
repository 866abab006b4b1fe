/*
 * A single worker thread runs HTTP transfers side by side on one curl multi handle, and the
 * caller's thread only queues or withdraws jobs. A job waits in m_pending, becomes a CurlTransfer
 * in m_inFlight once a slot is free, and leaves through m_reply when curl reports its end. The
 * mutex guards just the queue and the stop flag, so it is released around curl calls and replies.
 * The worker sleeps on m_wake when it has no transfers and in curl_multi_poll otherwise, which is
 * why start() and the destructor signal both.
 */
#include "engine/backends/curl/curl_http_worker.hpp"

#include "engine/backends/curl/curl_transfer.hpp"
#include "engine/log.hpp"

#include <algorithm>
#include <condition_variable>
#include <curl/curl.h>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace snug {
namespace {

// libcurl's global state is set up once and never torn down: cleanup is not thread-safe and other
// clients may still be alive at exit.
void initCurlOnce() {
    static std::once_flag once;
    // A failed setup also counts as done, because the lambda returns normally, so it is not tried
    // again.
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            logWarning("http: curl_global_init failed; requests will fail");
        }
    });
}

// Upper bound on one wait in curl_multi_poll; curl shortens it to its own timers, and start() and
// the destructor interrupt it.
constexpr int kPollMilliseconds = 1000;

// The worker never touches a request's target: it has only the id and the URL, and hands back a reply.
class MultiWorker final : public CurlHttpWorker {
public:
    MultiWorker(const CurlHttpSettings& settings, Reply reply)
        : m_settings(settings), m_reply(std::move(reply)) {
        initCurlOnce();
        m_multi = curl_multi_init();
        if (m_multi == nullptr) {
            logWarning("http: cannot create a curl multi handle; requests will fail");
        }
        // Started last, since run() reads m_multi without the lock.
        m_thread = std::thread([this] { run(); });
    }

    ~MultiWorker() override {
        {
            std::lock_guard lock(m_mutex);
            // Set under the lock so the worker cannot miss it between testing its wait condition
            // and falling asleep.
            m_stopping = true;
        }
        m_wake.notify_one();
        if (m_multi != nullptr) {
            // A wakeup sent while no poll is running makes the next poll return at once, so the
            // signal is not lost.
            curl_multi_wakeup(m_multi);
        }
        m_thread.join();
        // From here on this thread owns everything.
        for (auto& transfer : m_inFlight) {
            if (transfer->handle() != nullptr) {
                // Each easy handle must leave the multi handle before clear() destroys its
                // transfer, and the multi handle is cleaned up last.
                curl_multi_remove_handle(m_multi, transfer->handle());
            }
        }
        m_inFlight.clear();
        m_pending.clear();
        if (m_multi != nullptr) {
            curl_multi_cleanup(m_multi);
        }
    }

    void start(RequestId id, std::string url) override {
        {
            std::lock_guard lock(m_mutex);
            m_pending.push_back(Job{id, std::move(url)});
        }
        m_wake.notify_one();
        if (m_multi != nullptr) {
            curl_multi_wakeup(m_multi);
        }
    }

    bool drop(RequestId id) override {
        std::lock_guard lock(m_mutex);
        const auto it =
            std::find_if(m_pending.begin(), m_pending.end(), [id](const Job& job) { return job.id == id; });
        // A job the worker has already taken is not found here, even if its transfer is still
        // being set up, and its reply may still come.
        if (it == m_pending.end()) {
            return false;
        }
        m_pending.erase(it);
        return true;
    }

private:
    struct Job {
        RequestId id;
        std::string url;
    };

    void run() {
        std::unique_lock lock(m_mutex);
        while (!m_stopping) {
            // Fills the free slots in queue order. With maxParallel 4 and six jobs queued, four
            // start and two wait; a maxParallel of 0 still allows one. A job that fails in
            // startJob takes no slot, so the loop moves on to the next.
            while (!m_pending.empty() &&
                   m_inFlight.size() < std::max<std::size_t>(1, m_settings.maxParallel)) {
                Job job = std::move(m_pending.front());
                m_pending.pop_front();
                // Unlocked because startJob may call m_reply, and start() and drop() should not
                // wait for curl's setup.
                lock.unlock();
                startJob(std::move(job));
                lock.lock();
            }
            // The flag may have changed while the lock was released above.
            if (m_stopping) {
                break;
            }
            if (m_inFlight.empty()) {
                m_wake.wait(lock, [this] { return m_stopping || !m_pending.empty(); });
                continue;
            }
            lock.unlock();
            int running = 0;
            curl_multi_perform(m_multi, &running);
            collectFinished();
            // With nothing left in flight the poll is skipped, so queued jobs start without a
            // wait.
            if (!m_inFlight.empty()) {
                curl_multi_poll(m_multi, nullptr, 0, kPollMilliseconds, nullptr);
            }
            lock.lock();
        }
    }

    void startJob(Job job) {
        auto transfer = std::make_unique<CurlTransfer>(job.id, std::move(job.url), m_settings);
        if (m_multi == nullptr) {
            m_reply(job.id, CurlTransfer::fail("no curl multi handle"));
            return;
        }
        if (transfer->handle() == nullptr) {
            m_reply(job.id, CurlTransfer::fail(transfer->setupError()));
            return;
        }
        const CURLMcode added = curl_multi_add_handle(m_multi, transfer->handle());
        if (added != CURLM_OK) {
            m_reply(job.id, CurlTransfer::fail(curl_multi_strerror(added)));
            return;
        }
        m_inFlight.push_back(std::move(transfer));
    }

    void collectFinished() {
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(m_multi, &queued)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            // The message dies with the removal below, so read it first.
            CURL* easy = message->easy_handle;
            const CURLcode result = message->data.result;
            auto it = std::find_if(m_inFlight.begin(), m_inFlight.end(),
                                   [easy](const auto& transfer) { return transfer->handle() == easy; });
            curl_multi_remove_handle(m_multi, easy);
            if (it == m_inFlight.end()) {
                continue;
            }
            // finish() reads the easy handle, so it must run before the erase destroys the
            // transfer.
            m_reply((*it)->id(), (*it)->finish(result));
            m_inFlight.erase(it);
        }
    }

    // A copy, because the worker reads it for each new job, long after the constructor's argument
    // may be gone.
    const CurlHttpSettings m_settings;
    const Reply m_reply;
    CURLM* m_multi = nullptr;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_pending;
    bool m_stopping = false;

    // Worker-only while the worker runs; the destructor clears it after the join.
    std::vector<std::unique_ptr<CurlTransfer>> m_inFlight;
    std::thread m_thread;
};

} // namespace

std::unique_ptr<CurlHttpWorker> CurlHttpWorker::create(const CurlHttpSettings& settings, Reply reply) {
    return std::make_unique<MultiWorker>(settings, std::move(reply));
}

} // namespace snug
