#include "apps/desktop/desktop_input.hpp"

#include "engine/director.hpp"
#include "engine/touch.hpp"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <vector>

namespace snug {
namespace {

// The mouse is finger 0, as the headless runner's finger; touches take the ids above it.
constexpr int kMouseFinger = 0;
constexpr std::array<const char*, 3> kSqueezeCycle = {"100", "90", "80"};

} // namespace

void DesktopInput::setSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    m_windowWidth = windowWidth > 0 ? windowWidth : 1;
    m_windowHeight = windowHeight > 0 ? windowHeight : 1;
    m_drawableWidth = drawableWidth > 0 ? drawableWidth : 1;
    m_drawableHeight = drawableHeight > 0 ? drawableHeight : 1;
}

int DesktopInput::fingerId(std::int64_t sdlFinger) {
    if (const auto it = m_fingers.find(sdlFinger); it != m_fingers.end()) {
        return it->second.id;
    }
    // The smallest free id, so ids stay small however many touches come and go.
    int id = kMouseFinger + 1;
    while (std::any_of(m_fingers.begin(), m_fingers.end(),
                       [id](const auto& entry) { return entry.second.id == id; })) {
        ++id;
    }
    return id;
}

HostCommand DesktopInput::handle(const SDL_Event& event, Director& director, std::uint32_t windowId) {
    const float mouseScaleX = static_cast<float>(m_drawableWidth) / static_cast<float>(m_windowWidth);
    const float mouseScaleY = static_cast<float>(m_drawableHeight) / static_cast<float>(m_windowHeight);
    switch (event.type) {
    case SDL_QUIT:
        return HostCommand::Quit;
    case SDL_APP_WILLENTERBACKGROUND:
        if (!m_background) {
            m_background = true;
            cancelTouches(director);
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
        return handleWindowEvent(event, director, windowId);
    case SDL_KEYDOWN:
        if (event.key.windowID != windowId && event.key.windowID != 0) {
            return HostCommand::None;
        }
        return handleKey(event, director);
    case SDL_MOUSEBUTTONDOWN:
        // Touches arrive as SDL_FINGER* events; SDL's mouse copies of them would press twice.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
            event.button.windowID != windowId || m_mouseDown || m_background) {
            return HostCommand::None;
        }
        m_mouseDown = true;
        m_mouseX = static_cast<float>(event.button.x) * mouseScaleX;
        m_mouseY = static_cast<float>(event.button.y) * mouseScaleY;
        {
            const TouchPoint point{kMouseFinger, {m_mouseX, m_mouseY}};
            director.touchesBegan({&point, 1});
        }
        return HostCommand::None;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID || !m_mouseDown) {
            return HostCommand::None;
        }
        m_mouseX = static_cast<float>(event.motion.x) * mouseScaleX;
        m_mouseY = static_cast<float>(event.motion.y) * mouseScaleY;
        {
            const TouchPoint point{kMouseFinger, {m_mouseX, m_mouseY}};
            director.touchesMoved({&point, 1});
        }
        return HostCommand::None;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
            !m_mouseDown) {
            return HostCommand::None;
        }
        m_mouseDown = false;
        m_mouseX = static_cast<float>(event.button.x) * mouseScaleX;
        m_mouseY = static_cast<float>(event.button.y) * mouseScaleY;
        {
            const TouchPoint point{kMouseFinger, {m_mouseX, m_mouseY}};
            director.touchesEnded({&point, 1});
        }
        return HostCommand::None;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const bool known = m_fingers.count(event.tfinger.fingerId) != 0;
        if ((event.type != SDL_FINGERDOWN && !known) ||
            (event.type == SDL_FINGERDOWN && (known || m_background))) {
            return HostCommand::None;
        }
        const Finger finger{fingerId(event.tfinger.fingerId),
                            event.tfinger.x * static_cast<float>(m_drawableWidth),
                            event.tfinger.y * static_cast<float>(m_drawableHeight)};
        const TouchPoint point{finger.id, {finger.x, finger.y}};
        if (event.type == SDL_FINGERDOWN) {
            m_fingers[event.tfinger.fingerId] = finger;
            director.touchesBegan({&point, 1});
        } else if (event.type == SDL_FINGERMOTION) {
            m_fingers[event.tfinger.fingerId] = finger;
            director.touchesMoved({&point, 1});
        } else {
            m_fingers.erase(event.tfinger.fingerId);
            director.touchesEnded({&point, 1});
        }
        return HostCommand::None;
    }
    default:
        return HostCommand::None;
    }
}

HostCommand DesktopInput::handleWindowEvent(const SDL_Event& event, Director& director,
                                            std::uint32_t windowId) {
    if (event.window.windowID != windowId) {
        return HostCommand::None;
    }
    switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
        return HostCommand::Quit;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        return HostCommand::Resized;
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
        if (m_background) {
            return HostCommand::None;
        }
        m_background = true;
        cancelTouches(director);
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

HostCommand DesktopInput::handleKey(const SDL_Event& event, Director& director) {
    if (event.key.repeat != 0) {
        return HostCommand::None;
    }
    switch (event.key.keysym.sym) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK:
        director.backKey();
        return HostCommand::None;
    case SDLK_s:
        if (!m_debugKeys) {
            return HostCommand::None;
        }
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

void DesktopInput::cancelTouches(Director& director) {
    std::vector<TouchPoint> points;
    if (m_mouseDown) {
        points.push_back({kMouseFinger, {m_mouseX, m_mouseY}});
        m_mouseDown = false;
    }
    for (const auto& [key, finger] : m_fingers) {
        points.push_back({finger.id, {finger.x, finger.y}});
    }
    m_fingers.clear();
    if (!points.empty()) {
        director.touchesCancelled(points);
    }
}

} // namespace snug
