#pragma once

#include <memory>
#include <string>

#include "engine/layer.hpp"

namespace snug {
struct HttpResponse;
}

// Sends one screen hit and logs the reply. A scene adds it to its layer; the pending request holds it
// alive, so a reply that comes after the scene was replaced is still handled.
class GoogleAnalytics : public snug::Layer {
public:
    GoogleAnalytics();
    static std::shared_ptr<GoogleAnalytics> create() { return std::make_shared<GoogleAnalytics>(); }
    // A scene holding one sender; no screen uses it.
    static std::shared_ptr<snug::Scene> scene();

    void createActor() {}
    void call_google_analytics(const char* screenName);
    void onHttpRequestCompleted(snug::Node* sender, snug::HttpResponse* response);

    // The hit URL for a screen, as call_google_analytics sends it.
    [[nodiscard]] static std::string hitUrl(const std::string& screenName);
};
