#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace snug {

// Where the pictures and sounds come from: a folder on the desktop, the package on a device, the page's
// origin in a browser. Everything that reads an asset file (pictures, sounds) goes through the process's
// asset source, so the checks on outside bytes live in one place.
class AssetSource {
public:
    virtual ~AssetSource() = default;

    // The bytes of the asset file `name` ("bg_ipad.png"), or nothing when it is missing, unreadable,
    // not a regular file, or larger than `maxBytes`. Callable from any thread.
    [[nodiscard]] virtual std::optional<std::vector<std::uint8_t>> read(const std::string& name,
                                                                        std::size_t maxBytes) const = 0;
};

} // namespace snug
