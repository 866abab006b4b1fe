#pragma once

#include "engine/services/photo_album.hpp"

#include <string>

namespace snug {

// Photos offered to the player as PNG downloads: the browser encodes the picture and saves it where the
// person's downloads go, under a new name each time ("snugtail-20261224-071500-1.png": the page's
// local time and a counter, so two photos in one second still differ).
class DownloadPhotoAlbum final : public PhotoAlbum {
public:
    // False (after a log line) for an empty photo or one whose pixels do not match its size.
    bool save(const Photo& photo) override;

    // The name the next photo will get.
    [[nodiscard]] std::string nextName() const;

private:
    unsigned m_count = 0;
};

} // namespace snug
