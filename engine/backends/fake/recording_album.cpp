/*
 * Counts each save before the full check, so a refused photo is counted and logged but never
 * stored.
 */
#include "engine/backends/fake/recording_album.hpp"

#include "engine/log.hpp"

namespace snug {

bool RecordingPhotoAlbum::save(const Photo& photo) {
    ++m_attempts;
    if (m_full) {
        log("photo album: no room for a %dx%d photo", photo.width, photo.height);
        return false;
    }
    m_photos.push_back(photo);
    return true;
}

} // namespace snug
