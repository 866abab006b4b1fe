#pragma once

#include <string>

// The Measurement Protocol's collection host: the Android build's endpoint unless the host sets another.
inline constexpr const char* kMeasurementProtocolEndpoint = "http://www.google-analytics.com";

// Where and as what the game reports its screens. Analytics is off while the endpoint is empty, which is
// the default everywhere but on Android: nothing leaves the machine unless someone sets an endpoint.
struct AnalyticsSettings {
#if defined(__ANDROID__)
    std::string endpoint = kMeasurementProtocolEndpoint;
#else
    std::string endpoint; // collection base, e.g. "http://host"; a trailing slash is dropped
#endif
    std::string appName = "Snugtail";         // inserted as it is: already URL-encoded
    std::string trackingId = "UA-00000000-1"; // the analytics property
    std::string applicationId = "com.plomex.snugtail";
    std::string appVersion = "30.4";
};

// The settings in force, process-wide, game thread only. A host changes them at start-up, before the
// first scene; every hit reads them when it is sent.
AnalyticsSettings& analyticsSettings();
