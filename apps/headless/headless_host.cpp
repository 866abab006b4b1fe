/*
 * Plays the game without a window by turning finger moves, waits and life-cycle events into calls
 * on the runtime. The constructor settles on a GLES2 renderer over EGL or on the null renderer,
 * hands it to the runtime with the other services and draws the first frame. After that, press(),
 * move() and release() share the finger's state and each accepted one ends in a frame, while
 * wait() turns seconds into frames. The runtime holds plain pointers to the services, so they must
 * outlive it.
 */
#include "apps/headless/headless_host.hpp"

#include "apps/host_common/png_writer.hpp"
#include "engine/backends/egl/headless_egl_context.hpp"
#include "engine/backends/gles2/gles2_renderer.hpp"
#include "engine/backends/jpeg/jpeg_decoder.hpp"
#include "engine/backends/null/null_renderer.hpp"
#include "engine/backends/stb/image_decoder.hpp"
#include "engine/director.hpp"
#include "game/app/host_entry.hpp"
#include "runtime/runtime.hpp"

#include <cmath>
#include <cstdio>
#include <vector>

namespace snug {
namespace {

// The one finger of a tour; the desktop's mouse uses the same id.
constexpr int kFingerId = 0;

} // namespace

// Flushed at once, so the line is out even when stdout is a buffered pipe and the run stops soon
// after.
void PrintedMessageBox::show(const std::string& text, const std::string& title) {
    std::printf("message box: %s: %s\n", title.c_str(), text.c_str());
    std::fflush(stdout);
}

HeadlessHost::HeadlessHost(int width, int height, const std::string& assetDir, HeadlessGraphics graphics,
                           const std::filesystem::path& photoFolder, const AssetSource* assets)
    : m_width(width), m_height(height), m_photos(photoFolder, [] { return std::string("photo"); }) {
    if (graphics == HeadlessGraphics::Egl) {
        m_egl = std::make_unique<HeadlessEglContext>();
        if (!m_egl->ok()) {
            m_fallbackReason = "no EGL context: " + m_egl->error();
        } else {
            m_gles2 = std::make_unique<Gles2Renderer>();
            if (!m_gles2->ok()) {
                m_fallbackReason = "the EGL context cannot run the GLES2 renderer";
            }
        }
        // Whichever step failed, both objects go, the renderer before its context. The empty
        // m_gles2 is what selects the null renderer below and makes drawsPixels() false.
        if (!m_fallbackReason.empty()) {
            m_gles2.reset();
            m_egl.reset();
        }
    }
    Renderer* renderer = nullptr;
    if (m_gles2) {
        // The present callback keeps a plain pointer to the EGL object. It stays valid because the
        // destructor resets m_egl last and loseContext() rebuilds the context inside the same
        // object.
        m_gles2->useOffscreenWindow(width, height);
        // Where a window would swap, wait for the previous frame, or the frames pile up in the GL.
        m_gles2->setPresent([egl = m_egl.get()] { egl->endFrame(); });
        renderer = m_gles2.get();
    } else {
        m_null = std::make_unique<NullRenderer>();
        renderer = m_null.get();
    }

    // Static, so the decoders are built once and outlive each host. The composite points at the
    // other two, which therefore come first.
    static const StbPngDecoder png;
    static const TurboJpegDecoder jpeg;
    static const CompositePictureDecoder pictures{&png, &jpeg};
    RuntimeConfig config;
    config.services = {renderer, &m_audio, &m_http, &m_store, &m_host, &m_messageBox, &m_photos, &pictures};
    config.assets = assets;
    config.assetFolder = assetDir; // the offscreen window keeps its size: no viewport to follow
    m_runtime = std::make_unique<Runtime>(std::move(config));
    m_runtime->surfaceCreated(width, height);
    frame();
}

HeadlessHost::~HeadlessHost() {
    // The runtime goes first, while the renderer and the services it points to still exist.
    m_runtime.reset();
    m_gles2.reset(); // with its context still current
    m_egl.reset();
}

Director& HeadlessHost::director() {
    return m_runtime->director();
}

Vec2 HeadlessHost::toView(Vec2 design) const {
    return m_runtime->director().convertToView(design);
}

void HeadlessHost::press(Vec2 design) {
    // Kept in view units, so release() can end the touch at the last place without being given
    // one.
    m_finger = toView(design);
    m_fingerDown = true;
    const HostTouch touch{kFingerId, m_finger.x, m_finger.y};
    m_runtime->touches(TouchPhase::Began, {&touch, 1});
    frame();
}

void HeadlessHost::move(Vec2 design) {
    // A move without a press is dropped and runs no frame.
    if (!m_fingerDown) {
        return;
    }
    m_finger = toView(design);
    const HostTouch touch{kFingerId, m_finger.x, m_finger.y};
    m_runtime->touches(TouchPhase::Moved, {&touch, 1});
    frame();
}

void HeadlessHost::release() {
    if (!m_fingerDown) {
        return;
    }
    m_fingerDown = false;
    const HostTouch touch{kFingerId, m_finger.x, m_finger.y};
    m_runtime->touches(TouchPhase::Ended, {&touch, 1});
    frame();
}

void HeadlessHost::backKey() {
    (void)m_runtime->back();
    frame();
}

void HeadlessHost::frame() {
    m_runtime->step();
}

void HeadlessHost::frames(int count) {
    for (int i = 0; i < count; ++i) {
        frame();
    }
}

// Rounds up: 0.6 seconds at an interval of 0.25 is 2.4 intervals and so 3 frames. The check on the
// interval also keeps the division from meeting a zero.
void HeadlessHost::wait(double seconds) {
    const double interval = m_runtime->director().animationInterval();
    if (seconds <= 0 || interval <= 0) {
        return;
    }
    // A hair under a whole number of intervals still counts as that number, not one more.
    frames(static_cast<int>(std::ceil(seconds / interval - 1e-9)));
}

// Runs no frame of its own, unlike the touches.
void HeadlessHost::squeeze(const std::string& percentText) {
    AndroidJNI::ScaleMyView(percentText.c_str());
}

void HeadlessHost::enterBackground() {
    m_runtime->pause();
}

void HeadlessHost::enterForeground() {
    m_runtime->resume();
}

// The null renderer has no context to lose, so there only the surface call is made.
bool HeadlessHost::loseContext() {
    if (m_egl) {
        m_egl->destroyContext();
        if (!m_egl->createContext()) {
            m_lastError = "no new EGL context after the loss: " + m_egl->error();
            m_runtime->director().contextLost(); // nothing may reach the dead context any more
            return false;
        }
    }
    m_runtime->surfaceCreated(m_width, m_height);
    return true;
}

// A success leaves m_lastError as it was, so the text means something only after a false.
bool HeadlessHost::screenshot(const std::string& path) {
    if (!m_gles2) {
        m_lastError = "the null renderer draws no pixels";
        return false;
    }
    m_runtime->director().drawScene();
    const std::vector<std::uint8_t> pixels = m_gles2->readPixels(kWindowTarget, 0, 0, m_width, m_height);
    if (!writePng(path, m_width, m_height, pixels)) {
        m_lastError = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace snug
