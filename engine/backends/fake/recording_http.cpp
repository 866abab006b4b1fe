/*
 * A request moves through three stages: send queues it, answerAll turns it into a reply, and
 * dispatchReplies runs its callback. Null requests are dropped at send, so later stages can
 * dereference without checking.
 */
#include "engine/backends/fake/recording_http.hpp"

namespace snug {

void RecordingHttp::send(std::shared_ptr<HttpRequest> request) {
    if (!request) {
        return;
    }
    m_sent.push_back({request->url, request->tag});
    m_pending.push_back(std::move(request));
}

void RecordingHttp::answerAll(long code, const std::string& body, const std::string& error) {
    for (auto& request : m_pending) {
        auto response = std::make_shared<HttpResponse>();
        response->request = std::move(request);
        response->responseCode = code;
        // 204 succeeds; 304, 404 and 0 do not.
        response->succeeded = code >= 200 && code < 300;
        response->data.assign(body.begin(), body.end());
        response->errorBuffer = error;
        m_replies.push_back(std::move(response));
    }
    m_pending.clear();
}

void RecordingHttp::dispatchReplies() {
    // Taken out first, so a callback that queues more replies cannot disturb this loop; those wait
    // for the next dispatch.
    auto replies = std::move(m_replies);
    m_replies.clear();
    for (auto& response : replies) {
        HttpRequest& request = *response->request;
        if (request.callback) {
            request.callback(request.target.get(), response.get());
        }
    }
}

} // namespace snug
