/*
 * Joins asset names to one process-wide root folder, so "a.png" becomes "assets/a.png" by default,
 * while absolute names pass unchanged.
 */
#include "engine/asset_path.hpp"

namespace snug {
namespace {
std::string g_root = "assets";
}

void setAssetRoot(std::string folder) {
    g_root = std::move(folder);
}

const std::string& assetRoot() {
    return g_root;
}

std::string assetPath(const std::string& name) {
    if (name.empty() || name.front() == '/') {
        return name;
    }
    return g_root.empty() ? name : g_root + "/" + name;
}

} // namespace snug
