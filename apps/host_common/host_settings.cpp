#include "apps/host_common/host_settings.hpp"

#include <charconv>
#include <cstdlib>

#ifndef SNUG_DEFAULT_ASSET_DIR
#define SNUG_DEFAULT_ASSET_DIR "assets"
#endif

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

const char* builtInAssetDir() {
    return SNUG_DEFAULT_ASSET_DIR;
}

std::string resolveAssetDir(const std::optional<std::string>& fromCommandLine) {
    if (fromCommandLine) {
        return *fromCommandLine;
    }
    if (std::string fromEnvironment = environment("SNUGTAIL_ASSETS"); !fromEnvironment.empty()) {
        return fromEnvironment;
    }
    return builtInAssetDir();
}

std::string analyticsEndpointFromEnvironment() {
    return environment("SNUGTAIL_ANALYTICS_ENDPOINT");
}

} // namespace snug
