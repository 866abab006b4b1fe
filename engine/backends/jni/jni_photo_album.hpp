#pragma once

#include "engine/services/photo_album.hpp"

#include <cstdint>
#include <vector>

namespace snug {

class JniHostBridge;
class JniHostClass;

// Photos handed to the host as PNG bytes through its static `boolean savePhoto(byte[] png)`, which
// keeps them where the device keeps pictures. A missing method, a refusal, a throw or a photo that
// is not a whole RGBA picture is one log line and false. Game thread.
class JniPhotoAlbum final : public PhotoAlbum {
public:
    // Both must outlive the album.
    JniPhotoAlbum(const JniHostBridge& bridge, const JniHostClass& activity)
        : m_bridge(bridge), m_activity(activity) {}

    bool save(const Photo& photo) override;

private:
    const JniHostBridge& m_bridge;
    const JniHostClass& m_activity;
};

// The photo as a PNG file's bytes; empty when it is not width x height RGBA pixels.
[[nodiscard]] std::vector<std::uint8_t> encodePhotoPng(const Photo& photo);

} // namespace snug
