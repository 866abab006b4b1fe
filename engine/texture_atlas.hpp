#pragma once

#include "engine/geometry.hpp"

#include <string>
#include <string_view>
#include <unordered_map>

namespace snug {

// Where each packed picture sits: the atlas index the asset generator writes next to the pages.
//
//     page <file> <width> <height>
//     <x> <y> <width> <height> <picture>     (pixels of the page above, rows top first; the name is
//                                             the rest of the line, spaces and all)
//
// Any bytes parse: a line that does not read, or a region that leaves its page, is skipped, so a
// broken index only costs the pictures it names their packing (they load as single files).
class AtlasIndex {
public:
    struct Entry {
        std::string page;
        Rect region;
    };

    // The file name the generator gives the index.
    static constexpr const char* kAssetName = "atlas_index.txt";

    [[nodiscard]] static AtlasIndex parse(std::string_view text);

    // The page and region of `picture`, or null when it is not packed.
    [[nodiscard]] const Entry* find(const std::string& picture) const;
    [[nodiscard]] std::size_t size() const { return m_entries.size(); }
    // The picture whose region of `page` holds the pixel point (x, y), or null; for tools and tests
    // that must tell the pictures of a page apart.
    [[nodiscard]] const std::string* pictureAt(const std::string& page, float x, float y) const;

private:
    std::unordered_map<std::string, Entry> m_entries;
};

} // namespace snug
