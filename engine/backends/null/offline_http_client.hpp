#pragma once

#include "engine/services/http_client.hpp"

namespace snug {

// An HTTP client for a host with no network of its own (the headless runner): every request fails on
// the next dispatch with "offline", through the same rules and callbacks as a real client's failure.
class OfflineHttpClient final : public HttpClient {
public:
    OfflineHttpClient() = default;

protected:
    std::string deviceStart(RequestId id, const HttpRequest& request) override;
};

} // namespace snug
