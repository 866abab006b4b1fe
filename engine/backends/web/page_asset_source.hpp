#pragma once

#include "engine/services/asset_source.hpp"

namespace snug {

// The asset files the page fetched from its own origin before the game started (see apps/web/page),
// held by the page's script as one bundle; read() copies one file out of it. A name the bundle does not
// hold is missing, exactly like a missing file in a folder.
class PageAssetSource final : public AssetSource {
public:
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> read(const std::string& name,
                                                                std::size_t maxBytes) const override;
};

} // namespace snug
