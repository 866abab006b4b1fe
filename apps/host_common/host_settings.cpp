/*
 * Turns what a host is given (command-line texts, environment variables, the program's own place
 * on disk) into checked values and folders. Folder lookups start from the running program's real
 * path and try the install layout before the build tree. File system errors are taken through
 * error codes, so a failed lookup ends in a fallback or an empty result. No state is kept between
 * calls.
 */
#include "apps/host_common/host_settings.hpp"

#include "game/common/analytics_settings.hpp"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <system_error>

namespace snug {
namespace {

// The whole text must be the number: "800px" fails because ptr stops before the end, "99999999999"
// because ec reports overflow. from_chars also refuses a leading space or '+'.
std::optional<int> side(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || ptr != end || value < kMinWindowSide || value > kMaxWindowSide) {
        return std::nullopt;
    }
    return value;
}

// Unset and set-but-empty both come back as "", so callers need one test for either.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// `installed` when it is a folder, else `buildTree` when that is, else `installed`.
std::filesystem::path firstFolder(const std::filesystem::path& installed,
                                  const std::filesystem::path& buildTree) {
    std::error_code error;
    if (std::filesystem::is_directory(installed, error)) {
        return installed;
    }
    if (std::filesystem::is_directory(buildTree, error)) {
        return buildTree;
    }
    return installed;
}

// Plain ASCII ranges keep the locale out of it. With '/' and '.' refused, a passing name joined to
// the tour folder stays a single file name in it.
bool isTourName(const std::string& text) {
    return !text.empty() && text.size() <= 64 && text[0] != '-' &&
           std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '_' || c == '-';
           });
}

} // namespace

#ifndef SNUG_DATA_FROM_PROGRAM
#define SNUG_DATA_FROM_PROGRAM "../share/snugtail"
#endif
const char* const kDataFromProgram = SNUG_DATA_FROM_PROGRAM;

std::optional<PixelSize> parsePixelSize(std::string_view text) {
    // Splits at the first 'x', so "800x600x2" leaves "600x2" for the height, which side() refuses.
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<int> width = side(text.substr(0, x));
    const std::optional<int> height = side(text.substr(x + 1));
    if (!width || !height) {
        return std::nullopt;
    }
    return PixelSize{*width, *height};
}

std::filesystem::path assetDirBeside(const std::filesystem::path& programFolder) {
    // The ".." parts are folded as text: /opt/bin with ../share/snugtail gives
    // /opt/share/snugtail.
    return firstFolder((programFolder / kDataFromProgram).lexically_normal(),
                       (programFolder / ".." / ".." / "assets").lexically_normal());
}

std::filesystem::path tourDirBeside(const std::filesystem::path& programFolder) {
    return firstFolder((programFolder / kDataFromProgram / "tours").lexically_normal(),
                       (programFolder / ".." / ".." / "tours").lexically_normal());
}

std::filesystem::path programFolder() {
    std::error_code error;
    // Linux's link to the running executable, so neither argv[0] nor the current folder matters.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path();
}

std::filesystem::path tourPath(const std::string& nameOrPath, const std::filesystem::path& tourDir) {
    if (!isTourName(nameOrPath)) {
        return nameOrPath;
    }
    return tourDir / (nameOrPath + ".tour");
}

std::vector<std::string> tourNames(const std::filesystem::path& tourDir) {
    std::vector<std::string> names;
    std::error_code error;
    // A folder that cannot be opened gives no names; an error midway ends the loop with those
    // found so far.
    for (std::filesystem::directory_iterator it(tourDir, error), end; !error && it != end;
         it.increment(error)) {
        const std::filesystem::path& path = it->path();
        // The same rule as tourPath(), so each listed name can be passed back to it.
        if (path.extension() == ".tour" && isTourName(path.stem().string())) {
            names.push_back(path.stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string defaultAssetDir() {
    const std::filesystem::path folder = programFolder();
    if (folder.empty()) {
        return "assets"; // no way to know where the program lies: a folder beside the current one
    }
    return assetDirBeside(folder).string();
}

std::string gameVersion() {
    return AnalyticsSettings{}.appVersion;
}

std::string resolveAssetDir(const std::optional<std::string>& fromCommandLine) {
    if (fromCommandLine) {
        return *fromCommandLine;
    }
    if (std::string fromEnvironment = environment("SNUGTAIL_ASSETS"); !fromEnvironment.empty()) {
        return fromEnvironment;
    }
    return defaultAssetDir();
}

std::string analyticsEndpointFromEnvironment() {
    return environment("SNUGTAIL_ANALYTICS_ENDPOINT");
}

} // namespace snug
