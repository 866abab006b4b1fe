#include "apps/jni/jni_platform.hpp"

#include "apps/jni/host_log.hpp"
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
#include "engine/backends/null/unsaved_store.hpp"
#include "engine/backends/stb/image_decoder.hpp"
#include "engine/log.hpp"

#include <GLES2/gl2.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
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
constexpr const char* kHttpGetSignature = "(JLjava/lang/String;III)Z";
// Longer texts from the host are refused: a folder or URL is never this long.
constexpr std::size_t kMaxHostText = 4096;
// A request id the host sees is the launch's number above the launch's own request id, so a late reply
// to an ended launch can never be taken for a request of the next one.
constexpr int kLaunchIdShift = 32;

// What lives as long as the process: the VM's bridge and the host classes (four global references,
// looked up once where the host's class loader is in reach).
struct Process {
    snug::JniHostBridge host;
    snug::JniHostClass activityClass{kActivityClass};
    snug::JniHostClass assetsClass{kAssetsClass};
    snug::JniHostClass audioClass{kAudioClass};
    snug::JniHostClass httpClass{kHttpClass};
};

Process* g_process = nullptr;

bool askJavaForGet(const snug::JniHttpSettings& settings, std::uint64_t id, const std::string& url);

// One launch of the game: its services and its runtime, torn down in reverse.
struct Launch {
    explicit Launch(std::uint32_t number) : number(number) {}

    const std::uint32_t number;
    snug::JniMessageBox messageBox{g_process->host, kActivityClass, "showMessageBox"};
    snug::JniAssetSource assets{g_process->host, g_process->assetsClass};
    snug::JniAudioPlayer audio{g_process->host, g_process->audioClass};
    snug::JniHttpSettings httpSettings;
    // Shared with the host's reply threads, which may still hold it for a moment after the launch ends.
    std::shared_ptr<snug::JniHttpClient> http = std::make_shared<snug::JniHttpClient>(
        [n = number, settings = httpSettings](std::uint64_t id, const std::string& url) {
            return id < (std::uint64_t{1} << kLaunchIdShift) &&
                   askJavaForGet(settings, (std::uint64_t{n} << kLaunchIdShift) | id, url);
        },
        httpSettings);
    snug::JniPhotoAlbum photos{g_process->host, g_process->activityClass};
    std::unique_ptr<snug::Store> store;
    std::unique_ptr<snug::Gles2Renderer> renderer;
    std::unique_ptr<snug::Runtime> runtime;
    // An empty program object made on the launch's context: still a program there, it says a surface
    // came back on the same context; a new context knows no such name.
    GLuint contextToken = 0;
    bool warnedNoContext = false;
};

// Raw, never destroyed by the process's exit: the VM may be going down then, and a launch's teardown
// calls into it. nativeShutdown is where a launch ends.
Launch* g_launch = nullptr;
std::uint32_t g_launches = 0;
// Host threads hold it shared while they reach the game; a launch's runtime is made and destroyed under
// it alone. Left to the process's end like the launch.
std::shared_mutex& g_launchLock = *new std::shared_mutex;
bool g_shutDown = false; // a launch ended and no surface has started the next
// Guards g_replyTarget, which the host's HTTP threads read. Left to the process's end like the launch.
std::mutex g_replyMutex;
std::shared_ptr<snug::JniHttpClient>& g_replyTarget = *new std::shared_ptr<snug::JniHttpClient>;
std::uint32_t g_replyLaunch = 0;

bool askJavaForGet(const snug::JniHttpSettings& settings, std::uint64_t id, const std::string& url) {
    JNIEnv* env = g_process->host.attachCurrentThread();
    jclass cls = g_process->httpClass.get();
    jmethodID get = env ? snug::findStaticMethod(env, cls, "get", kHttpGetSignature) : nullptr;
    if (!get) {
        return false;
    }
    snug::JniLocal<jstring> jurl(env, snug::newJavaString(env, url));
    if (!jurl) {
        return false;
    }
    auto millis = [](std::chrono::milliseconds value) {
        return static_cast<jint>(std::clamp<std::int64_t>(value.count(), 0, 0x7fffffff));
    };
    const jint maxBody = static_cast<jint>(std::min<std::size_t>(settings.maxBodyBytes, 0x7fffffff));
    const jboolean sent =
        env->CallStaticBooleanMethod(cls, get, static_cast<jlong>(id), jurl.get(),
                                     millis(settings.connectTimeout), millis(settings.totalTimeout), maxBody);
    if (const std::optional<std::string> thrown = snug::takeJavaException(env)) {
        snug::log("http: the host's get threw %s", thrown->c_str());
        return false;
    }
    return sent == JNI_TRUE;
}

// A text the activity hands over through a static String method of no arguments; nothing when it
// has none, returns null, throws or answers with more than kMaxHostText bytes.
std::optional<std::string> askActivity(JNIEnv* env, const char* method) {
    jclass cls = g_process->activityClass.get();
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
        return std::make_unique<snug::UnsavedStore>();
    }
    return std::make_unique<snug::FileStore>(std::filesystem::path(*folder) / kSettingsFile);
}

// Whether any GL context is current on this thread: without one, every GL query answers nothing.
bool contextCurrent() {
    return glGetString(GL_VERSION) != nullptr;
}

// Whether the current context is the one the launch draws on.
bool onLaunchContext(const Launch& launch) {
    return launch.contextToken != 0 && glIsProgram(launch.contextToken) == GL_TRUE;
}

void markContext(Launch& launch) {
    launch.contextToken = glCreateProgram();
}

// True when drawing may go on; else one log line for each spell without a context.
bool haveContext(const char* what) {
    Launch& launch = *g_launch;
    if (contextCurrent()) {
        launch.warnedNoContext = false;
        return true;
    }
    if (!launch.warnedNoContext) {
        snug::log("jni: %s with no current GL context, ignored (and any more until a context is current)",
                  what);
        launch.warnedNoContext = true;
    }
    return false;
}

void launch(JNIEnv* env, int width, int height) {
    g_launch = new Launch(++g_launches);
    Launch& l = *g_launch;
    l.renderer = std::make_unique<snug::Gles2Renderer>();
    if (!l.renderer->ok()) {
        snug::log("jni: the host's GL context cannot run the renderer; nothing will be drawn");
    }
    l.store = openStore(env);
    static const snug::StbPngDecoder png;
    static const snug::TurboJpegDecoder jpeg;
    static const snug::CompositePictureDecoder pictures{&png, &jpeg};
    snug::RuntimeConfig config;
    config.services = snug::Services{l.renderer.get(), &l.audio,      l.http.get(), l.store.get(),
                                     &g_process->host, &l.messageBox, &l.photos,    &pictures};
    config.assets = &l.assets;
    // Off unless the host names an endpoint: nothing leaves the device on the library's own account.
    config.analyticsEndpoint = askActivity(env, "analyticsEndpoint").value_or("");
    config.viewportChanged = [renderer = l.renderer.get()](int w, int h) {
        renderer->setWindowPixelSize(w, h);
    };
    // Late replies are dropped from the first moment of the shutdown on.
    config.shuttingDown = [http = l.http.get()] { http->shutdown(); };
    {
        std::unique_lock lock(g_launchLock);
        l.runtime = std::make_unique<snug::Runtime>(std::move(config));
    }
    {
        std::lock_guard lock(g_replyMutex);
        g_replyTarget = l.http;
        g_replyLaunch = l.number;
    }
    g_shutDown = false;
    (void)l.runtime->surfaceCreated(width, height);
    markContext(l);
}

void endLaunch() {
    Launch& l = *g_launch;
    {
        std::lock_guard lock(g_replyMutex);
        g_replyTarget.reset();
        g_replyLaunch = 0;
    }
    l.runtime->shutdown();
    l.photos.finish();
    // The names are deleted where they live; on another context (or none) they died with theirs and
    // are only forgotten, so nothing reaches a context that is not the launch's.
    const bool ours = contextCurrent() && onLaunchContext(l);
    if (!ours) {
        l.renderer->contextLost();
    }
    {
        std::unique_lock lock(g_launchLock);
        l.runtime.reset();
    }
    if (ours) {
        glDeleteProgram(l.contextToken);
    }
    l.renderer.reset();
    l.http->shutdown();
    delete g_launch;
    g_launch = nullptr;
    g_shutDown = true;
}

} // namespace

snug::MemoryPressure pressureFor(int level) {
    if (level >= kTrimComplete) {
        return snug::MemoryPressure::Critical;
    }
    if (level >= kTrimModerate) {
        return snug::MemoryPressure::Moderate;
    }
    if (level >= kTrimUiHidden) {
        return snug::MemoryPressure::Background;
    }
    if (level >= kTrimRunningCritical) {
        return snug::MemoryPressure::Critical;
    }
    return snug::MemoryPressure::Moderate;
}

void start(JavaVM* vm, JNIEnv* env) {
    if (g_process) {
        g_process->host.setJavaVM(vm);
        return;
    }
    jni_host::useHostLog();
    g_process = new Process(); // lives until the process ends: host threads may call in until then
    g_process->host.setJavaVM(vm);
    for (snug::JniHostClass* cls : {&g_process->activityClass, &g_process->assetsClass,
                                    &g_process->audioClass, &g_process->httpClass}) {
        cls->resolve(env);
    }
}

std::shared_lock<std::shared_mutex> hostCall() {
    return std::shared_lock(g_launchLock);
}

bool running(const char* what) {
    if (g_launch) {
        return true;
    }
    if (g_shutDown) {
        snug::log("jni: %s after shutdown, ignored", what);
    } else {
        snug::log("jni: %s before the first surface was created, ignored", what);
    }
    return false;
}

bool surfaceCreated(JNIEnv* env, int width, int height) {
    if (!g_process) {
        snug::log("jni: a surface before the library was loaded, ignored");
        return false;
    }
    if (width <= 0 || height <= 0 || width > 32768 || height > 32768) {
        snug::log("jni: a surface of %d x %d pixels, ignored", width, height);
        return false;
    }
    if (!contextCurrent()) {
        snug::log("jni: a surface with no current GL context, ignored");
        return false;
    }
    if (!g_launch) {
        launch(env, width, height);
        return true;
    }
    Launch& l = *g_launch;
    l.warnedNoContext = false;
    if (onLaunchContext(l)) {
        // The host called again on the context the game draws on (many do from onSurfaceChanged): every
        // name is still good, so only the size can have changed.
        l.runtime->surfaceChanged(width, height);
        return true;
    }
    // A new context: the old one's names died with it and are dropped, everything is built again here.
    const bool taken = l.runtime->surfaceCreated(width, height);
    markContext(l);
    return taken;
}

void surfaceChanged(int width, int height) {
    if (running("a surface change")) {
        g_launch->runtime->surfaceChanged(width, height);
    }
}

void frameAt(std::int64_t frameTimeNanos) {
    if (running("a frame") && haveContext("a frame")) {
        g_launch->runtime->frame(static_cast<double>(frameTimeNanos) * 1e-9);
    }
}

void frameNow() {
    // steady_clock is CLOCK_MONOTONIC on Linux and Android, Choreographer's clock too, so a host may mix
    // both entry points.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    frameAt(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

void pause() {
    if (running("pause")) {
        // The runtime lets the kept pictures go in the background (the system may end the process
        // at any moment there): hold as little as play allows.
        g_launch->runtime->pause();
    }
}

void resume() {
    if (running("resume")) {
        g_launch->runtime->resume();
    }
}

bool back() {
    return running("the back key") && g_launch->runtime->back();
}

void touches(snug::TouchPhase phase, std::span<const snug::HostTouch> points) {
    if (g_launch && haveContext("touches")) {
        g_launch->runtime->touches(phase, points);
    }
}

void trimMemory(int level) {
    if (!running("a memory trim")) {
        return;
    }
    if (level < kTrimRunningModerate) {
        snug::log("jni: a memory trim at level %d, which asks for nothing, ignored", level);
        return;
    }
    // Every level lets unused and kept pictures go, when their context is here to delete them in;
    // without it they are let go at the next pause or trim that has it.
    if (contextCurrent() && onLaunchContext(*g_launch)) {
        g_launch->runtime->trimMemory(pressureFor(level));
    } else {
        snug::log("jni: a memory trim with no current GL context, left to the next pause or trim");
    }
}

std::size_t maxReplyBodyBytes() {
    return snug::JniHttpSettings{}.maxBodyBytes;
}

void httpReply(std::uint64_t id, snug::JniHttpReply reply) {
    std::shared_ptr<snug::JniHttpClient> target;
    std::uint32_t launch = 0;
    {
        std::lock_guard lock(g_replyMutex);
        target = g_replyTarget;
        launch = g_replyLaunch;
    }
    const auto id64 = static_cast<unsigned long long>(id);
    if (!target) {
        snug::log("http: a reply for request %llu after shutdown, dropped", id64);
        return;
    }
    if ((id >> kLaunchIdShift) != launch) {
        snug::log("http: a reply for request %llu, which is unknown to this launch, dropped", id64);
        return;
    }
    (void)target->deliver(id & ((std::uint64_t{1} << kLaunchIdShift) - 1), std::move(reply));
}

void shutdown() {
    if (running("shutdown")) {
        endLaunch();
    }
}

} // namespace jni_platform
