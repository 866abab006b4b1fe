#pragma once

#include <filesystem>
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
// environment variable SNUGTAIL_ASSETS when set and not empty, else defaultAssetDir().
[[nodiscard]] std::string resolveAssetDir(const std::optional<std::string>& fromCommandLine);

// The asset folder that belongs to this program, found from where the program itself lies, so an
// installed copy and a build tree both find theirs and no build path is written into the program.
[[nodiscard]] std::string defaultAssetDir();

// The same, for a program in `programFolder`: <prefix>/share/snugtail beside <prefix>/bin when it
// exists (an install), else the build tree's assets/ two levels up (build/<preset>/apps/<host>/) when
// that exists, else the install's place, so a message names where the pictures were looked for.
[[nodiscard]] std::filesystem::path assetDirBeside(const std::filesystem::path& programFolder);

// The game's version, as it reports itself everywhere (the analytics hits carry it too).
[[nodiscard]] std::string gameVersion();

// The analytics endpoint from the environment variable SNUGTAIL_ANALYTICS_ENDPOINT; empty (analytics
// off) when it is not set.
[[nodiscard]] std::string analyticsEndpointFromEnvironment();

} // namespace snug
