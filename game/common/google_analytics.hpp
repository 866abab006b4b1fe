#pragma once

#include "engine/layer.hpp"

#include <memory>
#include <string>

namespace snug {
struct HttpResponse;
}

// Sends one screen hit and logs the reply. A scene adds it to its layer; the pending request holds it
// alive, so a reply that comes after the scene was replaced is still handled.
class GoogleAnalytics : public snug::Layer {
public:
    GoogleAnalytics();
    // A sender owned by the caller; it must stay shared-owned for call_google_analytics to send.
    static std::shared_ptr<GoogleAnalytics> create() { return std::make_shared<GoogleAnalytics>(); }
    // A scene holding one sender; no screen uses it.
    static std::shared_ptr<snug::Scene> scene();

    // Has nothing to build: the sender shows nothing.
    void createActor() {}
    // Sends the hit for `screenName` (null counts as empty) unless no endpoint is set; never waits.
    void call_google_analytics(const char* screenName);
    // The reply, on the game thread; `response` may be null. Only logs; outside text (the body, the
    // error) is bounded and escaped.
    void onHttpRequestCompleted(snug::Node* sender, snug::HttpResponse* response);

    // The hit URL for a screen, as call_google_analytics sends it.
    [[nodiscard]] static std::string hitUrl(const std::string& screenName);
};
