#include "tests/reliability/game_host.hpp"

#include "apps/headless/tour_step.hpp"
#include "engine/backends/jpeg/jpeg_decoder.hpp"
#include "engine/backends/stb/image_decoder.hpp"
#include "engine/director.hpp"
#include "engine/touch.hpp"
#include "game/app/host_entry.hpp"
#include "runtime/runtime.hpp"

#include <cmath>
#include <vector>

namespace snug::reliability {
namespace {

// The runner's finger; multi-touch events use other ids next to it.
constexpr int kTourFinger = 0;

} // namespace

// The services in parts are plain pointers that the host does not own, so the caller must keep
// them alive longer than the host. The surface is announced before the first step, so a new host
// has already run one step when the caller gets it.
GameHost::GameHost(const std::string& assetDir, HostParts parts, int width, int height)
    : m_width(width), m_height(height), m_recreateContext(std::move(parts.recreateContext)) {
    m_host.setPresent(false);
    // Static because the runtime keeps a pointer to the composite, which itself points to the
    // other two; they are shared by all hosts and outlive each of them.
    static const StbPngDecoder png;
    static const TurboJpegDecoder jpeg;
    static const CompositePictureDecoder pictures{&png, &jpeg};
    RuntimeConfig config;
    config.services = Services{parts.renderer ? parts.renderer : &m_nullRenderer,
                               parts.audio ? parts.audio : &m_audio,
                               parts.http ? parts.http : &m_http,
                               parts.store ? parts.store : &m_store,
                               &m_host,
                               &m_messageBox,
                               nullptr,
                               &pictures};
    config.assetFolder = assetDir;
    config.analyticsEndpoint = parts.analyticsEndpoint;
    m_runtime = std::make_unique<Runtime>(std::move(config));
    m_director = &m_runtime->director();
    m_runtime->surfaceCreated(width, height);
    m_runtime->step();
}

GameHost::~GameHost() = default;

Vec2 GameHost::toView(Vec2 design) const {
    return m_director->convertToView(design);
}

// Sends the finger at m_finger, so press and move update that first. A release leaves it alone and
// so ends the touch at the last position.
void GameHost::tourFinger(TouchPhase phase) {
    const HostTouch touch{kTourFinger, m_finger.x, m_finger.y};
    m_runtime->touches(phase, {&touch, 1});
    frame();
}

void GameHost::press(Vec2 design) {
    m_finger = toView(design);
    m_fingerDown = true;
    tourFinger(TouchPhase::Began);
}

// A move with no finger down is dropped, so the game is never sent a Moved from the tour finger
// without a Began before it.
void GameHost::move(Vec2 design) {
    if (!m_fingerDown) {
        return;
    }
    m_finger = toView(design);
    tourFinger(TouchPhase::Moved);
}

void GameHost::release() {
    if (!m_fingerDown) {
        return;
    }
    m_fingerDown = false;
    tourFinger(TouchPhase::Ended);
}

void GameHost::touches(TouchPhase phase, std::span<const Finger> fingers) {
    // Straight to the director, past the runtime's checks: the monkey's bad events include points far
    // outside the window (beyond what the runtime lets through), and every seed's run and replay stay
    // as they were recorded only while those points still reach the game.
    std::vector<TouchPoint> points;
    // All fingers go into one event, followed by one frame. The tour finger's own position and
    // down flag are not touched here.
    points.reserve(fingers.size());
    for (const Finger& f : fingers) {
        points.push_back({f.id, toView(f.at)});
    }
    switch (phase) {
    case TouchPhase::Began:
        m_director->touchesBegan(points);
        break;
    case TouchPhase::Moved:
        m_director->touchesMoved(points);
        break;
    case TouchPhase::Ended:
        m_director->touchesEnded(points);
        break;
    case TouchPhase::Cancelled:
        m_director->touchesCancelled(points);
        break;
    }
    frame();
}

void GameHost::backKey() {
    // Whether the game would let a host leave here does not matter: the monkey stays.
    (void)m_runtime->back();
    frame();
}

void GameHost::frame() {
    m_runtime->step();
    if (m_observer) {
        m_observer();
    }
}

void GameHost::frames(int count) {
    for (int i = 0; i < count; ++i) {
        frame();
    }
}

void GameHost::wait(double seconds) {
    const double interval = m_director->animationInterval();
    if (seconds <= 0 || interval <= 0) {
        return;
    }
    // Rounds up to whole frames: at an interval of 1/60 s, 0.31 s is 18.6 and becomes 19 frames.
    // The small subtraction keeps 0.3 s at 18 when the division lands just above it.
    frames(static_cast<int>(std::ceil(seconds / interval - 1e-9)));
}

void GameHost::squeeze(const std::string& percentText) {
    AndroidJNI::ScaleMyView(percentText.c_str());
}

void GameHost::enterBackground() {
    m_runtime->pause();
}

void GameHost::enterForeground() {
    m_runtime->resume();
}

// The new context must exist before surfaceCreated, on which the game restores its graphics. If
// none can be made, the game hears only of the loss. With no recreate function, as with the null
// renderer, the game just gets the notification.
bool GameHost::loseContext() {
    if (m_recreateContext && !m_recreateContext()) {
        m_director->contextLost();
        return false;
    }
    m_runtime->surfaceCreated(m_width, m_height);
    return true;
}

bool GameHost::play(const TourStep& step, std::string* error) {
    // With no shot handler set, a shot counts as taken, so tours with shots also run in tests that
    // save no pictures.
    auto shot = [this](const TourStep& shotStep) { return !m_shot || m_shot(shotStep.text); };
    if (playTourStep(*this, step, shot)) {
        return true;
    }
    if (error) {
        const std::string why = step.kind == TourStep::Kind::Shot ? "shot " + step.text + " failed"
                                                                  : "no new graphics context after the loss";
        *error = "line " + std::to_string(step.line) + ": " + why;
    }
    return false;
}

} // namespace snug::reliability
