#pragma once

#include <cstdint>
#include <vector>

namespace snug {

// A picture the player took: RGBA8 straight alpha, rows top first, at the window's size.
struct Photo {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Where the host keeps the player's photos: a pictures folder, a download, the device's gallery.
class PhotoAlbum {
public:
    virtual ~PhotoAlbum() = default;

    // Keeps the photo under a new name, never over an older one. Returns false when it could not (no
    // folder, a full disk, no permission), after one log line; the game shows the child nothing alarming.
    // Game thread.
    virtual bool save(const Photo& photo) = 0;
};

} // namespace snug
