#include "engine/backends/curl/curl_transfer.hpp"

#include <utility>

namespace snug {

CurlTransfer::CurlTransfer(RequestId id, std::string url, const CurlHttpSettings& settings)
    : m_id(id), m_url(std::move(url)), m_maxBody(settings.maxBodyBytes) {
    m_easy = curl_easy_init();
    if (m_easy == nullptr) {
        m_setupError = "cannot create a curl handle";
        return;
    }
    if (!configure(settings)) {
        curl_easy_cleanup(m_easy);
        m_easy = nullptr;
    }
}

CurlTransfer::~CurlTransfer() {
    if (m_easy != nullptr) {
        // The handle must already be out of the multi handle here; the client removes it before it
        // erases the transfer.
        curl_easy_cleanup(m_easy);
    }
}

bool CurlTransfer::configure(const CurlHttpSettings& settings) {
    // Signals are process-wide and the game thread owns them; without this a timeout could longjmp.
    curl_easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_easy, CURLOPT_PRIVATE, this);
    // Curl keeps the raw pointers to m_error and to this object, so the transfer must stay at one
    // address while the handle lives.
    curl_easy_setopt(m_easy, CURLOPT_ERRORBUFFER, m_error);
    curl_easy_setopt(m_easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(m_easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connectTimeout.count()));
    curl_easy_setopt(m_easy, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.totalTimeout.count()));
    curl_easy_setopt(m_easy, CURLOPT_HTTP09_ALLOWED, 0L);
    curl_easy_setopt(m_easy, CURLOPT_USERAGENT, "Snugtail");
    // Rejects an announced oversized body before any of it arrives; onBody catches the unannounced.
    curl_easy_setopt(m_easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_maxBody));
    curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, &CurlTransfer::onBody);
    curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, this);

    // A URL from a settings file must not reach file://, ftp:// and the like. A libcurl older than the
    // headers may lack the string form, so fall back to the bitmask.
    bool restricted = curl_easy_setopt(m_easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
    if (!restricted) {
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif
        restricted = curl_easy_setopt(m_easy, CURLOPT_PROTOCOLS,
                                      static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS)) == CURLE_OK;
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
    }
    if (!restricted) {
        m_setupError = "cannot restrict curl to http and https";
        return false;
    }
    if (curl_easy_setopt(m_easy, CURLOPT_URL, m_url.c_str()) != CURLE_OK) {
        m_setupError = "cannot set the URL";
        return false;
    }
    return true;
}

std::size_t CurlTransfer::onBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto* transfer = static_cast<CurlTransfer*>(self);
    const std::size_t bytes = size * count;
    // The body never grows past m_maxBody, so the subtraction can't wrap. With a limit of 1000 and
    // 900 bytes held, a chunk of 100 fits and one of 101 is refused whole.
    if (bytes > transfer->m_maxBody - transfer->m_body.size()) {
        transfer->m_overLimit = true;
        return 0; // Anything short of `bytes` makes curl abort the transfer.
    }
    transfer->m_body.insert(transfer->m_body.end(), data, data + bytes);
    return bytes;
}

HttpReply CurlTransfer::finish(CURLcode result) {
    HttpReply reply;
    curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &reply.status);
    if (m_overLimit || result == CURLE_FILESIZE_EXCEEDED) {
        reply.bodyTooLarge = true;
    } else if (result != CURLE_OK) {
        reply.broken = true;
        reply.error = m_error[0] != '\0' ? m_error : curl_easy_strerror(result);
    } else {
        reply.body = std::move(m_body);
    }
    m_body = {};
    return reply;
}

HttpReply CurlTransfer::fail(const std::string& error) {
    HttpReply reply;
    reply.error = error;
    return reply;
}

} // namespace snug
