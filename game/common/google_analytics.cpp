#include "game/common/google_analytics.hpp"

#include "engine/director.hpp"
#include "engine/log.hpp"
#include "engine/outside_text.hpp"
#include "engine/services/http_client.hpp"
#include "game/common/analytics_settings.hpp"

#include <cstdio>
#include <string_view>
#include <utility>

namespace {
// The running game's settings (the runtime's), game thread only like everything that reads them.
AnalyticsSettings* g_installedSettings = nullptr;
} // namespace

AnalyticsSettings* installAnalyticsSettings(AnalyticsSettings* settings) {
    return std::exchange(g_installedSettings, settings);
}

AnalyticsSettings& analyticsSettings() {
    if (g_installedSettings) {
        return *g_installedSettings;
    }
    // Scenes played without a runtime (scene tests, benchmarks) share these; off by default.
    static AnalyticsSettings unowned;
    return unowned;
}

GoogleAnalytics::GoogleAnalytics() {
    createActor();
}

std::shared_ptr<snug::Scene> GoogleAnalytics::scene() {
    auto scene = snug::Scene::create();
    scene->addChild(create());
    return scene;
}

std::string GoogleAnalytics::hitUrl(const std::string& screenName) {
    const AnalyticsSettings& s = analyticsSettings();
    std::string base = s.endpoint;
    if (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    const snug::Size win = snug::Director::instance().winSize();
    const std::string resolution =
        std::to_string(static_cast<int>(win.width)) + "x" + std::to_string(static_cast<int>(win.height));
    return base + "/collect?v=1&ul=en-us&t=appview&sr=" + resolution + "&an=" + s.appName +
           "&a=448166238&tid=" + s.trackingId + "&aid=" + s.applicationId + "&cid=" + s.appName +
           s.trackingId + "&_u=.sB&av=" + s.appVersion + "&_v=ma1b3&cd=" + screenName + "&qt=2500&z=185";
}

void GoogleAnalytics::call_google_analytics(const char* screenName) {
    const std::string name = screenName ? screenName : "";
    if (analyticsSettings().endpoint.empty()) {
        snug::log("analytics: no endpoint set, screen hit \"%s\" not sent", name.c_str());
        return;
    }
    // The request keeps the sender alive until the reply has been handled; a sender nobody shares
    // (one on the stack) cannot be kept, so it sends nothing rather than reply into freed memory.
    std::shared_ptr<snug::Node> self = weak_from_this().lock();
    if (!self) {
        snug::log("analytics: sender not shared, screen hit \"%s\" not sent", name.c_str());
        return;
    }
    auto request = std::make_shared<snug::HttpRequest>();
    request->type = snug::HttpRequest::Type::Get;
    request->url = hitUrl(name);
    request->tag = "POST test1";
    request->target = std::move(self);
    request->callback = [](snug::Node* target, snug::HttpResponse* response) {
        if (auto* sender = dynamic_cast<GoogleAnalytics*>(target)) {
            sender->onHttpRequestCompleted(target, response);
        }
    };
    snug::Director::instance().http().send(std::move(request));
}

void GoogleAnalytics::onHttpRequestCompleted(snug::Node*, snug::HttpResponse* response) {
    if (!response) {
        return;
    }
    static const std::string kNoTag;
    const std::string& tag = response->request ? response->request->tag : kNoTag;
    if (!tag.empty()) {
        snug::log("%s completed", tag.c_str());
    }
    char status[64];
    // Bounded: a long tag is cut at the end of the buffer, never written past it.
    std::snprintf(status, sizeof status, "HTTP Status Code: %ld, tag = %s", response->responseCode,
                  tag.c_str());
    snug::log("response code: %ld", response->responseCode);
    snug::log("response code: %s", status);
    if (response->responseCode == 200) {
        snug::log("Success. Thank You");
    }
    if (!response->succeeded) {
        snug::log("response failed");
        snug::log("error buffer: %s", snug::outsideText(response->errorBuffer).c_str());
        return;
    }
    // The body is whatever the endpoint chose to send: shown bounded and escaped, so a reply can
    // neither flood the log nor steer the terminal that shows it.
    const std::string_view body(response->data.data(), response->data.size());
    snug::log("Http Test, dump data: %s", snug::outsideText(body).c_str());
}
