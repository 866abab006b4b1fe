#pragma once

#include <string>

// Where and as what the game reports its screens. Analytics is off while the endpoint is empty, which is
// the default everywhere but on Android: nothing leaves the machine unless someone sets an endpoint.
struct AnalyticsSettings {
    std::string endpoint;                      // collection base, e.g. "http://host" (no trailing slash)
    std::string appName = "Snugtail";          // inserted as it is: already URL-encoded
    std::string trackingId = "UA-00000000-1";  // the analytics property
    std::string applicationId = "com.plomex.snugtail";
    std::string appVersion = "30.4";
};

// The Measurement Protocol's collection host: the Android host's default.
inline constexpr const char* kMeasurementProtocolEndpoint = "http://www.google-analytics.com";

// The settings in force. The host sets them at start-up, before the first scene.
AnalyticsSettings& analyticsSettings();
