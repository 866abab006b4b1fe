#pragma once

// Screen hits as the analytics server receives them: requests whose URL names the screen in its `cd`
// parameter.

#include "engine/backends/fake/recording_http.hpp"

#include <algorithm>
#include <cstddef>
#include <string>

// The requests sent so far that report `screen` as the screen shown.
[[nodiscard]] inline std::size_t screenHits(const snug::RecordingHttp& http, const std::string& screen) {
    const std::string parameter = "&cd=" + screen + "&";
    const auto& sent = http.sent();
    return static_cast<std::size_t>(std::count_if(sent.begin(), sent.end(), [&](const auto& request) {
        return request.url.find(parameter) != std::string::npos;
    }));
}
