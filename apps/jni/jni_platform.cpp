#include "apps/jni/jni_platform.hpp"

#include "engine/asset_path.hpp"
#include "engine/backends/fake/recording_audio.hpp"
#include "engine/backends/fake/recording_http.hpp"
#include "engine/backends/file_store/file_store.hpp"
#include "engine/backends/jni/jni_host_bridge.hpp"
#include "engine/backends/jni/jni_message_box.hpp"
#include "engine/backends/null/null_renderer.hpp"
#include "engine/director.hpp"

#include <cstdlib>
#include <memory>
#include <string>

namespace jni_platform {
namespace {

// The host activity base class that shows message boxes for the game.
constexpr const char* kMessageBoxClass = "com/plomex/snugtail/SnugtailActivity";

std::string environmentOr(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

// No window and no sound here: the library draws through the null renderer, keeps its audio and HTTP
// calls to itself, and stores its settings in a file. Kept until the process ends, never destroyed:
// host threads may still be calling in while the VM shuts down.
struct Platform {
    snug::NullRenderer renderer;
    snug::RecordingAudio audio;
    snug::RecordingHttp http;
    snug::FileStore store{environmentOr("SNUGTAIL_SETTINGS_FILE", "snugtail_settings.txt")};
    snug::JniHostBridge host;
    snug::JniMessageBox messageBox{host, kMessageBoxClass, "showMessageBox"};
    std::unique_ptr<snug::Director> director;
};

Platform* g_platform = nullptr;

} // namespace

void start(JavaVM* vm) {
    if (g_platform) {
        g_platform->host.setJavaVM(vm);
        return;
    }
    snug::setAssetRoot(environmentOr("SNUGTAIL_ASSET_DIR", "assets"));
    g_platform = new Platform();
    g_platform->host.setJavaVM(vm);
    g_platform->director = std::make_unique<snug::Director>(
        snug::Services{&g_platform->renderer, &g_platform->audio, &g_platform->http, &g_platform->store,
                       &g_platform->host, &g_platform->messageBox});
}

} // namespace jni_platform
