/*
 * Requests are handed to the Java host and their answers queued until the game thread collects
 * them. send() files a request in m_waiting under a fresh id before asking the host; deliver(), a
 * refusal or an expired deadline takes it out and puts a response in m_replies, and
 * dispatchReplies() runs the callbacks. Whoever removes the id from m_waiting owns the answer, so
 * a request is answered at most once. m_mutex guards both containers and m_closed, and is not held
 * while the host or a callback runs.
 */
#include "engine/backends/jni/jni_http_client.hpp"

#include "engine/backends/jni/jni_host_bridge.hpp"
#include "engine/backends/jni/jni_host_class.hpp"
#include "engine/backends/jni/jni_refs.hpp"
#include "engine/log.hpp"

#include <algorithm>
#include <cctype>

namespace snug {
namespace {

// Must match the Java declaration exactly: a long, a String and three ints, returning boolean.
constexpr const char* kGetSignature = "(JLjava/lang/String;III)Z";

bool isHttpUrl(const std::string& url) {
    auto startsWith = [&](std::string_view scheme) {
        return url.size() > scheme.size() &&
               std::equal(scheme.begin(), scheme.end(), url.begin(),
                          [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
    };
    return startsWith("http://") || startsWith("https://");
}

jint millis(std::chrono::milliseconds value) {
    // Java takes an int, so negative durations become 0 and those beyond 0x7fffffff ms stop there,
    // instead of wrapping in the cast.
    return static_cast<jint>(std::clamp<std::int64_t>(value.count(), 0, 0x7fffffff));
}

bool askJavaHost(const JniHostBridge& bridge, const JniHostClass& http, const JniHttpSettings& settings,
                 std::uint64_t id, const std::string& url) {
    JNIEnv* env = bridge.attachCurrentThread();
    jmethodID get = env ? findStaticMethod(env, http.get(), "get", kGetSignature) : nullptr;
    if (!get) {
        return false;
    }
    JniLocal<jstring> jurl(env, newJavaString(env, url));
    if (!jurl) {
        return false;
    }
    const jint maxBody = static_cast<jint>(std::min<std::size_t>(settings.maxBodyBytes, 0x7fffffff));
    const jboolean sent =
        env->CallStaticBooleanMethod(http.get(), get, static_cast<jlong>(id), jurl.get(),
                                     millis(settings.connectTimeout), millis(settings.totalTimeout), maxBody);
    // A throw counts as a refusal whatever is in `sent`, which has no meaning when an exception is
    // pending.
    if (const std::optional<std::string> thrown = takeJavaException(env)) {
        log("http: the host's get threw %s", thrown->c_str());
        return false;
    }
    return sent == JNI_TRUE;
}

} // namespace

JniHttpClient::JniHttpClient(const JniHostBridge& bridge, const JniHostClass& http, JniHttpSettings settings)
    : m_hostGet([&bridge, &http, settings](std::uint64_t id, const std::string& url) {
          return askJavaHost(bridge, http, settings, id, url);
      }),
      m_settings(settings) {}

JniHttpClient::~JniHttpClient() {
    shutdown();
}

std::size_t JniHttpClient::waitingCount() const {
    std::lock_guard lock(m_mutex);
    return m_waiting.size();
}

// Takes m_mutex itself, so it must be called without the lock. The failure is only queued: the
// callback runs in the next dispatchReplies(), never inside send().
void JniHttpClient::fail(std::shared_ptr<HttpRequest> request, std::string why) {
    auto response = std::make_unique<HttpResponse>();
    response->request = std::move(request);
    response->errorBuffer = std::move(why);
    std::lock_guard lock(m_mutex);
    m_replies.push_back(std::move(response));
}

void JniHttpClient::send(std::shared_ptr<HttpRequest> request) {
    if (!request) {
        log("http: ignoring a null request");
        return;
    }
    bool closed = false;
    {
        std::lock_guard lock(m_mutex);
        closed = m_closed;
    }
    // A request sent after shutdown is let go without a callback.
    if (closed) {
        log("http: request '%s' after shutdown, not sent", request->tag.c_str());
        return;
    }
    if (request->url.size() > m_settings.maxUrlBytes || !isHttpUrl(request->url)) {
        fail(std::move(request), "only http and https URLs of up to " +
                                     std::to_string(m_settings.maxUrlBytes) + " bytes are fetched");
        return;
    }
    const std::uint64_t id = m_nextId++;
    // Copied because the request moves into m_waiting below, while the host still needs the URL.
    const std::string url = request->url;
    {
        std::lock_guard lock(m_mutex);
        // Filed before the host is asked, or an immediate answer would find no such id. The
        // deadline therefore includes the time spent in the host's get.
        m_waiting[id] = {std::move(request), std::chrono::steady_clock::now() + m_settings.totalTimeout};
    }
    // Unlocked: a host may answer at once, on this very thread.
    if (m_hostGet && m_hostGet(id, url)) {
        return;
    }
    std::shared_ptr<HttpRequest> refused;
    {
        std::lock_guard lock(m_mutex);
        // If the host delivered an answer and still returned false, the id is already gone and
        // that answer stands, with no second failure.
        if (auto it = m_waiting.find(id); it != m_waiting.end()) {
            refused = std::move(it->second.request);
            m_waiting.erase(it);
        }
    }
    if (refused) {
        fail(std::move(refused), "the host could not send the request");
    }
}

bool JniHttpClient::deliver(std::uint64_t id, JniHttpReply reply) {
    std::lock_guard lock(m_mutex);
    if (m_closed) {
        log("http: a reply for request %llu after shutdown, dropped", static_cast<unsigned long long>(id));
        return false;
    }
    auto it = m_waiting.find(id);
    if (it == m_waiting.end()) {
        log("http: a reply for request %llu, which is unknown, answered or timed out; dropped",
            static_cast<unsigned long long>(id));
        return false;
    }
    auto response = std::make_unique<HttpResponse>();
    // Moved, not copied: the last reference to the request must never be dropped on this thread.
    response->request = std::move(it->second.request);
    m_waiting.erase(it);
    response->responseCode = reply.status;
    // Size is judged first, so an oversized reply fails even with status 200, and its body is not
    // passed on. A body of exactly maxBodyBytes is accepted.
    if (reply.bodyTooLarge || reply.body.size() > m_settings.maxBodyBytes) {
        response->errorBuffer =
            "reply body larger than " + std::to_string(m_settings.maxBodyBytes) + " bytes";
    } else if (reply.status == 0) {
        response->errorBuffer = reply.error.empty() ? "no reply" : std::move(reply.error);
    } else {
        // Other statuses fail but keep their body: a 404 arrives with its data and the text "HTTP
        // status 404", while a 204 succeeds.
        response->succeeded = reply.status >= 200 && reply.status < 300;
        response->data = std::move(reply.body);
        if (!response->succeeded) {
            response->errorBuffer = "HTTP status " + std::to_string(reply.status);
        }
    }
    m_replies.push_back(std::move(response));
    return true;
}

// The caller must hold m_mutex. With the default limit, a request is still waiting at 9999 ms and
// expires at 10000. Deadlines are looked at only here, so a reply that comes late but before the
// next dispatch is still accepted.
void JniHttpClient::expireLocked(std::chrono::steady_clock::time_point now) {
    for (auto it = m_waiting.begin(); it != m_waiting.end();) {
        if (now < it->second.deadline) {
            ++it;
            continue;
        }
        auto response = std::make_unique<HttpResponse>();
        response->request = std::move(it->second.request);
        response->errorBuffer = "timed out after " + std::to_string(m_settings.totalTimeout.count()) + " ms";
        m_replies.push_back(std::move(response));
        it = m_waiting.erase(it);
    }
}

void JniHttpClient::dispatchReplies() {
    std::deque<std::unique_ptr<HttpResponse>> ready;
    {
        std::lock_guard lock(m_mutex);
        expireLocked(std::chrono::steady_clock::now());
        // Taking the whole queue fixes the batch: a failure queued by a callback waits for the
        // next dispatch.
        ready.swap(m_replies);
    }
    // Unlocked, so a callback may send the next request.
    for (auto& response : ready) {
        HttpRequest& request = *response->request;
        if (!response->succeeded) {
            log("http: request '%s' failed: %s", request.tag.c_str(), response->errorBuffer.c_str());
        }
        if (request.callback) {
            request.callback(request.target.get(), response.get());
        }
        response.reset(); // the request and its target end here, on the game thread
    }
}

void JniHttpClient::shutdown() {
    std::map<std::uint64_t, Waiting> waiting;
    std::deque<std::unique_ptr<HttpResponse>> replies;
    {
        std::lock_guard lock(m_mutex);
        if (m_closed) {
            return;
        }
        // Set under the same lock as the swaps, so no reply can slip in between. A second call,
        // such as the destructor's, returns above.
        m_closed = true;
        waiting.swap(m_waiting);
        replies.swap(m_replies);
    }
    // The swapped-out requests are destroyed on return, after the unlock, so a target's destructor
    // does not run with m_mutex held.
    if (!waiting.empty() || !replies.empty()) {
        log("http: shut down with %zu request(s) unanswered or undelivered", waiting.size() + replies.size());
    }
}

} // namespace snug
