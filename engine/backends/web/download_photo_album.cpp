/*
 * Checks a photo's dimensions and byte count, then hands its pixels to the page's script under a
 * name built from local time and a counter.
 */
#include "engine/backends/web/download_photo_album.hpp"

#include "engine/log.hpp"

#include <cstdio>
#include <ctime>

extern "C" {
// photo_download.js: encodes the RGBA rows (top first) as PNG and offers them as a download.
int snug_photo_download(const std::uint8_t* rgba, int width, int height, const char* name);
}

namespace snug {
namespace {

constexpr int kMaxSide = 8192;

} // namespace

std::string DownloadPhotoAlbum::nextName() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return "snugtail-" + std::string(stamp) + "-" + std::to_string(m_count + 1) + ".png";
}

bool DownloadPhotoAlbum::save(const Photo& photo) {
    // The sign tests come first, so the cast cannot turn a negative side into a huge one. A 2x3
    // photo must hold exactly 24 bytes.
    const bool sized = photo.width > 0 && photo.height > 0 && photo.width <= kMaxSide &&
                       photo.height <= kMaxSide &&
                       photo.rgba.size() == static_cast<std::size_t>(photo.width) * photo.height * 4;
    if (!sized) {
        log("photos: refusing a %dx%d photo with %zu bytes", photo.width, photo.height, photo.rgba.size());
        return false;
    }
    const std::string name = nextName();
    if (snug_photo_download(photo.rgba.data(), photo.width, photo.height, name.c_str()) != 1) {
        log("photos: the browser cannot offer %s", name.c_str());
        return false;
    }
    // A refused photo leaves the counter alone, so the next attempt uses the same number.
    ++m_count;
    return true;
}

} // namespace snug
