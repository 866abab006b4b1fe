#include "engine/backends/jni/jni_photo_album.hpp"

#include "engine/backends/jni/jni_host_bridge.hpp"
#include "engine/backends/jni/jni_host_class.hpp"
#include "engine/backends/jni/jni_refs.hpp"
#include "engine/log.hpp"

#include <cstddef>
#include <limits>

// Static, so this copy of the writer can sit beside any other in the same library.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace snug {
namespace {

// Far above any screen: a bigger "photo" is a fault, not a picture.
constexpr int kMaxPhotoSide = 16384;

// The writer's output callback: context is the vector given to stbi_write_png_to_func, and
// appending keeps the result right however many pieces arrive.
void appendBytes(void* context, void* data, int size) {
    auto& out = *static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

} // namespace

bool isWholePhoto(const Photo& photo) {
    if (photo.width <= 0 || photo.height <= 0 || photo.width > kMaxPhotoSide ||
        photo.height > kMaxPhotoSide) {
        return false;
    }
    const std::size_t stride = static_cast<std::size_t>(photo.width) * 4;
    return photo.rgba.size() == stride * static_cast<std::size_t>(photo.height);
}

std::vector<std::uint8_t> encodePhotoPng(const Photo& photo) {
    if (!isWholePhoto(photo)) {
        return {};
    }
    const std::size_t stride = static_cast<std::size_t>(photo.width) * 4;
    std::vector<std::uint8_t> png;
    if (!stbi_write_png_to_func(appendBytes, &png, photo.width, photo.height, 4, photo.rgba.data(),
                                static_cast<int>(stride))) {
        return {};
    }
    return png;
}

JniPhotoAlbum::~JniPhotoAlbum() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

bool JniPhotoAlbum::save(const Photo& photo) {
    if (!isWholePhoto(photo)) {
        log("photos: a %d x %d photo with %zu bytes of pixels cannot be encoded", photo.width, photo.height,
            photo.rgba.size());
        return false;
    }
    {
        std::lock_guard lock(m_mutex);
        if (m_waiting.size() >= kMaxWaiting) {
            log("photos: %zu photos are still on their way; this one is not kept", m_waiting.size());
            return false;
        }
        m_waiting.push_back(photo);
        if (!m_thread.joinable()) {
            m_thread = std::thread([this] { run(); });
        }
    }
    m_wake.notify_one();
    return true;
}

void JniPhotoAlbum::finish() {
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_waiting.empty() && !m_busy; });
}

std::size_t JniPhotoAlbum::kept() const {
    std::lock_guard lock(m_mutex);
    return m_kept;
}

std::size_t JniPhotoAlbum::failed() const {
    std::lock_guard lock(m_mutex);
    return m_failed;
}

void JniPhotoAlbum::run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_waiting.empty(); });
        if (m_waiting.empty()) {
            return; // stopping, and every photo went out
        }
        Photo photo = std::move(m_waiting.front());
        m_waiting.pop_front();
        m_busy = true;
        lock.unlock();
        const bool ok = deliver(photo);
        lock.lock();
        ++(ok ? m_kept : m_failed);
        m_busy = false;
        if (m_waiting.empty()) {
            m_idle.notify_all();
        }
    }
}

bool JniPhotoAlbum::deliver(const Photo& photo) const {
    const std::vector<std::uint8_t> png = encodePhotoPng(photo);
    if (png.empty() || png.size() > static_cast<std::size_t>(std::numeric_limits<jsize>::max())) {
        log("photos: a %d x %d photo with %zu bytes of pixels cannot be encoded", photo.width, photo.height,
            photo.rgba.size());
        return false;
    }
    JNIEnv* env = m_bridge.attachCurrentThread();
    jmethodID method = env ? findStaticMethod(env, m_activity.get(), "savePhoto", "([B)Z") : nullptr;
    if (!method) {
        log("photos: the host has no %s.savePhoto([B)Z; the photo is not kept", m_activity.name().c_str());
        return false;
    }
    JniLocal<jbyteArray> bytes(env, env->NewByteArray(static_cast<jsize>(png.size())));
    if (!bytes) {
        env->ExceptionClear(); // OutOfMemoryError
        log("photos: no room for a %zu byte photo in the VM", png.size());
        return false;
    }
    env->SetByteArrayRegion(bytes.get(), 0, static_cast<jsize>(png.size()),
                            reinterpret_cast<const jbyte*>(png.data()));
    const jboolean kept = env->CallStaticBooleanMethod(m_activity.get(), method, bytes.get());
    if (const std::optional<std::string> thrown = takeJavaException(env)) {
        log("photos: the host's savePhoto threw %s", thrown->c_str());
        return false;
    }
    if (kept != JNI_TRUE) {
        log("photos: the host could not keep the photo");
        return false;
    }
    return true;
}

} // namespace snug
