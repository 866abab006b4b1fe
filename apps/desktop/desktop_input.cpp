/*
 * Translates SDL events into touches and back presses for the runtime, and returns a HostCommand
 * for what the host must do itself. handle() sorts events by type and passes window, key and
 * finger events to their own handlers; the mouse is dealt with in place. Positions are scaled to
 * drawable pixels, so setSizes() has to be called after each size change. m_mouseDown and
 * m_fingers record what the game believes is down, and m_background blocks new presses while the
 * game is paused.
 */
#include "apps/desktop/desktop_input.hpp"

#include "engine/log.hpp"
#include "runtime/runtime.hpp"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace snug {
namespace {

// The index starts at 0, so the first request sends "90", then "80", then "100".
constexpr std::array<const char*, 3> kSqueezeCycle = {"100", "90", "80"};

static_assert(DesktopInput::kLastTouchFinger <= Runtime::kMaxTouchId, "every finger id must reach the game");

void send(Runtime& runtime, TouchPhase phase, int id, float x, float y) {
    const HostTouch touch{id, x, y};
    runtime.touches(phase, {&touch, 1});
}

} // namespace

// Sizes of zero or less become 1, since handle() divides by the window's size and the scale must
// stay finite.
void DesktopInput::setSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    m_windowWidth = windowWidth > 0 ? windowWidth : 1;
    m_windowHeight = windowHeight > 0 ? windowHeight : 1;
    m_drawableWidth = drawableWidth > 0 ? drawableWidth : 1;
    m_drawableHeight = drawableHeight > 0 ? drawableHeight : 1;
}

// With ids 1 and 3 held the next finger gets 2. Id 0 is left out because it belongs to the mouse.
int DesktopInput::freeFingerId() const {
    // The smallest free id, so ids stay small however many touches come and go.
    for (int id = kMouseFinger + 1; id <= kLastTouchFinger; ++id) {
        if (std::none_of(m_fingers.begin(), m_fingers.end(),
                         [id](const auto& entry) { return entry.second.id == id; })) {
            return id;
        }
    }
    return -1;
}

HostCommand DesktopInput::handle(const SDL_Event& event, Runtime& runtime, std::uint32_t windowId) {
    // For a 1024-wide window with a 2048-wide drawable the scale is 2, so a click at x 300 reaches
    // the game as 600.
    const float mouseScaleX = static_cast<float>(m_drawableWidth) / static_cast<float>(m_windowWidth);
    const float mouseScaleY = static_cast<float>(m_drawableHeight) / static_cast<float>(m_windowHeight);
    switch (event.type) {
    case SDL_QUIT:
        return HostCommand::Quit;
    case SDL_APP_WILLENTERBACKGROUND:
        // The flag is shared with the focus and minimise events, so whichever comes first pauses
        // the game and the others return None. Touches are cancelled here, before the host acts on
        // the command, so the runtime hears of the cancel before pause().
        if (!m_background) {
            m_background = true;
            cancelTouches(runtime);
            return HostCommand::EnterBackground;
        }
        return HostCommand::None;
    case SDL_APP_DIDENTERFOREGROUND:
        if (m_background) {
            m_background = false;
            return HostCommand::EnterForeground;
        }
        return HostCommand::None;
    case SDL_WINDOWEVENT:
        return handleWindowEvent(event, runtime, windowId);
    case SDL_KEYDOWN:
        // SDL reports window 0 when no window has the keyboard focus; such keys still count as the
        // game's.
        if (event.key.windowID != windowId && event.key.windowID != 0) {
            return HostCommand::None;
        }
        return handleKey(event, runtime);
    case SDL_MOUSEBUTTONDOWN:
        // Touches arrive as SDL_FINGER* events; SDL's mouse copies of them would press twice.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
            event.button.windowID != windowId || m_mouseDown || m_background) {
            return HostCommand::None;
        }
        m_mouseDown = true;
        m_mouseX = static_cast<float>(event.button.x) * mouseScaleX;
        m_mouseY = static_cast<float>(event.button.y) * mouseScaleY;
        send(runtime, TouchPhase::Began, kMouseFinger, m_mouseX, m_mouseY);
        return HostCommand::None;
    case SDL_MOUSEMOTION:
        // Motion counts only during a press that was sent as Began. After cancelTouches() the rest
        // of the drag is ignored, and so is its release.
        if (event.motion.which == SDL_TOUCH_MOUSEID || !m_mouseDown) {
            return HostCommand::None;
        }
        m_mouseX = static_cast<float>(event.motion.x) * mouseScaleX;
        m_mouseY = static_cast<float>(event.motion.y) * mouseScaleY;
        send(runtime, TouchPhase::Moved, kMouseFinger, m_mouseX, m_mouseY);
        return HostCommand::None;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
            !m_mouseDown) {
            return HostCommand::None;
        }
        m_mouseDown = false;
        m_mouseX = static_cast<float>(event.button.x) * mouseScaleX;
        m_mouseY = static_cast<float>(event.button.y) * mouseScaleY;
        send(runtime, TouchPhase::Ended, kMouseFinger, m_mouseX, m_mouseY);
        return HostCommand::None;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        handleFinger(event, runtime);
        return HostCommand::None;
    default:
        return HostCommand::None;
    }
}

void DesktopInput::handleFinger(const SDL_Event& event, Runtime& runtime) {
    const float x = event.tfinger.x * static_cast<float>(m_drawableWidth);
    const float y = event.tfinger.y * static_cast<float>(m_drawableHeight);
    const bool finite = std::isfinite(x) && std::isfinite(y);
    const auto known = m_fingers.find(event.tfinger.fingerId);
    if (event.type == SDL_FINGERDOWN) {
        // A finger ignored here gets no entry in the map, so its later motion and lift are dropped
        // below and the game never sees half a touch.
        if (known != m_fingers.end() || m_background) {
            return;
        }
        const int id = freeFingerId();
        if (id < 0) {
            log("desktop: a new touch while the finger ids %d..%d are all down: dropped", kMouseFinger + 1,
                kLastTouchFinger);
            return;
        }
        // A place that is no number goes to the runtime as it came (the runtime drops it) but is not
        // kept: a later lift or cancel is sent from the last place that was a number.
        m_fingers[event.tfinger.fingerId] = Finger{id, finite ? x : 0.0f, finite ? y : 0.0f};
        send(runtime, TouchPhase::Began, id, x, y);
        return;
    }
    if (known == m_fingers.end()) {
        return;
    }
    Finger& finger = known->second;
    if (finite) {
        finger.x = x;
        finger.y = y;
    }
    if (event.type == SDL_FINGERMOTION) {
        send(runtime, TouchPhase::Moved, finger.id, x, y);
        return;
    }
    // The finger lifts where it last was when SDL's place for it is no number: the game must hear
    // of the end, or it would keep the finger down for good.
    const Finger lifted = finger;
    m_fingers.erase(known);
    send(runtime, TouchPhase::Ended, lifted.id, lifted.x, lifted.y);
}

HostCommand DesktopInput::handleWindowEvent(const SDL_Event& event, Runtime& runtime,
                                            std::uint32_t windowId) {
    if (event.window.windowID != windowId) {
        return HostCommand::None;
    }
    switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
        return HostCommand::Quit;
    // SDL sends this event for changes the program makes as well as the user's, so it covers the
    // fullscreen switch. SDL_WINDOWEVENT_RESIZED follows only the user's or system's changes and
    // would repeat this one.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        return HostCommand::Resized;
    case SDL_WINDOWEVENT_FOCUS_LOST:
    // Minimising can bring both events; the second finds m_background set and does not pause
    // again.
    case SDL_WINDOWEVENT_MINIMIZED:
        if (m_background) {
            return HostCommand::None;
        }
        m_background = true;
        cancelTouches(runtime);
        return HostCommand::EnterBackground;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
        if (!m_background) {
            return HostCommand::None;
        }
        m_background = false;
        return HostCommand::EnterForeground;
    default:
        return HostCommand::None;
    }
}

HostCommand DesktopInput::handleKey(const SDL_Event& event, Runtime& runtime) {
    // A held key acts once: otherwise holding F11 would keep switching fullscreen and holding
    // Escape would send back after back.
    if (event.key.repeat != 0) {
        return HostCommand::None;
    }
    switch (event.key.keysym.sym) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK:
        // The desktop has no back animation of its own: where the game would let the host leave, the
        // window simply stays.
        (void)runtime.back();
        return HostCommand::None;
    case SDLK_s:
        if (!m_debugKeys) {
            return HostCommand::None;
        }
        // The text is stored before the command is returned, because the host reads squeezeText()
        // when it applies it.
        m_squeezeStep = (m_squeezeStep + 1) % static_cast<int>(kSqueezeCycle.size());
        m_squeezeText = kSqueezeCycle[static_cast<std::size_t>(m_squeezeStep)];
        return HostCommand::Squeeze;
    case SDLK_F9:
        return m_debugKeys ? HostCommand::LoseContext : HostCommand::None;
    case SDLK_F11:
        return HostCommand::ToggleFullscreen;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return (event.key.keysym.mod & KMOD_ALT) != 0 ? HostCommand::ToggleFullscreen : HostCommand::None;
    case SDLK_F12:
        return HostCommand::Screenshot;
    default:
        return HostCommand::None;
    }
}

// Gathers the mouse and all fingers at their last known places and sends them as one Cancelled
// call, or none when nothing is down. The records are cleared before that call, so a button or
// finger released later finds no press and sends no second ending.
void DesktopInput::cancelTouches(Runtime& runtime) {
    std::vector<HostTouch> points;
    if (m_mouseDown) {
        points.push_back({kMouseFinger, m_mouseX, m_mouseY});
        m_mouseDown = false;
    }
    for (const auto& [key, finger] : m_fingers) {
        points.push_back({finger.id, finger.x, finger.y});
    }
    m_fingers.clear();
    if (!points.empty()) {
        runtime.touches(TouchPhase::Cancelled, points);
    }
}

} // namespace snug
