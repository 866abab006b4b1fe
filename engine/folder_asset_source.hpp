#pragma once

#include "engine/services/asset_source.hpp"

namespace snug {

// Asset files in a folder, named relative to it through assetPath(): the desktop, the headless runner
// and the tests. Only regular files are read, so a FIFO or a device standing in for an asset can never
// block or flood the reader.
class FolderAssetSource final : public AssetSource {
public:
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> read(const std::string& name,
                                                                std::size_t maxBytes) const override;
};

// The process's asset source: the folder source until a host installs its own. The host keeps the
// source it installs alive for as long as anything may read assets; nullptr goes back to the folder.
void setAssetSource(const AssetSource* source);
[[nodiscard]] const AssetSource& assetSource();

} // namespace snug
