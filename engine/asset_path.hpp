#pragma once

#include <string>

namespace snug {

// The folder of the process's fallback asset source (see assetSource()): what code without a director
// of its own source reads, such as a backend's tests. A runtime never uses it: its folder source holds
// its own root.
void setAssetRoot(std::string folder);
[[nodiscard]] const std::string& assetRoot();
// The full path of an asset file name such as "bg_ipad.png" in the fallback folder.
[[nodiscard]] std::string assetPath(const std::string& name);

} // namespace snug
