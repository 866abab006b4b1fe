#pragma once

#include <memory>

namespace snug {
class Node;
}

// The application object: one per process, created by the first surface creation and alive until the
// process ends (or a test resets it). It holds no game state; it answers the engine's lifecycle calls.
class AppDelegate {
public:
    AppDelegate();
    ~AppDelegate();
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // The registered application object, or nullptr before the first surface creation.
    static AppDelegate* sharedApplication();

    // Launch finished: design space, frame interval, the game thread's task queue, the splash scene.
    bool applicationDidFinishLaunching();
    // The app went to the background: frames stop, the scene and the music pause.
    void applicationDidEnterBackground();
    // The app comes back: the scene and the music go on where they paused.
    void applicationWillEnterForeground();

private:
    // Runs the host-thread tasks each frame; not part of any scene, so scene changes never stop it.
    std::shared_ptr<snug::Node> m_gameThreadHook;
};

// --- the one start-up path of every host (Android renderer, desktop window, headless runner) ----------
// The host creates the director on its services first, then calls these on the game thread.

// The graphics surface was created, `width` x `height` pixels. The first call (the director has no view
// yet, or no application object exists) sets the frame size, creates the application object and launches the
// game; any later call is a re-creation after a lost context: graphics state is rebuilt and
// "event_come_to_foreground" is posted, while the running scene and the music stay as they are.
void onSurfaceCreated(int width, int height);

// One frame, while the frame loop is started; skipped before launch and while in the background.
void onDrawFrame();

// The host's pause and resume; ignored before launch.
void onHostPause();
void onHostResume();

// Drops the application object and the game thread's waiting tasks, so a test can launch again on a
// fresh director. The director itself belongs to the test.
void resetApplication();
