// The desktop's event mapping, fed with SDL events built by hand: no window, no video driver. The
// events go through a runtime on the recording fakes to a layer that writes down what reaches the game.

#include "apps/desktop/desktop_input.hpp"
#include "engine/layer.hpp"
#include "runtime/runtime.hpp"
#include "tests/support/fake_services.hpp"

#include <SDL.h>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace snug {
namespace {

// The window id stamped on the built events and handed to handle() as the game's own; kWindow + 1
// therefore stands for some other window of the process.
constexpr std::uint32_t kWindow = 7;

// Writes down every touch event and back key it gets, touches as "phase id x,y" in window pixels.
class RecordingLayer final : public Layer {
public:
    std::vector<std::string> events;
    int backKeys = 0;

    void onTouchesBegan(const TouchSet& touches) override { record("began", touches); }
    void onTouchesMoved(const TouchSet& touches) override { record("moved", touches); }
    void onTouchesEnded(const TouchSet& touches) override { record("ended", touches); }
    void onTouchesCancelled(const TouchSet& touches) override { record("cancelled", touches); }
    void onBackKey() override { ++backKeys; }

private:
    void record(const char* phase, const TouchSet& touches) {
        // One entry per touch, not per event, so the expected lists read the same whether fingers
        // arrive together or one by one. The casts below cut off fractions, which keeps the
        // strings to whole pixels.
        for (const Touch* touch : touches) {
            const Vec2 at = touch->locationInView();
            events.push_back(std::string(phase) + " " + std::to_string(touch->id()) + " " +
                             std::to_string(static_cast<int>(at.x)) + "," +
                             std::to_string(static_cast<int>(at.y)));
        }
    }
};

// Coordinates are in window units, not drawable pixels. `which` names the mouse: 0 passes for a
// real one, while SDL_TOUCH_MOUSEID marks the mouse event SDL makes up from a touch.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = kWindow;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = kWindow;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives touch places as fractions of the window, so x and y run from 0 to 1 here, unlike the
// mouse builders: 0.5 across a drawable 1024 wide is 512.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.windowID = kWindow;
    return e;
}

// A nonzero `repeat` is the keyboard's auto-repeat of a held key. The modifiers stay zero, so a
// plain key() never looks like an Alt combination.
SDL_Event key(SDL_Keycode sym, Uint8 repeat = 0, Uint32 window = kWindow) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = window;
    e.key.repeat = repeat;
    e.key.keysym.sym = sym;
    return e;
}

SDL_Event keyWith(SDL_Keycode sym, Uint16 mod) {
    SDL_Event e = key(sym);
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event windowEvent(Uint8 what, Uint32 window = kWindow) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window;
    e.window.event = what;
    return e;
}

// Each test gets its own launched runtime, with the recording layer as the running scene and a
// fresh DesktopInput. Events go in through feed(); what comes out is read from the layer's
// records, the returned command and the fake log.
class DesktopInputTest : public ::testing::Test {
protected:
    DesktopInputTest() {
        RuntimeConfig config;
        config.services = m_fakes.services();
        config.assetFolder = SNUG_TEST_ASSET_DIR;
        m_runtime = std::make_unique<Runtime>(std::move(config));
        // Launch has to come before step(), which does nothing until a first surface exists.
        EXPECT_TRUE(m_runtime->surfaceCreated(1024, 768));
        m_runtime->step();
        // The game's first screen gives way to the recording layer.
        auto scene = Scene::create();
        auto layer = std::make_shared<RecordingLayer>();
        layer->setTouchEnabled(true);
        layer->setBackKeyEnabled(true);
        // Plain pointers are enough, because the director keeps the scene, and the scene its
        // layer, after the local shared pointers are gone. They hold only while this scene runs,
        // which the destructor checks.
        m_layer = layer.get();
        scene->addChild(layer);
        m_scene = scene.get();
        m_runtime->director().replaceScene(scene);
        // Gives the director a frame to carry out the swap, so that the events of the test meet
        // the recording layer and not the splash.
        m_runtime->step();
        // A high-density display: the drawable has twice the window's coordinates.
        m_input.setSizes(512, 384, 1024, 768);
    }
    // The body runs before the members are destroyed, so the runtime can still be asked for its
    // scene.
    ~DesktopInputTest() override {
        EXPECT_EQ(m_runtime->director().runningScene(), m_scene) << "the recording layer ran throughout";
    }

    HostCommand feed(const SDL_Event& event) { return m_input.handle(event, *m_runtime, kWindow); }
    // Counts log lines, not points: the runtime writes a single line for an event, however many of
    // its points it drops.
    [[nodiscard]] std::size_t droppedLines() const {
        std::size_t n = 0;
        for (const std::string& line : m_fakes.log.lines()) {
            n += line.find("dropped") != std::string::npos ? 1 : 0;
        }
        return n;
    }

    // Declared before the runtime so that it is destroyed after it: the runtime's teardown still
    // uses these services.
    testing::FakeServices m_fakes;
    std::unique_ptr<Runtime> m_runtime;
    RecordingLayer* m_layer = nullptr;
    Scene* m_scene = nullptr;
    DesktopInput m_input;
};

TEST_F(DesktopInputTest, LeftMouseButtonIsOneFingerInDrawablePixels) {
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50));
    feed(mouseMotion(110, 60));
    feed(mouseButton(SDL_MOUSEBUTTONUP, 120, 70));
    EXPECT_EQ(m_layer->events,
              (std::vector<std::string>{"began 0 200,100", "moved 0 220,120", "ended 0 240,140"}));
    EXPECT_EQ(m_input.fingersDown(), 0u);
}

TEST_F(DesktopInputTest, MouseEventsThatAreNotTheFingerAreIgnored) {
    feed(mouseMotion(10, 10));                                                          // hovering
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT));                   // another button
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)); // a touch's copy
    // Also proves that neither press above put the finger down; if one had, this lift would be
    // recorded as an end.
    feed(mouseButton(SDL_MOUSEBUTTONUP, 10, 10));                                       // up without down
    EXPECT_TRUE(m_layer->events.empty());
}

TEST_F(DesktopInputTest, TouchesAreFurtherFingersWithSmallReusedIds) {
    feed(finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f));
    feed(finger(SDL_FINGERDOWN, 42, 0.0f, 1.0f));
    feed(finger(SDL_FINGERMOTION, 9001, 0.25f, 0.5f));
    feed(finger(SDL_FINGERUP, 9001, 0.25f, 0.5f));
    feed(finger(SDL_FINGERDOWN, 77, 1.0f, 0.0f));  // takes the id 9001 gave back
    feed(finger(SDL_FINGERMOTION, 5, 0.1f, 0.1f)); // never went down
    // Id 0 is left to the mouse, so 9001 becomes 1 and 42 becomes 2. Lifting 9001 frees 1, which
    // 77 then takes. The places are fractions of 1024 x 768, edges included: 0.5,0.25 gives
    // 512,192 and 1,0 gives 1024,0.
    EXPECT_EQ(m_layer->events,
              (std::vector<std::string>{"began 1 512,192", "began 2 0,768", "moved 1 256,384",
                                        "ended 1 256,384", "began 1 1024,0"}));
    // Fingers 42 and 77 are still down; the move of the unknown finger 5 added none.
    EXPECT_EQ(m_input.fingersDown(), 2u);
}

TEST_F(DesktopInputTest, AFingerBeyondTheLastIdIsDroppedWithOneLineAndItsIdComesBackOnLift) {
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 0, 0));
    constexpr SDL_FingerID kFirst = 1'000'000'000'000LL; // SDL's ids are 64-bit and need not be small
    for (SDL_FingerID f = kFirst; f < kFirst + DesktopInput::kLastTouchFinger; ++f) {
        feed(finger(SDL_FINGERDOWN, f, 0.5f, 0.5f));
    }
    // The mouse holds id 0 and the touches hold 1 to 63, which fills the range the runtime
    // accepts, 0..kMaxTouchId.
    ASSERT_EQ(m_layer->events.size(), 64u);
    EXPECT_EQ(m_layer->events.back(), "began 63 512,384");
    EXPECT_EQ(m_input.fingersDown(), 64u);
    m_layer->events.clear();
    // Cleared so that the count below covers only the finger that finds no free id.
    m_fakes.log.clear();

    // The 65th finger down: one line, and nothing of it reaches the game, its moves and lift included.
    feed(finger(SDL_FINGERDOWN, -1, 0.25f, 0.25f));
    feed(finger(SDL_FINGERMOTION, -1, 0.3f, 0.3f));
    feed(finger(SDL_FINGERUP, -1, 0.3f, 0.3f));
    EXPECT_TRUE(m_layer->events.empty());
    EXPECT_EQ(droppedLines(), 1u);
    EXPECT_EQ(m_input.fingersDown(), 64u);

    // A lifted finger's id goes to the next finger down.
    feed(finger(SDL_FINGERUP, kFirst + 9, 0.5f, 0.5f));
    feed(finger(SDL_FINGERDOWN, -2, 0.0f, 0.0f));
    EXPECT_EQ(m_layer->events, (std::vector<std::string>{"ended 10 512,384", "began 10 0,0"}));
}

TEST_F(DesktopInputTest, APlaceThatIsNoNumberNeverReachesTheGameAndTheFingerStillEnds) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The finger takes id 1 although the runtime drops its point. Its lift must give the id back,
    // which is why finger 12 is recorded as 1 as well.
    feed(finger(SDL_FINGERDOWN, 11, nan, 0.5f));
    feed(finger(SDL_FINGERUP, 11, 0.5f, 0.5f)); // the game never saw it go down: an end it ignores
    feed(finger(SDL_FINGERDOWN, 12, 0.25f, 0.5f));
    feed(finger(SDL_FINGERMOTION, 12, 0.5f, inf));
    // A lift without a usable place is sent at the last good one, 0.25,0.5, that is 256,384. The
    // infinite move before it did not replace that place, and no third dropped line appears.
    feed(finger(SDL_FINGERUP, 12, nan, nan));
    EXPECT_EQ(m_layer->events, (std::vector<std::string>{"began 1 256,384", "ended 1 256,384"}))
        << "the lift comes where the finger last had a place";
    EXPECT_EQ(droppedLines(), 2u) << "the runtime tells of the down and the move it dropped";
    EXPECT_EQ(m_input.fingersDown(), 0u);
}

TEST_F(DesktopInputTest, EscapeBackspaceAndAcBackAreTheBackKeyOncePerPress) {
    for (SDL_Keycode sym : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK}) {
        // None means that the host has nothing left to do: the press went through the runtime to
        // the layer, whose counter is checked at the end.
        EXPECT_EQ(feed(key(sym)), HostCommand::None);
    }
    feed(key(SDLK_ESCAPE, 1));              // auto-repeat
    feed(key(SDLK_ESCAPE, 0, kWindow + 1)); // a message box's window
    feed(key(SDLK_a));
    EXPECT_EQ(m_layer->backKeys, 3);
}

TEST_F(DesktopInputTest, SqueezeKeyCyclesNinetyEightyHundred) {
    m_input.setDebugKeys(true);
    std::vector<std::string> sent;
    // Four presses, one more than the cycle has steps, so the last shows the wrap from 100 to 90.
    // The text is read after each press and so gives the new step.
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(feed(key(SDLK_s)), HostCommand::Squeeze);
        sent.push_back(m_input.squeezeText());
    }
    EXPECT_EQ(feed(key(SDLK_s, 1)), HostCommand::None);
    EXPECT_EQ(sent, (std::vector<std::string>{"90", "80", "100", "90"}));
}

TEST_F(DesktopInputTest, FocusAndMinimiseGiveOneBackgroundAndOneForeground) {
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20));
    feed(finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
    // Minimising a window can bring both a focus loss and a minimise event. Whichever comes first
    // sends the game away, and the second must ask for nothing, or the host would pause twice.
    EXPECT_EQ(feed(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)), HostCommand::EnterBackground);
    EXPECT_EQ(feed(windowEvent(SDL_WINDOWEVENT_MINIMIZED)), HostCommand::None);
    EXPECT_TRUE(m_input.inBackground());
    // The fingers that were down are cancelled, and no new one goes down while away.
    EXPECT_EQ(m_input.fingersDown(), 0u);
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20));
    EXPECT_EQ(m_layer->events, (std::vector<std::string>{"began 0 20,40", "began 1 512,384",
                                                         "cancelled 0 20,40", "cancelled 1 512,384"}));

    // The way back is symmetrical: a restore or a focus gain ends the background, and the other
    // one then gives None. The last pair of events checks that a focus gain alone also undoes a
    // minimise.
    EXPECT_EQ(feed(windowEvent(SDL_WINDOWEVENT_RESTORED)), HostCommand::EnterForeground);
    EXPECT_EQ(feed(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)), HostCommand::None);
    EXPECT_EQ(feed(windowEvent(SDL_WINDOWEVENT_MINIMIZED)), HostCommand::EnterBackground);
    EXPECT_EQ(feed(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)), HostCommand::EnterForeground);
}

// One row of the command table: an event held by value and the command it must yield. The name
// becomes part of the test's name.
struct CommandCase {
    const char* name;
    SDL_Event event;
    HostCommand expected;
};

// GoogleTest finds this by argument lookup and prints the name; without it a failure would show
// the raw bytes of the event.
void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << c.name;
}

// Builds on the same fixture, so each row runs against a new runtime and input, and no state such
// as being in the background carries over from the row before.
class DesktopInputCommands : public DesktopInputTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(DesktopInputCommands, EventAsksTheHost) {
    EXPECT_EQ(feed(GetParam().event), GetParam().expected);
}

TEST_F(DesktopInputTest, DeveloperKeysDoNothingUnlessAskedFor) {
    EXPECT_EQ(feed(key(SDLK_s)), HostCommand::None);
    EXPECT_EQ(feed(key(SDLK_F9)), HostCommand::None);
    // An ignored press must not move the cycle on unseen, or the first squeeze after switching the
    // keys on would start from the wrong step.
    EXPECT_EQ(m_input.squeezeText(), "100") << "no squeeze step was taken";
    m_input.setDebugKeys(true);
    EXPECT_EQ(feed(key(SDLK_s)), HostCommand::Squeeze);
    EXPECT_EQ(feed(key(SDLK_F9)), HostCommand::LoseContext);
}

// A quit concerns the whole process and has no window id, so it must be honoured without matching
// kWindow.
SDL_Event quitEvent() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

// The fixture leaves the debug keys off, so the screenshot and fullscreen rows show keys that work
// for any player. Rows expecting None are near misses of the others: another window, Enter without
// Alt, a held F11. The lambda at the end supplies the test names, which must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Events, DesktopInputCommands,
    ::testing::Values(
        CommandCase{"quit", quitEvent(), HostCommand::Quit},
        CommandCase{"close", windowEvent(SDL_WINDOWEVENT_CLOSE), HostCommand::Quit},
        CommandCase{"resize", windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), HostCommand::Resized},
        CommandCase{"other_window_close", windowEvent(SDL_WINDOWEVENT_CLOSE, kWindow + 1), HostCommand::None},
        CommandCase{"other_window_focus", windowEvent(SDL_WINDOWEVENT_FOCUS_LOST, kWindow + 1),
                    HostCommand::None},
        CommandCase{"screenshot", key(SDLK_F12), HostCommand::Screenshot},
        CommandCase{"f11", key(SDLK_F11), HostCommand::ToggleFullscreen},
        CommandCase{"alt_enter", keyWith(SDLK_RETURN, KMOD_LALT), HostCommand::ToggleFullscreen},
        CommandCase{"alt_keypad_enter", keyWith(SDLK_KP_ENTER, KMOD_RALT), HostCommand::ToggleFullscreen},
        CommandCase{"enter_alone", key(SDLK_RETURN), HostCommand::None},
        CommandCase{"f11_repeat", key(SDLK_F11, 1), HostCommand::None}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace snug
