#pragma once

#include "engine/backends/curl/curl_http_worker.hpp"

#include <cstddef>
#include <curl/curl.h>
#include <memory>
#include <string>
#include <vector>

namespace snug {

// One GET on its own easy handle. The worker thread creates, runs and finishes it; the request itself
// stays with the client.
class CurlTransfer {
public:
    CurlTransfer(RequestId id, std::string url, const CurlHttpSettings& settings);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    // The configured handle, or nullptr when it could not be set up (setupError() says why).
    [[nodiscard]] CURL* handle() const { return m_easy; }
    [[nodiscard]] const std::string& setupError() const { return m_setupError; }
    [[nodiscard]] RequestId id() const { return m_id; }
    // Turns curl's result into the reply.
    [[nodiscard]] HttpReply finish(CURLcode result);
    // A reply for a transfer that never ran.
    [[nodiscard]] static HttpReply fail(const std::string& error);

private:
    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self);
    bool configure(const CurlHttpSettings& settings);

    RequestId m_id;
    std::string m_url;
    CURL* m_easy = nullptr;
    std::vector<char> m_body;
    std::size_t m_maxBody = 0;
    bool m_overLimit = false;
    std::string m_setupError;
    char m_error[CURL_ERROR_SIZE] = {};
};

} // namespace snug
