/*
 * Answers each request's start with the error text "offline".
 */
#include "engine/backends/null/offline_http_client.hpp"

namespace snug {

std::string OfflineHttpClient::deviceStart(RequestId, const HttpRequest&) {
    return "offline";
}

} // namespace snug
