#pragma once

#include <string>

namespace snug {

// Sets the folder that asset names are resolved against. The host sets it once at start-up.
void setAssetRoot(std::string folder);
[[nodiscard]] const std::string& assetRoot();
// The full path of an asset file name such as "bg_ipad.png".
[[nodiscard]] std::string assetPath(const std::string& name);

} // namespace snug
