#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The same, for a program in `programFolder`: the install's data folder (share/snugtail beside bin/,
// or share/games/snugtail beside games/ in the games layout: kDataFromProgram) when it exists, else
// the build tree's assets/ two levels up (build/<preset>/apps/<host>/) when that exists, else the
// install's place, so a message names where the pictures were looked for.
[[nodiscard]] std::filesystem::path assetDirBeside(const std::filesystem::path& programFolder);

// Where the install's data folder lies relative to its programs' folder ("../share/snugtail"), as
// the build's install layout says: relative, so a moved install still finds it.
extern const char* const kDataFromProgram;

// The folder of the shipped tours for a program in `programFolder`: tours/ in the install's data
// folder when it exists, else the build tree's tours/ two levels up, else the install's place.
[[nodiscard]] std::filesystem::path tourDirBeside(const std::filesystem::path& programFolder);

// The folder this program lies in ("" when it cannot be known).
[[nodiscard]] std::filesystem::path programFolder();

// A tour named on the command line: a bare name (letters, digits, '_', '-': "front") is the shipped
// tour <tourDir>/<name>.tour; anything else (a '/', a '.') is a path, taken as it is.
[[nodiscard]] std::filesystem::path tourPath(const std::string& nameOrPath,
                                             const std::filesystem::path& tourDir);

// The names of the shipped tours in `tourDir`, sorted ("bath", "front", ...).
[[nodiscard]] std::vector<std::string> tourNames(const std::filesystem::path& tourDir);

// The game's version, as it reports itself everywhere (the analytics hits carry it too).
[[nodiscard]] std::string gameVersion();

// The analytics endpoint from the environment variable SNUGTAIL_ANALYTICS_ENDPOINT; empty (analytics
// off) when it is not set.
[[nodiscard]] std::string analyticsEndpointFromEnvironment();

} // namespace snug
