/*
 * Encodes a photo's raw pixels as a PNG in memory, then hands the bytes to a static Java method as
 * a byte array. Encoding comes first, so a photo that cannot be encoded is turned away before the
 * thread is attached to the VM. After that the method lookup, the array, a thrown exception and
 * the returned boolean are checked in turn.
 */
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

std::vector<std::uint8_t> encodePhotoPng(const Photo& photo) {
    if (photo.width <= 0 || photo.height <= 0 || photo.width > kMaxPhotoSide ||
        photo.height > kMaxPhotoSide) {
        return {};
    }
    const std::size_t stride = static_cast<std::size_t>(photo.width) * 4;
    // The writer gets only a pointer and the dimensions, so the buffer must match them exactly: 2
    // x 3 pixels give a stride of 8 and need 24 bytes.
    if (photo.rgba.size() != stride * static_cast<std::size_t>(photo.height)) {
        return {};
    }
    std::vector<std::uint8_t> png;
    if (!stbi_write_png_to_func(appendBytes, &png, photo.width, photo.height, 4, photo.rgba.data(),
                                static_cast<int>(stride))) {
        return {};
    }
    return png;
}

bool JniPhotoAlbum::save(const Photo& photo) {
    const std::vector<std::uint8_t> png = encodePhotoPng(photo);
    // jsize is a signed 32-bit count, so this bound keeps the casts below from turning negative.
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
    // Checked before the result is used: after a throw the returned value means nothing.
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
