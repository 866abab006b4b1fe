#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace snug {

// A window size in pixels.
struct PixelSize {
    int width = 0;
    int height = 0;
};

// Window sizes a host accepts from its command line: large enough to see, small enough to allocate.
inline constexpr int kMinWindowSide = 16;
inline constexpr int kMaxWindowSide = 8192;

// "WIDTHxHEIGHT" ("1024x768"), each side within the limits above; nothing for any other text.
[[nodiscard]] std::optional<PixelSize> parsePixelSize(std::string_view text);

// The folder the game's pictures and sounds come from: the command line's choice when given, else the
// environment variable SNUGTAIL_ASSETS when set and not empty, else the build's own asset folder.
[[nodiscard]] std::string resolveAssetDir(const std::optional<std::string>& fromCommandLine);

// The build's own asset folder, fixed at compile time.
[[nodiscard]] const char* builtInAssetDir();

// The analytics endpoint from the environment variable SNUGTAIL_ANALYTICS_ENDPOINT; empty (analytics
// off) when it is not set.
[[nodiscard]] std::string analyticsEndpointFromEnvironment();

} // namespace snug
