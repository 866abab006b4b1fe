#include "engine/backends/web/fetch_http_client.hpp"

#include <emscripten/emscripten.h>
#include <map>
#include <string>

extern "C" {
// fetch_http.js: starts a GET of `url`; the reply comes back through snug_http_arrived.
void snug_http_get(std::uint32_t client, std::uint32_t id, const char* url);
}

namespace snug {
namespace {

// Live clients by token, so a reply for a client that is gone finds nothing instead of freed memory.
std::map<std::uint32_t, FetchHttpClient*>& liveClients() {
    static std::map<std::uint32_t, FetchHttpClient*> clients;
    return clients;
}
std::uint32_t g_nextToken = 1;

} // namespace

FetchHttpClient::FetchHttpClient() : m_token(g_nextToken++) {
    liveClients()[m_token] = this;
}

FetchHttpClient::~FetchHttpClient() {
    liveClients().erase(m_token);
}

void FetchHttpClient::send(std::shared_ptr<HttpRequest> request) {
    if (!request) {
        return;
    }
    const std::uint32_t id = m_nextId++;
    const std::string url = request->url;
    m_waiting[id] = std::move(request);
    snug_http_get(m_token, id, url.c_str());
}

void FetchHttpClient::arrived(std::uint32_t id, long status, const char* data, std::size_t size,
                              const char* error) {
    const auto it = m_waiting.find(id);
    if (it == m_waiting.end()) {
        return;
    }
    auto response = std::make_unique<HttpResponse>();
    response->request = std::move(it->second);
    m_waiting.erase(it);
    response->responseCode = status;
    response->succeeded = status >= 200 && status < 300;
    if (data && size > 0) {
        response->data.assign(data, data + size);
    }
    response->errorBuffer = error ? error : "";
    m_arrived.push_back(std::move(response));
}

void FetchHttpClient::dispatchReplies() {
    // Callbacks may send new requests; only the replies here now are delivered in this frame.
    std::deque<std::unique_ptr<HttpResponse>> ready;
    ready.swap(m_arrived);
    for (auto& response : ready) {
        const std::shared_ptr<HttpRequest> request = response->request;
        if (request && request->callback) {
            request->callback(request->target.get(), response.get());
        }
    }
}

} // namespace snug

extern "C" EMSCRIPTEN_KEEPALIVE void snug_http_arrived(std::uint32_t client, std::uint32_t id, int status,
                                                       const char* data, int size, const char* error) {
    const auto it = snug::liveClients().find(client);
    if (it != snug::liveClients().end()) {
        it->second->arrived(id, status, data, size > 0 ? static_cast<std::size_t>(size) : 0, error);
    }
}
