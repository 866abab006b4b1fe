/*
 * Keeps the id of each started request in a pending list until the test answers it, the base drops
 * it, or all are dropped at once.
 */
#include "engine/backends/fake/recording_http.hpp"

#include <algorithm>

namespace snug {

std::string RecordingHttp::deviceStart(RequestId id, const HttpRequest& request) {
    m_sent.push_back({request.url, request.tag});
    m_pending.push_back(id);
    return {};
}

bool RecordingHttp::deviceDrop(RequestId id) {
    std::erase(m_pending, id);
    return true;
}

void RecordingHttp::answerAll(long code, const std::string& body, const std::string& error) {
    // Taken out first, so an id started during the loop would wait for the next answer.
    const auto pending = std::move(m_pending);
    m_pending.clear();
    for (const RequestId id : pending) {
        reply(id, HttpReply{code, std::vector<char>(body.begin(), body.end()), false, error});
    }
}

void RecordingHttp::dropAll() {
    m_pending.clear();
    forgetWaiting();
}

} // namespace snug
