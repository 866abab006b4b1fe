#pragma once

#include <string>

// Where and as what the game reports its screens. Analytics is off while the endpoint is empty, which is
// the default on every host: nothing leaves the machine unless the host names an endpoint.
struct AnalyticsSettings {
    std::string endpoint;             // collection base, e.g. "http://host"; a trailing slash is dropped
    std::string appName = "Snugtail"; // inserted as it is: already URL-encoded
    std::string trackingId = "UA-00000000-1"; // the analytics property
    std::string applicationId = "com.plomex.snugtail";
    std::string appVersion = "30.4";
};

// The settings in force, game thread only: the running game's (its runtime installs them from the
// host's configuration), else a set shared by scenes played without one. Every hit reads them when it
// is sent.
AnalyticsSettings& analyticsSettings();

// Installs the running game's settings for its owner's life (nullptr uninstalls); returns the
// settings it replaced.
AnalyticsSettings* installAnalyticsSettings(AnalyticsSettings* settings);
