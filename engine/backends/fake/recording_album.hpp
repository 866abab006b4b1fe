#pragma once

#include "engine/services/photo_album.hpp"

#include <vector>

namespace snug {

// An album that keeps every photo in memory, or refuses them all (setFull(true)) the way a full disk
// would: one log line and false.
class RecordingPhotoAlbum final : public PhotoAlbum {
public:
    bool save(const Photo& photo) override;

    void setFull(bool full) { m_full = full; }
    // The photos kept, oldest first.
    [[nodiscard]] const std::vector<Photo>& photos() const { return m_photos; }
    // Every call to save, kept or refused.
    [[nodiscard]] int attempts() const { return m_attempts; }

private:
    std::vector<Photo> m_photos;
    int m_attempts = 0;
    bool m_full = false;
};

} // namespace snug
