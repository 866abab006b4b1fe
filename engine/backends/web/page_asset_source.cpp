#include "engine/backends/web/page_asset_source.hpp"

extern "C" {
// page_assets.js: the size of the bundled file, or -1 when the bundle has no such file.
int snug_page_asset_size(const char* name);
// Copies the whole file into `out`, which holds at least its size.
void snug_page_asset_copy(const char* name, std::uint8_t* out);
}

namespace snug {

std::optional<std::vector<std::uint8_t>> PageAssetSource::read(const std::string& name,
                                                               std::size_t maxBytes) const {
    const int size = snug_page_asset_size(name.c_str());
    if (size < 0 || static_cast<std::size_t>(size) > maxBytes) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (size > 0) {
        snug_page_asset_copy(name.c_str(), bytes.data());
    }
    return bytes;
}

} // namespace snug
