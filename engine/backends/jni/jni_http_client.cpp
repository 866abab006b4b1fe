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

static HttpRules rulesOf(const JniHttpSettings& settings) {
    HttpRules rules;
    rules.maxBodyBytes = settings.maxBodyBytes;
    rules.totalTimeout = settings.totalTimeout;
    return rules;
}

JniHttpClient::JniHttpClient(const JniHostBridge& bridge, const JniHostClass& http, JniHttpSettings settings)
    : HttpClient(rulesOf(settings)),
      m_hostGet([&bridge, &http, settings](std::uint64_t id, const std::string& url) {
          return askJavaHost(bridge, http, settings, id, url);
      }),
      m_settings(settings) {}

JniHttpClient::JniHttpClient(HostGet hostGet, JniHttpSettings settings)
    : HttpClient(rulesOf(settings)), m_hostGet(std::move(hostGet)), m_settings(settings) {}

JniHttpClient::~JniHttpClient() {
    shutdownRequests();
}

std::string JniHttpClient::deviceStart(RequestId id, const HttpRequest& request) {
    if (request.url.size() > m_settings.maxUrlBytes || !isHttpUrl(request.url)) {
        return "only http and https URLs of up to " + std::to_string(m_settings.maxUrlBytes) +
               " bytes are fetched";
    }
    // The host may answer at once, on this very thread.
    if (m_hostGet && m_hostGet(requestIdValue(id), request.url)) {
        return {};
    }
    return "the host could not send the request";
}

} // namespace snug
