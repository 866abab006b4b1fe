#include "engine/backends/curl/curl_http_client.hpp"

#include <utility>

namespace snug {

CurlHttpClient::CurlHttpClient(CurlHttpSettings settings)
    : HttpClient(curlHttpRules(settings)),
      m_worker(CurlHttpWorker::create(
          settings, [this](RequestId id, HttpReply answer) { reply(id, std::move(answer)); })) {}

CurlHttpClient::~CurlHttpClient() {
    // The worker's thread ends first; from here on this thread owns the requests (and their targets).
    m_worker.reset();
    shutdownRequests();
}

std::string CurlHttpClient::deviceStart(RequestId id, const HttpRequest& request) {
    // The URL is copied here so the worker never reads the request object itself.
    m_worker->start(id, request.url);
    return {};
}

bool CurlHttpClient::deviceDrop(RequestId id) {
    return m_worker->drop(id);
}

} // namespace snug
