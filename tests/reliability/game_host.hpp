#pragma once

#include "apps/headless/tour.hpp"
#include "engine/backends/fake/memory_store.hpp"
#include "engine/backends/fake/recording_audio.hpp"
#include "engine/backends/fake/recording_host.hpp"
#include "engine/backends/fake/recording_http.hpp"
#include "engine/backends/null/null_renderer.hpp"
#include "engine/geometry.hpp"
#include "runtime/runtime.hpp"
#include "tests/reliability/audited_audio.hpp"

#include <functional>
#include <memory>
#include <span>
#include <string>

namespace snug {
class AudioPlayer;
class Director;
class HttpClient;
class Renderer;
class Store;
} // namespace snug

namespace snug::reliability {

// One finger of a multi-touch event, in design units. Its phases are the runtime's (snug::TouchPhase).
struct Finger {
    int id = 0;
    Vec2 at;
};

// Real services to run the game on instead of the host's own fakes. The caller keeps them alive until
// the host is gone (declare them before it).
struct HostParts {
    Renderer* renderer = nullptr;
    AudioPlayer* audio = nullptr;
    HttpClient* http = nullptr;
    Store* store = nullptr;
    // Where the game's analytics hits go; empty keeps analytics off.
    std::string analyticsEndpoint;
    // Runs on a context loss before the game hears of it (a real context is destroyed and made anew);
    // false when no new context came.
    std::function<bool()> recreateContext;
};

// The game as snugtail_headless runs it, through the application's one start-up path and the runtime's
// host API (the tour finger and the back key as a host sends them): each input event is followed by
// one frame, frames are
// skipped while the app is in the background, a context loss ends in the app's surface-created call. A tour
// played here does what it does in the runner, so a replay written from here can be handed to the runner. The
// parts not given are recording fakes: the null renderer, an audio player whose ids are audited, an HTTP
// client that sends nothing, a store in memory and a host bridge whose lookups all fail (there is no Java
// VM). One at a time: it plays on a runtime of its own, which starts from the game's initial state.
class GameHost {
public:
    explicit GameHost(const std::string& assetDir, HostParts parts = {}, int width = 1024, int height = 768);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // --- the one finger of a tour (id 0), each event followed by one frame ----------------------------
    void press(Vec2 design);
    // Ignored while the finger is up, as in the runner.
    void move(Vec2 design);
    void release();
    [[nodiscard]] bool fingerDown() const { return m_fingerDown; }

    // --- several fingers in one event, which a tour cannot say; then one frame -----------------------
    // These reach the director unchecked, so the monkey's points far outside the window still do.
    void touches(TouchPhase phase, std::span<const Finger> fingers);

    void backKey();
    // One frame of the director's interval; none while the frame loop is stopped (background).
    void frame();
    void frames(int count);
    void wait(double seconds);
    void squeeze(const std::string& percentText);
    void enterBackground();
    void enterForeground();
    bool loseContext();

    // Plays one tour step. A shot goes to the shot handler, or is skipped without one. False (with
    // `error` set) when the step could not be carried out.
    bool play(const TourStep& step, std::string* error = nullptr);
    void setShotHandler(std::function<bool(const std::string& name)> handler) { m_shot = std::move(handler); }
    // Called after every frame() call, drawn or skipped, e.g. to watch scene changes as they happen.
    void setFrameObserver(std::function<void()> observer) { m_observer = std::move(observer); }

    [[nodiscard]] Director& director() { return *m_director; }
    // The host's own fakes; meaningful only where HostParts gave nothing else.
    [[nodiscard]] AuditedAudio& audio() { return m_audio; }
    [[nodiscard]] RecordingAudio& recordingAudio() { return m_recordingAudio; }
    [[nodiscard]] RecordingHttp& http() { return m_http; }
    [[nodiscard]] MemoryStore& store() { return m_store; }
    [[nodiscard]] RecordingHostBridge& hostBridge() { return m_host; }
    [[nodiscard]] RecordingMessageBox& messageBoxes() { return m_messageBox; }
    [[nodiscard]] NullRenderer& nullRenderer() { return m_nullRenderer; }

private:
    [[nodiscard]] Vec2 toView(Vec2 design) const;
    // The tour finger at m_finger in `phase`, then one frame.
    void tourFinger(TouchPhase phase);

    int m_width;
    int m_height;
    NullRenderer m_nullRenderer;
    RecordingAudio m_recordingAudio;
    AuditedAudio m_audio{m_recordingAudio};
    RecordingHttp m_http;
    MemoryStore m_store;
    RecordingHostBridge m_host;
    RecordingMessageBox m_messageBox;
    std::function<bool()> m_recreateContext;
    std::unique_ptr<Runtime> m_runtime;
    Director* m_director = nullptr;
    std::function<bool(const std::string&)> m_shot;
    std::function<void()> m_observer;

    bool m_fingerDown = false;
    Vec2 m_finger;
};

} // namespace snug::reliability
