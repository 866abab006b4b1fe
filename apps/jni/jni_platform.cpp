#include "apps/jni/jni_platform.hpp"

#include "apps/jni/host_log.hpp"
#include "apps/jni/unsaved_store.hpp"
#include "engine/backends/file_store/file_store.hpp"
#include "engine/backends/gles2/gles2_renderer.hpp"
#include "engine/backends/jni/jni_asset_source.hpp"
#include "engine/backends/jni/jni_audio_player.hpp"
#include "engine/backends/jni/jni_host_bridge.hpp"
#include "engine/backends/jni/jni_host_class.hpp"
#include "engine/backends/jni/jni_http_client.hpp"
#include "engine/backends/jni/jni_message_box.hpp"
#include "engine/backends/jni/jni_photo_album.hpp"
#include "engine/backends/jni/jni_refs.hpp"
#include "engine/backends/jpeg/jpeg_decoder.hpp"
#include "engine/backends/stb/image_decoder.hpp"
#include "engine/director.hpp"
#include "engine/log.hpp"
#include "engine/services/audio_player.hpp"
#include "runtime/runtime.hpp"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace jni_platform {
namespace {

// The host activity base class: message boxes, photos, the files folder and the analytics endpoint.
constexpr const char* kActivityClass = "com/plomex/snugtail/SnugtailActivity";
constexpr const char* kAssetsClass = "com/plomex/snugtail/SnugtailAssets";
constexpr const char* kAudioClass = "com/plomex/snugtail/SnugtailAudio";
constexpr const char* kHttpClass = "com/plomex/snugtail/SnugtailHttp";
constexpr const char* kSettingsFile = "settings.txt";
// Longer texts from the host are refused: a folder or URL is never this long.
constexpr std::size_t kMaxHostText = 4096;

// Everything the game runs on. Kept until the process ends, never destroyed (see the header).
struct Platform {
    snug::JniHostBridge host;
    snug::JniHostClass activityClass{kActivityClass};
    snug::JniHostClass assetsClass{kAssetsClass};
    snug::JniHostClass audioClass{kAudioClass};
    snug::JniHostClass httpClass{kHttpClass};
    snug::JniMessageBox messageBox{host, kActivityClass, "showMessageBox"};
    snug::JniAssetSource assets{host, assetsClass};
    snug::JniAudioPlayer audio{host, audioClass};
    snug::JniHttpClient http{host, httpClass};
    snug::JniPhotoAlbum photos{host, activityClass};
    std::unique_ptr<snug::Store> store;
    std::unique_ptr<snug::Gles2Renderer> renderer;
    std::unique_ptr<snug::Runtime> runtime;
    bool shutDown = false;
};

Platform* g_platform = nullptr;

// A text the activity hands over through a static String method of no arguments; nothing when it
// has none, returns null, throws or answers with more than kMaxHostText bytes.
std::optional<std::string> askActivity(JNIEnv* env, const char* method) {
    jclass cls = g_platform->activityClass.get();
    jmethodID id = snug::findStaticMethod(env, cls, method, "()Ljava/lang/String;");
    if (!id) {
        return std::nullopt;
    }
    snug::JniLocal<jstring> text(env, static_cast<jstring>(env->CallStaticObjectMethod(cls, id)));
    if (const std::optional<std::string> thrown = snug::takeJavaException(env)) {
        snug::log("jni: the host's %s threw %s", method, thrown->c_str());
        return std::nullopt;
    }
    return snug::readJavaString(env, text.get(), kMaxHostText);
}

// Settings live in the folder the host names (its private files folder), never in the process's
// current folder, which on a device is the root and not ours.
std::unique_ptr<snug::Store> openStore(JNIEnv* env) {
    const std::optional<std::string> folder = askActivity(env, "filesFolder");
    std::error_code error;
    if (!folder || folder->empty() || !std::filesystem::is_directory(*folder, error)) {
        snug::log("jni: the host names no files folder; settings are kept for this run only");
        return std::make_unique<jni_host::UnsavedStore>();
    }
    return std::make_unique<snug::FileStore>(std::filesystem::path(*folder) / kSettingsFile);
}

void launch(JNIEnv* env, int width, int height) {
    Platform& p = *g_platform;
    p.renderer = std::make_unique<snug::Gles2Renderer>();
    if (!p.renderer->ok()) {
        snug::log("jni: the host's GL context cannot run the renderer; nothing will be drawn");
    }
    p.store = openStore(env);
    static const snug::StbPngDecoder png;
    static const snug::TurboJpegDecoder jpeg;
    static const snug::CompositePictureDecoder pictures{&png, &jpeg};
    snug::RuntimeConfig config;
    config.services = {p.renderer.get(), &p.audio,      &p.http,   p.store.get(),
                       &p.host,          &p.messageBox, &p.photos, &pictures};
    config.assets = &p.assets;
    // Off unless the host names an endpoint: nothing leaves the device on the library's own account.
    config.analyticsEndpoint = askActivity(env, "analyticsEndpoint").value_or("");
    config.viewportChanged = [renderer = p.renderer.get()](int w, int h) {
        renderer->setWindowPixelSize(w, h);
    };
    config.shuttingDown = [http = &p.http] { http->shutdown(); };
    p.runtime = std::make_unique<snug::Runtime>(std::move(config));
    p.runtime->surfaceCreated(width, height);
}

} // namespace

void start(JavaVM* vm, JNIEnv* env) {
    if (g_platform) {
        g_platform->host.setJavaVM(vm);
        return;
    }
    jni_host::useHostLog();
    g_platform = new Platform();
    g_platform->host.setJavaVM(vm);
    for (snug::JniHostClass* cls : {&g_platform->activityClass, &g_platform->assetsClass,
                                    &g_platform->audioClass, &g_platform->httpClass}) {
        cls->resolve(env);
    }
}

bool running(const char* what) {
    if (!g_platform || !g_platform->runtime) {
        snug::log("jni: %s before the first surface was created, ignored", what);
        return false;
    }
    if (g_platform->shutDown) {
        snug::log("jni: %s after shutdown, ignored", what);
        return false;
    }
    return true;
}

bool surfaceCreated(JNIEnv* env, int width, int height) {
    if (!g_platform) {
        snug::log("jni: a surface before the library was loaded, ignored");
        return false;
    }
    if (g_platform->shutDown) {
        snug::log("jni: a surface after shutdown, ignored");
        return false;
    }
    if (width <= 0 || height <= 0 || width > 32768 || height > 32768) {
        snug::log("jni: a surface of %d x %d pixels, ignored", width, height);
        return false;
    }
    if (!g_platform->runtime) {
        launch(env, width, height);
        return true;
    }
    // A new surface may come with a new context: the runtime rebuilds, then sets the new size.
    return g_platform->runtime->surfaceCreated(width, height);
}

snug::Runtime& runtime() {
    return *g_platform->runtime;
}

snug::JniHttpClient* http() {
    return g_platform ? &g_platform->http : nullptr;
}

void shutdown() {
    if (!running("shutdown")) {
        return;
    }
    g_platform->runtime->shutdown();
    g_platform->shutDown = true;
}

} // namespace jni_platform
