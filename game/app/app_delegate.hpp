#pragma once

#include <memory>

namespace snug {
class Node;
}

// The application object: one per running game, owned by its runtime and created with it. It holds no
// game state; it answers the engine's lifecycle calls. The runtime calls it on the game thread.
class AppDelegate {
public:
    AppDelegate();
    ~AppDelegate();
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // Launch finished: design space, frame interval, the game thread's task queue, the splash scene.
    bool applicationDidFinishLaunching();
    // The app went to the background: frames stop, the scene and the music pause.
    void applicationDidEnterBackground();
    // The app comes back: the scene and the music go on where they paused.
    void applicationWillEnterForeground();
    // A new graphics surface came with a new context: the graphics objects (textures, targets,
    // shaders) are rebuilt, the scenes hear "event_come_to_foreground", and drawing points at the
    // window again; the scene graph and the music stay as they are.
    void applicationDidRecreateSurface();

private:
    // Runs the host-thread tasks each frame; not part of any scene, so scene changes never stop it.
    std::shared_ptr<snug::Node> m_gameThreadHook;
};
