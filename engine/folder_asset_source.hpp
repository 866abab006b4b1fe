#pragma once

#include "engine/services/asset_source.hpp"

#include <string>

namespace snug {

// Asset files in a folder, named relative to it: the desktop, the headless runner and the tests. Only
// regular files are read, so a FIFO or a device standing in for an asset can never block or flood the
// reader.
class FolderAssetSource final : public AssetSource {
public:
    // Files under `root` (an empty root takes names as they are).
    explicit FolderAssetSource(std::string root);
    // Files under the process's fallback folder (setAssetRoot), whatever it is at each read: for code
    // that runs with no director, and directors whose host named no source.
    FolderAssetSource();

    // The folder names are resolved against.
    [[nodiscard]] const std::string& root() const;
    // The full path of an asset file name such as "bg_ipad.png"; an absolute name stays as it is.
    [[nodiscard]] std::string assetPath(const std::string& name) const;

    [[nodiscard]] std::optional<std::vector<std::uint8_t>> read(const std::string& name,
                                                                std::size_t maxBytes) const override;

private:
    std::string m_root;
    bool m_followsFallback = false;
};

// The asset source in force: the running director's, when its host named one (a runtime always does);
// else the process's fallback, which is the folder source on setAssetRoot's folder until code without a
// director installs its own here. The installer keeps it alive while installed; nullptr goes back to
// the folder.
void setAssetSource(const AssetSource* source);
[[nodiscard]] const AssetSource& assetSource();

} // namespace snug
