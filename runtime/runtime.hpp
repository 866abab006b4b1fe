#pragma once

// The game as a host sees it: one object that owns the director, the app object, the game-thread queue,
// the render-target registry and the analytics settings, over the services the host chose. A host
// translates its platform's events into the calls below and does nothing else: no start-up order, no
// teardown order, no touch checks of its own.
//
// Every call but the ones marked otherwise belongs to the game thread (the thread that owns the GL
// context). A new Runtime may follow a destroyed one in the same process: it launches afresh (splash,
// fresh game state).

#include "engine/director.hpp"
#include "engine/log.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

class AppDelegate;
class GameThreadQueue;
struct AnalyticsSettings;

namespace snug {

class AssetSource;
class FolderAssetSource;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// "touches began" and the like, for log lines.
[[nodiscard]] const char* touchPhaseName(TouchPhase phase);

// One finger as the host reports it: its id, and where it is in view pixels (origin top left).
struct HostTouch {
    int id = 0;
    float x = 0;
    float y = 0;
};

// How badly the host wants memory back; Android's trim levels map onto these.
enum class MemoryPressure { Background, Moderate, Critical };

// What a host hands to its runtime. Zero or empty means the default.
struct RuntimeConfig {
    // Renderer, audio, HTTP, store, host bridge, message box, photos: the host's, and they outlive the
    // runtime. None may be null except `photos`.
    Services services;
    // Where pictures and sounds come from; nullptr reads a folder, `assetFolder`.
    const AssetSource* assets = nullptr;
    // The folder of the default asset source (the build's or the install's pictures), used only when
    // `assets` is null.
    std::string assetFolder = "assets";
    // Where analytics hits go; empty keeps analytics off.
    std::string analyticsEndpoint;
    // Where log lines go while the runtime lives; nullptr keeps the sink in force (standard error).
    LogSink* logSink = nullptr;
    // Told the surface's pixel size at every surfaceCreated and surfaceChanged, before the game sees it:
    // the host's renderer sets its viewport here (the runtime knows no backend).
    std::function<void(int width, int height)> viewportChanged;
    // Called once by shutdown(), before sound stops and the settings are flushed: what the host's own
    // backends must stop (an HTTP client that drops late replies from now on).
    std::function<void()> shuttingDown;
};

class Runtime {
public:
    // The largest step frame() lets the game take, however long the host was away.
    static constexpr double kMaxFrameStep = 0.1;
    // The step of the first frame, and of every frame() right after a resume.
    static constexpr double kFirstFrameStep = 1.0 / 60.0;
    // Touch ids a host may use, 0..kMaxTouchId.
    static constexpr int kMaxTouchId = 63;
    // View coordinates beyond this many pixels either way are no finger.
    static constexpr float kMaxTouchCoordinate = 65536.0f;

    explicit Runtime(RuntimeConfig config);
    // The one teardown order of every host: the app object, the scenes and the director, then the
    // queue, the log sink and the "current" pointer. The host's services outlive it.
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime of this process, or nullptr. For the host-thread entry points only (the view
    // squeeze, the ad calls), which must find the game without being handed it.
    static Runtime* current();

    // A GL surface was created at `width` x `height` pixels, its context current. The first call
    // launches the game (the splash); a later one is a new context: the graphics are rebuilt and the
    // scene goes on. False (with one log line) for a size out of 1..32768 or after shutdown.
    bool surfaceCreated(int width, int height);
    // The surface is now `width` x `height` pixels: frame size, viewport and touch mapping follow.
    // Ignored with one log line before launch or for a size out of range.
    void surfaceChanged(int width, int height);

    // The host's frame at `seconds` on a steady clock: the game steps by the time since the last
    // frame, at most kMaxFrameStep (kFirstFrameStep for the first frame and after a resume). Skipped
    // before launch, in the background and after shutdown.
    void frame(double seconds);
    // One frame of exactly `seconds` (negative: the director's interval), for tours and tests that
    // must come out the same each run. Skipped like frame().
    void step(double seconds = -1);

    // The app went to the background / comes back. Ignored before launch.
    void pause();
    void resume();

    // The fingers of one event, in view pixels. Checked here, once for every host: a point whose
    // coordinates are not finite or beyond kMaxTouchCoordinate, or whose id is outside
    // 0..kMaxTouchId, is dropped with one log line; the rest reach the game. Ignored before launch.
    void touches(TouchPhase phase, std::span<const HostTouch> points);

    // The back key. True when the game took it; false where the game asks the host to leave (the
    // splash and the home screen), so the host may close or play its own back animation.
    [[nodiscard]] bool back();

    // The host is short of memory: drop what can be rebuilt (unused textures; the kept pictures).
    void trimMemory(MemoryPressure level);

    // The host is going away: sound and HTTP stop and the settings are flushed. Later calls of every
    // kind are ignored with one log line; destroy the runtime next (a new one may launch again).
    void shutdown();

    [[nodiscard]] bool launched() const { return m_launched; }
    [[nodiscard]] bool isShutDown() const { return m_shutDown; }
    [[nodiscard]] Director& director() { return *m_director; }
    [[nodiscard]] AppDelegate& application() { return *m_application; }
    [[nodiscard]] GameThreadQueue& gameThreadQueue() { return *m_tasks; }
    [[nodiscard]] AnalyticsSettings& analytics() { return *m_analytics; }

private:
    [[nodiscard]] bool usable(const char* what) const;
    [[nodiscard]] bool validSize(const char* what, int width, int height) const;

    RuntimeConfig m_config;
    LogSink* m_previousSink = nullptr;
    Runtime* m_previousRuntime = nullptr;
    GameThreadQueue* m_previousQueue = nullptr;
    AnalyticsSettings* m_previousAnalytics = nullptr;
    std::unique_ptr<FolderAssetSource> m_folder;
    std::unique_ptr<AnalyticsSettings> m_analytics;
    std::unique_ptr<GameThreadQueue> m_tasks;
    std::unique_ptr<Director> m_director;
    std::unique_ptr<AppDelegate> m_application;
    double m_lastFrame = -1; // the host time of the last frame(); negative: the next is a first frame
    bool m_launched = false;
    bool m_shutDown = false;
    mutable bool m_toldShutDown = false; // the one log line for calls after shutdown
};

} // namespace snug
