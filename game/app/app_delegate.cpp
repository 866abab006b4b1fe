#include "game/app/app_delegate.hpp"

#include "engine/director.hpp"
#include "engine/layer.hpp"
#include "engine/node.hpp"
#include "engine/services/audio_player.hpp"
#include "game/app/navigation.hpp"
#include "game/common/game_thread_queue.hpp"
#include "game/common/layout.hpp"

namespace {

constexpr double kFrameInterval = 1.0 / 60.0;

} // namespace

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() {
    if (m_gameThreadHook) {
        m_gameThreadHook->onExit();
        m_gameThreadHook->cleanup();
    }
}

bool AppDelegate::applicationDidFinishLaunching() {
    auto& director = snug::Director::instance();
    // The projection is always orthographic and the view is the director's own: nothing to set for them.
    director.setDesignResolution(kDesignWidth, kDesignHeight);
    director.setDisplayStats(false);
    director.setAnimationInterval(kFrameInterval);

    // A node outside every scene, marked as entered so that the scheduler runs it on each frame.
    m_gameThreadHook = snug::Node::create();
    m_gameThreadHook->onEnter();
    m_gameThreadHook->schedule([](float) { drainGameThreadQueue(); }, 0, "game thread queue");

    director.runWithScene(sceneFor(Screen::Splash));
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    auto& director = snug::Director::instance();
    director.stopAnimation();
    director.pause();
    director.audio().pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    auto& director = snug::Director::instance();
    director.stopAnimation();
    director.resume();
    director.startAnimation();
    director.audio().resumeBackgroundMusic();
}

void AppDelegate::applicationDidRecreateSurface() {
    auto& director = snug::Director::instance();
    director.contextLost();
    director.contextRestored();
    director.notificationCenter().post("event_come_to_foreground", nullptr);
    director.restoreWindowTarget();
}
