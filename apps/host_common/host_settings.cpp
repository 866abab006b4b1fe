#include "apps/host_common/host_settings.hpp"

#include "game/common/analytics_settings.hpp"

#include <charconv>
#include <cstdlib>
#include <system_error>

namespace snug {
namespace {

std::optional<int> side(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || ptr != end || value < kMinWindowSide || value > kMaxWindowSide) {
        return std::nullopt;
    }
    return value;
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

} // namespace

std::optional<PixelSize> parsePixelSize(std::string_view text) {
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
    namespace fs = std::filesystem;
    const fs::path installed = (programFolder / ".." / "share" / "snugtail").lexically_normal();
    const fs::path buildTree = (programFolder / ".." / ".." / "assets").lexically_normal();
    std::error_code error;
    if (fs::is_directory(installed, error)) {
        return installed;
    }
    if (fs::is_directory(buildTree, error)) {
        return buildTree;
    }
    return installed;
}

std::string defaultAssetDir() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return "assets"; // no way to know where the program lies: a folder beside the current one
    }
    return assetDirBeside(self.parent_path()).string();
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
