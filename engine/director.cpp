/*
 * Holds the process's one director, which owns the scenes and the texture cache and runs the
 * frame. mainLoop() swaps in a waiting scene, delivers network replies, moves schedules and
 * actions on, then draws. A scene given to replaceScene() waits in m_next until that swap. After a
 * lost graphics context, contextLost() and then contextRestored() bring back textures first and
 * render targets after them.
 */
#include "engine/director.hpp"

#include "engine/draw_context.hpp"
#include "engine/layer.hpp"
#include "engine/log.hpp"
#include "engine/render_texture.hpp"
#include "engine/services/http_client.hpp"
#include "engine/services/picture_decoder.hpp"
#include "engine/services/renderer.hpp"
#include "engine/texture_cache.hpp"

#include <cassert>
#include <cstdlib>

namespace snug {
namespace {
Director* g_director = nullptr;
} // namespace

Director::Director(const Services& services, const AssetSource* assets)
    : m_services(services), m_assets(assets), m_renderTargets(std::make_shared<RenderTargetRegistry>()) {

    assert(services.renderer && services.audio && services.http && services.store && services.host &&
           services.messageBox);
    assert(!g_director && "one director per process");
    g_director = this;
    // Static, so it outlives the texture cache that is given a reference to it.
    static const CompositePictureDecoder noFormats{};
    if (!services.pictures) {
        logError("director: the host named no picture decoder; every picture is missing");
    }
    m_textures =
        std::make_unique<TextureCache>(*services.renderer, services.pictures ? *services.pictures : noFormats,
                                       DecodePool::defaultWorkers(), services.laterPictures);
}

Director::~Director() {
    // Scenes go first: their nodes unregister from the parts below while those still exist.
    if (m_next) {
        // A waiting scene gets its onEnter() only in swapScene(), so it is cleaned up without an
        // onExit().
        m_next->cleanup();
    }
    if (m_running) {
        m_running->onExit();
        m_running->cleanup();
    }
    m_next.reset();
    m_running.reset();
    m_textures->removeAllTextures();
    // Cleared last, so the scenes' teardown can still reach the director through instance().
    g_director = nullptr;
}

std::uint32_t Director::nextParticleSeed() {
    const std::uint32_t seed = m_nextParticleSeed;
    // Unsigned arithmetic wraps at 32 bits, as this sequence needs. After reseedParticles(0) the
    // calls return 0, then 1013904223.
    m_nextParticleSeed = m_nextParticleSeed * 1664525u + 1013904223u;
    return seed;
}

Director* Director::current() {
    return g_director;
}

Director& Director::instance() {
    if (!g_director) {
        logError("director: used before the host created it");
        std::abort();
    }
    return *g_director;
}

void Director::setFrameSize(float width, float height) {
    m_frameSize = {width, height};
    m_hasView = true;
}

void Director::setDesignResolution(float width, float height) {
    m_designSize = {width, height};
}

// With a 2048x1536 window and a 1024x768 design, window point (512, 384) becomes (256, 768 - 192)
// = (256, 576). A window side of zero gives scale 1 instead of a division by zero.
Vec2 Director::convertToGL(Vec2 viewPoint) const {
    const float sx = m_frameSize.width > 0 ? m_designSize.width / m_frameSize.width : 1;
    const float sy = m_frameSize.height > 0 ? m_designSize.height / m_frameSize.height : 1;
    return {viewPoint.x * sx, m_designSize.height - viewPoint.y * sy};
}

Vec2 Director::convertToView(Vec2 glPoint) const {
    const float sx = m_designSize.width > 0 ? m_frameSize.width / m_designSize.width : 1;
    const float sy = m_designSize.height > 0 ? m_frameSize.height / m_designSize.height : 1;
    return {glPoint.x * sx, (m_designSize.height - glPoint.y) * sy};
}

// Only the first scene is entered at once; with one already running, the new scene waits for the
// next frame.
void Director::runWithScene(std::shared_ptr<Scene> scene) {
    if (m_running) {
        replaceScene(std::move(scene));
        return;
    }
    m_running = std::move(scene);
    if (m_running) {
        m_running->onEnter();
    }
}

void Director::replaceScene(std::shared_ptr<Scene> scene) {
    // Naming the waiting scene again must not clean it up, since it is still going to run. A null
    // scene withdraws the waiting one, and the running scene stays.
    if (m_next && m_next != scene) {
        // A second replace in the same frame wins; the first never ran.
        m_next->cleanup();
    }
    m_next = std::move(scene);
}

void Director::swapScene() {
    if (!m_next) {
        return;
    }
    std::shared_ptr<Scene> old = std::move(m_running);
    // The move empties m_next before any scene callback runs, so a replaceScene() made in onExit()
    // or onEnter() is kept for the next frame. During the old scene's onExit(), runningScene()
    // already returns the new one.
    m_running = std::move(m_next);
    if (old) {
        old->onExit();
        old->cleanup();
    }
    // This reference has to go before the cache is swept, or the old scene's textures would still
    // count as used.
    old.reset();
    // What only the old scene showed goes now, before the new scene's pictures are decoded for its first
    // frame, so two scenes' pictures are never held at once.
    m_textures->removeUnusedTextures();
    m_running->onEnter();
}

void Director::mainLoop(double dt) {
    if (dt < 0) {
        dt = m_interval;
    }
    swapScene();
    // Outside the pause check, so replies arrive while the game is paused.
    m_services.http->dispatchReplies();
    if (!m_paused) {
        m_scheduler.update(dt);
        m_actions.update(dt);
    }
    drawScene();
    ++m_frames;
}

void Director::restoreWindowTarget() {
    m_services.renderer->bindTarget(TextureHandle{}, m_designSize.width, m_designSize.height);
}

void Director::drawScene() {
    Renderer& renderer = *m_services.renderer;
    renderer.beginFrame();
    if (m_textures->beginFrame()) {
        m_renderTargets->restoreAll(); // a picture drawn into them before its pixels came has them now
    }
    // Bound after restoreAll(), which draws into other targets.
    restoreWindowTarget();
    renderer.clear({0, 0, 0, 1});
    if (m_running) {
        DrawContext context(renderer, m_designSize);
        m_running->visit(context, {});
        context.flush();
    }
    renderer.endFrame();
}

void Director::contextLost() {
    m_services.renderer->contextLost();
    m_textures->contextLost();
}

void Director::contextRestored() {
    // The pictures start decoding first: the workers run while the renderer rebuilds its program and
    // targets.
    m_textures->beginRestore();
    m_services.renderer->contextRestored();
    m_textures->contextRestored();
    // Last, because the recorded draws need the textures restored just above.
    m_renderTargets->restoreAll();
}

void Director::purgeCachedTextures() {
    m_textures->removeUnusedTextures();
}

} // namespace snug
