#include "runtime/runtime.hpp"

#include "engine/folder_asset_source.hpp"
#include "engine/services/audio_player.hpp"
#include "engine/services/store.hpp"
#include "engine/texture_cache.hpp"
#include "game/app/app_delegate.hpp"
#include "game/app/navigation.hpp"
#include "game/common/analytics_settings.hpp"
#include "game/common/game_state.hpp"
#include "game/common/game_thread_queue.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>
#include <vector>

namespace snug {
namespace {

// The largest surface side a host may report; anything bigger is a broken value, not a screen.
constexpr int kMaxSurfaceSide = 32768;

// The runtime of the process, for the host-thread entry points. Written on the game thread only.
std::atomic<Runtime*> g_current{nullptr};

bool validTouch(const HostTouch& touch) {
    return touch.id >= 0 && touch.id <= Runtime::kMaxTouchId && std::isfinite(touch.x) &&
           std::isfinite(touch.y) && std::fabs(touch.x) <= Runtime::kMaxTouchCoordinate &&
           std::fabs(touch.y) <= Runtime::kMaxTouchCoordinate;
}

const char* pressureName(MemoryPressure level) {
    switch (level) {
    case MemoryPressure::Background:
        return "background";
    case MemoryPressure::Moderate:
        return "moderate";
    case MemoryPressure::Critical:
        return "critical";
    }
    return "unknown";
}

} // namespace

const char* touchPhaseName(TouchPhase phase) {
    switch (phase) {
    case TouchPhase::Began:
        return "touches began";
    case TouchPhase::Moved:
        return "touches moved";
    case TouchPhase::Ended:
        return "touches ended";
    case TouchPhase::Cancelled:
        return "touches cancelled";
    }
    return "touches";
}

Runtime::Runtime(RuntimeConfig config) : m_config(std::move(config)) {
    if (m_config.logSink) {
        m_previousSink = setLogSink(m_config.logSink);
    }
    m_previousRuntime = g_current.exchange(this);
    // Every launch starts from the game's first state, even when an earlier runtime played before it
    // in this process.
    resetGameState();
    m_analytics = std::make_unique<AnalyticsSettings>();
    m_analytics->endpoint = m_config.analyticsEndpoint;
    m_previousAnalytics = installAnalyticsSettings(m_analytics.get());
    m_tasks = std::make_unique<GameThreadQueue>();
    m_previousQueue = installGameThreadQueue(m_tasks.get());
    const AssetSource* assets = m_config.assets;
    if (!assets) {
        m_folder = std::make_unique<FolderAssetSource>(m_config.assetFolder);
        assets = m_folder.get();
    }
    m_director = std::make_unique<Director>(m_config.services, assets);
    m_application = std::make_unique<AppDelegate>();
}

Runtime::~Runtime() {
    // The app object's frame hook lives in the director's scheduler: it goes first, then the scenes
    // with the director, then what the scenes reached through free functions. The host's services and
    // its graphics context outlive all of it.
    m_application.reset();
    m_director.reset();
    installGameThreadQueue(m_previousQueue);
    m_tasks.reset();
    installAnalyticsSettings(m_previousAnalytics);
    m_analytics.reset();
    m_folder.reset();
    g_current.store(m_previousRuntime);
    if (m_config.logSink) {
        setLogSink(m_previousSink);
    }
}

Runtime* Runtime::current() {
    return g_current.load();
}

bool Runtime::usable(const char* what) const {
    if (m_shutDown) {
        if (!m_toldShutDown) {
            m_toldShutDown = true;
            log("runtime: %s after shutdown, ignored (and every later call)", what);
        }
        return false;
    }
    return true;
}

bool Runtime::validSize(const char* what, int width, int height) const {
    if (width <= 0 || height <= 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide) {
        log("runtime: %s of %d x %d pixels, ignored", what, width, height);
        return false;
    }
    return true;
}

bool Runtime::surfaceCreated(int width, int height) {
    if (!usable("a surface") || !validSize("a surface", width, height)) {
        return false;
    }
    if (!m_launched) {
        if (m_config.viewportChanged) {
            m_config.viewportChanged(width, height);
        }
        m_director->setFrameSize(static_cast<float>(width), static_cast<float>(height));
        m_launched = true;
        m_lastFrame = -1;
        m_application->applicationDidFinishLaunching();
        return true;
    }
    // Nothing may reach the old context's objects: the graphics are rebuilt first, and only then does
    // the renderer learn the new surface's size.
    m_application->applicationDidRecreateSurface();
    if (m_config.viewportChanged) {
        m_config.viewportChanged(width, height);
    }
    m_director->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    return true;
}

void Runtime::surfaceChanged(int width, int height) {
    if (!usable("a surface change") || !validSize("a surface change", width, height)) {
        return;
    }
    if (!m_launched) {
        log("runtime: a surface change before the first surface, ignored");
        return;
    }
    if (m_config.viewportChanged) {
        m_config.viewportChanged(width, height);
    }
    m_director->setFrameSize(static_cast<float>(width), static_cast<float>(height));
}

void Runtime::frame(double seconds) {
    if (!m_launched || !usable("a frame")) {
        return;
    }
    if (!m_director->isAnimating()) {
        m_lastFrame = -1; // the time away is never stepped
        return;
    }
    double step = kFirstFrameStep;
    if (!std::isfinite(seconds)) {
        m_lastFrame = -1;
    } else {
        if (m_lastFrame >= 0) {
            // A clock that went back steps nothing; one that jumped steps at most kMaxFrameStep.
            step = std::clamp(seconds - m_lastFrame, 0.0, kMaxFrameStep);
        }
        m_lastFrame = seconds;
    }
    m_director->mainLoop(step);
}

void Runtime::step(double seconds) {
    if (!m_launched || !usable("a frame") || !m_director->isAnimating()) {
        return;
    }
    m_director->mainLoop(std::isfinite(seconds) ? seconds : -1);
}

void Runtime::pause() {
    if (!m_launched || !usable("pause")) {
        return;
    }
    m_application->applicationDidEnterBackground();
    m_lastFrame = -1;
    // In the background the system may end the process at any moment: hold as little as play allows.
    const std::size_t freed = m_director->textureCache().releaseKept();
    log("runtime: in the background, %zu bytes of kept pictures let go", freed);
}

void Runtime::resume() {
    if (!m_launched || !usable("resume")) {
        return;
    }
    m_application->applicationWillEnterForeground();
    m_lastFrame = -1;
}

void Runtime::touches(TouchPhase phase, std::span<const HostTouch> points) {
    const char* what = touchPhaseName(phase);
    if (!usable(what)) {
        return;
    }
    if (!m_launched) {
        log("runtime: %s before the first surface, ignored", what);
        return;
    }
    std::vector<TouchPoint> valid;
    valid.reserve(points.size());
    for (const HostTouch& touch : points) {
        if (validTouch(touch)) {
            valid.push_back({touch.id, {touch.x, touch.y}});
        }
    }
    if (valid.size() != points.size()) {
        log("runtime: %s: %zu of %zu points dropped (an id outside 0..%d, or coordinates not finite or "
            "beyond %.0f pixels)",
            what, points.size() - valid.size(), points.size(), kMaxTouchId,
            static_cast<double>(kMaxTouchCoordinate));
    }
    if (valid.empty()) {
        return;
    }
    switch (phase) {
    case TouchPhase::Began:
        m_director->touchesBegan(valid);
        break;
    case TouchPhase::Moved:
        m_director->touchesMoved(valid);
        break;
    case TouchPhase::Ended:
        m_director->touchesEnded(valid);
        break;
    case TouchPhase::Cancelled:
        m_director->touchesCancelled(valid);
        break;
    }
}

bool Runtime::back() {
    if (!usable("the back key")) {
        return false;
    }
    if (!m_launched) {
        log("runtime: the back key before the first surface, ignored");
        return false;
    }
    // Asked before the scenes hear the key: a handler may already be changing the screen.
    const bool leaves = backLeavesGame(m_director->runningScene());
    m_director->backKey();
    return !leaves;
}

void Runtime::trimMemory(MemoryPressure level) {
    if (!usable("a memory trim")) {
        return;
    }
    m_director->purgeCachedTextures();
    // Every level lets the kept pictures go: they come back from the assets when asked for again.
    const std::size_t freed = m_director->textureCache().releaseKept();
    log("runtime: memory pressure (%s): unused textures purged, %zu bytes of kept pictures let go",
        pressureName(level), freed);
}

void Runtime::shutdown() {
    if (!usable("shutdown")) {
        return;
    }
    if (m_config.shuttingDown) {
        m_config.shuttingDown();
    }
    m_director->audio().stopAllEffects();
    m_director->audio().stopBackgroundMusic();
    m_director->store().flush();
    m_shutDown = true;
}

} // namespace snug
