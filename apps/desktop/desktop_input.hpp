#pragma once

#include <cstdint>
#include <map>
#include <string>

union SDL_Event;

namespace snug {

class Runtime;

// What an SDL event asks of the desktop host, beyond the touches and back key that go straight to the
// runtime.
enum class HostCommand {
    None,
    Quit,
    EnterBackground,  // focus lost or window minimised
    EnterForeground,  // focus gained or window restored
    Resized,          // the drawable changed size: read it again and tell the renderer and the director
    Squeeze,          // send squeezeText() to the game as the host's view squeeze
    LoseContext,      // throw the GL context away and build a new one, as a device might
    Screenshot,       // save the next frame as a PNG
    ToggleFullscreen, // between the window and desktop fullscreen
};

// The desktop's keys besides the back keys (Escape, Backspace, AC_Back).
inline constexpr const char* kDesktopKeyHelp =
    "F11, Alt+Enter: fullscreen   F12: screenshot (beside the photos)";
// The developer's keys, only with --debug-keys: a child is one key away from them otherwise.
inline constexpr const char* kDesktopDebugKeyHelp =
    "S: view squeeze 100 -> 90 -> 80 -> 100   F9: lose and rebuild the GL context";

// Turns SDL events into the runtime's input: the left mouse button as finger 0, real touches
// (SDL_FINGER*) as fingers 1..63, Escape, Backspace and AC_Back as the back key. SDL's 64-bit finger
// ids map onto small ids that stay the same while the finger is down and are handed out again once it
// is lifted; a finger that finds every id taken is dropped with one log line. The runtime checks every
// point (a NaN never reaches the game); the runtime it is given must outlive each handle() call.
class DesktopInput {
public:
    // The id the left mouse button's finger has; touches take the ids above it, up to this.
    static constexpr int kMouseFinger = 0;
    static constexpr int kLastTouchFinger = 63;

    // The sizes that map event coordinates onto drawable pixels, which the director's frame size uses.
    // Mouse events come in window coordinates; touch events as fractions of the window.
    void setSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

    // Feeds one event to the runtime or returns what the host must do with it. `windowId` is the
    // game window's SDL id: other windows' events (a message box's) are ignored.
    HostCommand handle(const SDL_Event& event, Runtime& runtime, std::uint32_t windowId);

    // Whether S and F9 (the view squeeze and the context loss) do anything; off unless asked for.
    void setDebugKeys(bool on) { m_debugKeys = on; }

    // Ends every finger that is down, as a touch cancel (the window lost focus mid-drag).
    void cancelTouches(Runtime& runtime);

    // The squeeze percent the last HostCommand::Squeeze asked for ("90", "80", "100").
    [[nodiscard]] const std::string& squeezeText() const { return m_squeezeText; }
    [[nodiscard]] bool inBackground() const { return m_background; }
    // Fingers down, the mouse included.
    [[nodiscard]] std::size_t fingersDown() const { return m_fingers.size() + (m_mouseDown ? 1 : 0); }

private:
    HostCommand handleWindowEvent(const SDL_Event& event, Runtime& runtime, std::uint32_t windowId);
    HostCommand handleKey(const SDL_Event& event, Runtime& runtime);
    void handleFinger(const SDL_Event& event, Runtime& runtime);
    // The smallest id no finger down has, or -1 when all are taken.
    [[nodiscard]] int freeFingerId() const;

    int m_windowWidth = 1, m_windowHeight = 1;
    int m_drawableWidth = 1, m_drawableHeight = 1;
    bool m_mouseDown = false;
    float m_mouseX = 0, m_mouseY = 0; // drawable pixels
    struct Finger {
        int id;
        float x, y; // drawable pixels, the last finite place SDL reported
    };
    std::map<std::int64_t, Finger> m_fingers; // by SDL's finger id
    bool m_background = false;
    bool m_debugKeys = false;
    int m_squeezeStep = 0; // index into the 100, 90, 80 cycle of the last request
    std::string m_squeezeText = "100";
};

} // namespace snug
