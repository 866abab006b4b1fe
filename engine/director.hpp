#pragma once

#include "engine/action_manager.hpp"
#include "engine/geometry.hpp"
#include "engine/notification_center.hpp"
#include "engine/scheduler.hpp"
#include "engine/touch.hpp"
#include "engine/touch_dispatcher.hpp"

#include <cstdint>
#include <memory>
#include <span>

namespace snug {

class AssetSource;
class AsyncPictureDecoder;
class AudioPlayer;
class RenderTargetRegistry;
class HostBridge;
class HttpClient;
class MessageBox;
class PhotoAlbum;
class PictureDecoder;
class Renderer;
class Scene;
class Store;
class TextureCache;

// The platform pieces a host hands to the director. The host owns them and keeps them alive for the
// director's whole life; none may be null (tests pass the null renderer and recording fakes), except
// `photos`, which is null where the host keeps no photos. `pictures` is the host's picture decoder,
// composed of the formats it has; without one every picture is missing. `laterPictures`, where the
// host has one (the page), decodes the files it accepts outside the frame.
struct Services {
    Renderer* renderer = nullptr;
    AudioPlayer* audio = nullptr;
    HttpClient* http = nullptr;
    Store* store = nullptr;
    HostBridge* host = nullptr;
    MessageBox* messageBox = nullptr;
    PhotoAlbum* photos = nullptr;
    const PictureDecoder* pictures = nullptr;
    AsyncPictureDecoder* laterPictures = nullptr;
};

// Runs one scene at a time and drives the frame: scene swap, replies, schedules, actions, drawing.
// Exactly one director exists while a host runs the game; the host creates and destroys it.
class Director {
public:
    // Assets come from `assets` (kept alive by the host), or from the process's fallback source when it
    // is null (see assetSource()).
    explicit Director(const Services& services, const AssetSource* assets = nullptr);
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // The director of this process, or nullptr before the host made one.
    static Director* current();
    static Director& instance();

    // --- view and design space -------------------------------------------------------------------
    // The window (or surface) size in pixels.
    void setFrameSize(float width, float height);
    [[nodiscard]] Size frameSize() const { return m_frameSize; }
    [[nodiscard]] bool hasView() const { return m_hasView; }
    // The design size, stretched on each axis to fill the window (exact fit).
    void setDesignResolution(float width, float height);
    // The design size: every scene lays out in it.
    [[nodiscard]] Size winSize() const { return m_designSize; }
    // Window pixels (origin top left) to design units (origin bottom left).
    [[nodiscard]] Vec2 convertToGL(Vec2 viewPoint) const;
    // Design units to window pixels (origin top left); the inverse of convertToGL.
    [[nodiscard]] Vec2 convertToView(Vec2 glPoint) const;
    void setDisplayStats(bool shown) { m_displayStats = shown; }
    [[nodiscard]] bool displayStats() const { return m_displayStats; }

    // --- scenes ----------------------------------------------------------------------------------
    void runWithScene(std::shared_ptr<Scene> scene);
    // Swaps the running scene at the start of the next frame, so a callback of the old scene finishes
    // safely on it. The old scene is released then.
    void replaceScene(std::shared_ptr<Scene> scene);
    [[nodiscard]] Scene* runningScene() const { return m_running.get(); }
    [[nodiscard]] Scene* pendingScene() const { return m_next.get(); }

    // --- frame loop ------------------------------------------------------------------------------
    void setAnimationInterval(double seconds) { m_interval = seconds; }
    [[nodiscard]] double animationInterval() const { return m_interval; }
    // Paused: schedules and actions stand still, frames are still drawn.
    void pause() { m_paused = true; }
    void resume() { m_paused = false; }
    [[nodiscard]] bool isPaused() const { return m_paused; }
    // The host draws frames only while the loop is started.
    void startAnimation() { m_animating = true; }
    void stopAnimation() { m_animating = false; }
    [[nodiscard]] bool isAnimating() const { return m_animating; }
    // One frame of `dt` seconds (the animation interval when negative).
    void mainLoop(double dt = -1);
    void drawScene();
    [[nodiscard]] std::uint64_t frameCount() const { return m_frames; }
    // Binds the window as the target of the draws that follow.
    void restoreWindowTarget();

    // --- input from the host ---------------------------------------------------------------------
    void touchesBegan(std::span<const TouchPoint> points) { m_touches.touchesBegan(points); }
    void touchesMoved(std::span<const TouchPoint> points) { m_touches.touchesMoved(points); }
    void touchesEnded(std::span<const TouchPoint> points) { m_touches.touchesEnded(points); }
    void touchesCancelled(std::span<const TouchPoint> points) { m_touches.touchesCancelled(points); }
    void backKey() { m_touches.backKey(); }

    // --- graphics context ------------------------------------------------------------------------
    void contextLost();
    // Rebuilds every texture and render target, then redraws each render target from its record.
    void contextRestored();
    // Drops textures nobody uses any more.
    void purgeCachedTextures();

    // --- parts -----------------------------------------------------------------------------------
    [[nodiscard]] Renderer& renderer() const { return *m_services.renderer; }
    [[nodiscard]] AudioPlayer& audio() const { return *m_services.audio; }
    [[nodiscard]] HttpClient& http() const { return *m_services.http; }
    [[nodiscard]] Store& store() const { return *m_services.store; }
    [[nodiscard]] HostBridge& host() const { return *m_services.host; }
    [[nodiscard]] MessageBox& messageBox() const { return *m_services.messageBox; }
    // The host's photo album, or nullptr where it keeps none.
    [[nodiscard]] PhotoAlbum* photos() const { return m_services.photos; }
    [[nodiscard]] TextureCache& textureCache() const { return *m_textures; }
    // The asset source the host named, or nullptr (the process's fallback is in force).
    [[nodiscard]] const AssetSource* ownAssets() const { return m_assets; }
    // The render textures alive on this director, redrawn after a context loss.
    [[nodiscard]] const std::shared_ptr<RenderTargetRegistry>& renderTargets() const {
        return m_renderTargets;
    }
    // The seed of the next particle emitter: each draws from a sequence of its own, seeded in creation
    // order, so a replayed session looks the same. Every call moves the sequence on.
    [[nodiscard]] std::uint32_t nextParticleSeed();
    void reseedParticles(std::uint32_t seed) { m_nextParticleSeed = seed; }
    [[nodiscard]] Scheduler& scheduler() { return m_scheduler; }
    [[nodiscard]] ActionManager& actionManager() { return m_actions; }
    [[nodiscard]] TouchDispatcher& touchDispatcher() { return m_touches; }
    [[nodiscard]] NotificationCenter& notificationCenter() { return m_notifications; }

private:
    void swapScene();

    Services m_services;
    const AssetSource* m_assets = nullptr;
    std::shared_ptr<RenderTargetRegistry> m_renderTargets;
    std::uint32_t m_nextParticleSeed = 0x2545F491u;
    Scheduler m_scheduler;
    ActionManager m_actions;
    TouchDispatcher m_touches;
    NotificationCenter m_notifications;
    std::unique_ptr<TextureCache> m_textures;
    std::shared_ptr<Scene> m_running;
    std::shared_ptr<Scene> m_next;
    Size m_frameSize{1024, 768};
    Size m_designSize{1024, 768};
    double m_interval = 1.0 / 60.0;
    std::uint64_t m_frames = 0;
    bool m_hasView = false;
    bool m_paused = false;
    bool m_animating = true;
    bool m_displayStats = false;
};

} // namespace snug
