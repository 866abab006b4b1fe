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
    shutdownRequests();
}

std::string FetchHttpClient::deviceStart(RequestId id, const HttpRequest& request) {
    snug_http_get(m_token, static_cast<std::uint32_t>(requestIdValue(id)), request.url.c_str());
    return {};
}

void FetchHttpClient::arrived(std::uint32_t id, long status, const char* data, std::size_t size,
                              const char* error) {
    HttpReply answer;
    answer.status = status;
    if (data && size > 0) {
        answer.body.assign(data, data + size);
    }
    answer.error = error ? error : "";
    reply(RequestId{id}, std::move(answer));
}

} // namespace snug

extern "C" EMSCRIPTEN_KEEPALIVE void snug_http_arrived(std::uint32_t client, std::uint32_t id, int status,
                                                       const char* data, int size, const char* error) {
    const auto it = snug::liveClients().find(client);
    if (it != snug::liveClients().end()) {
        it->second->arrived(id, status, data, size > 0 ? static_cast<std::size_t>(size) : 0, error);
    }
}
