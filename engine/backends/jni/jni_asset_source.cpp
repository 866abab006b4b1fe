#include "engine/backends/jni/jni_asset_source.hpp"

#include "engine/backends/jni/jni_host_bridge.hpp"
#include "engine/backends/jni/jni_host_class.hpp"
#include "engine/backends/jni/jni_refs.hpp"
#include "engine/log.hpp"

#include <algorithm>
#include <limits>

namespace snug {

std::optional<std::vector<std::uint8_t>> JniAssetSource::read(const std::string& name,
                                                              std::size_t maxBytes) const {
    JNIEnv* env = m_bridge.attachCurrentThread();
    jmethodID method =
        env ? findStaticMethod(env, m_assets.get(), "read", "(Ljava/lang/String;I)[B") : nullptr;
    if (!method) {
        return std::nullopt; // no host, or one without assets: the caller reports the missing picture
    }
    JniLocal<jstring> jname(env, newJavaString(env, name));
    if (!jname) {
        return std::nullopt;
    }
    // The host learns the cap before it copies anything into its heap: an oversized asset is answered
    // with null, never with a huge array made only to be refused here.
    const jint cap = static_cast<jint>(
        std::min<std::size_t>(maxBytes, static_cast<std::size_t>(std::numeric_limits<jint>::max())));
    JniLocal<jbyteArray> bytes(
        env, static_cast<jbyteArray>(env->CallStaticObjectMethod(m_assets.get(), method, jname.get(), cap)));
    if (const std::optional<std::string> thrown = takeJavaException(env)) {
        log("assets: the host's read of %s threw %s", name.c_str(), thrown->c_str());
        return std::nullopt;
    }
    if (!bytes) {
        return std::nullopt;
    }
    const jsize length = env->GetArrayLength(bytes.get());
    if (length < 0 || static_cast<std::size_t>(length) > maxBytes) {
        // The host ignored the cap it was given: still refused, and said so.
        log("assets: the host answered %s with %d bytes, more than the %zu asked for", name.c_str(),
            static_cast<int>(length), maxBytes);
        return std::nullopt;
    }
    std::vector<std::uint8_t> out(static_cast<std::size_t>(length));
    env->GetByteArrayRegion(bytes.get(), 0, length, reinterpret_cast<jbyte*>(out.data()));
    return out;
}

} // namespace snug
