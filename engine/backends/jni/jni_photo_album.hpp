#pragma once

#include "engine/services/photo_album.hpp"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace snug {

class JniHostBridge;
class JniHostClass;

// Photos handed to the host as PNG bytes through its static `boolean savePhoto(byte[] png)`, which
// keeps them where the device keeps pictures. The PNG encode and the host's call run on the album's
// own thread (started at the first photo), so the frame that takes a photo never waits for them; the
// host's savePhoto is therefore called on that thread, not the game thread.
class JniPhotoAlbum final : public PhotoAlbum {
public:
    // Photos waiting for the album's thread at most; a child tapping the camera faster is refused.
    static constexpr std::size_t kMaxWaiting = 4;

    // Both must outlive the album.
    JniPhotoAlbum(const JniHostBridge& bridge, const JniHostClass& activity)
        : m_bridge(bridge), m_activity(activity) {}
    // Hands over the photos still waiting, then ends the album's thread.
    ~JniPhotoAlbum() override;
    JniPhotoAlbum(const JniPhotoAlbum&) = delete;
    JniPhotoAlbum& operator=(const JniPhotoAlbum&) = delete;

    // Takes a copy of the photo for the album's thread. False, after one log line, for a photo that is
    // not a whole RGBA picture or when kMaxWaiting photos are already waiting; true means it is on its
    // way (a failure there, a missing method, a refusal or a throw, is one log line). Game thread.
    bool save(const Photo& photo) override;

    // Blocks until every photo taken so far has reached the host or failed.
    void finish();

    // Photos the host said it kept, and photos that failed on the album's thread.
    [[nodiscard]] std::size_t kept() const;
    [[nodiscard]] std::size_t failed() const;

private:
    void run();
    [[nodiscard]] bool deliver(const Photo& photo) const;

    const JniHostBridge& m_bridge;
    const JniHostClass& m_activity;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Photo> m_waiting;
    bool m_busy = false;
    bool m_stop = false;
    std::size_t m_kept = 0;
    std::size_t m_failed = 0;
    std::thread m_thread;
};

// Whether the photo is width x height RGBA pixels of a sane size.
[[nodiscard]] bool isWholePhoto(const Photo& photo);

// The photo as a PNG file's bytes; empty when it is not width x height RGBA pixels.
[[nodiscard]] std::vector<std::uint8_t> encodePhotoPng(const Photo& photo);

} // namespace snug
