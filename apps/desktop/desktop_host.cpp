/*
 * Drives the game on SDL2: start() builds the window, the renderer and the services and hands them
 * to a Runtime as raw pointers, and run() then loops until m_quit is set. Each pass feeds SDL
 * events to DesktopInput, applies the HostCommand that comes back, and draws when the director is
 * animating and a frame is due. Commands, drawing and loop communicate through m_quit,
 * m_screenshotNext and m_exitStatus. run() dereferences the runtime, so it needs a start() that
 * returned true.
 */
#include "apps/desktop/desktop_host.hpp"

#include "apps/desktop/late_services.hpp"
#include "apps/host_common/folder_photo_album.hpp"
#include "apps/host_common/png_writer.hpp"
#include "apps/host_common/window_state.hpp"
#include "engine/backends/file_store/file_store.hpp"
#include "engine/backends/gles2/gles2_renderer.hpp"
#include "engine/backends/jpeg/jpeg_decoder.hpp"
#include "engine/backends/sdl2/audio/sdl_audio_player.hpp"
#include "engine/backends/sdl2/window/sdl_gl_window.hpp"
#include "engine/backends/sdl2/window/sdl_message_box.hpp"
#include "engine/backends/stb/image_decoder.hpp"
#include "engine/director.hpp"
#include "engine/log.hpp"
#include "game/app/host_entry.hpp"
#include "runtime/runtime.hpp"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <system_error>
#include <vector>

namespace snug {
namespace {

using Clock = std::chrono::steady_clock;

// A frame due within this much is drawn now: the swap's wait for the display does the rest.
constexpr auto kFrameSlack = std::chrono::milliseconds(2);
// While the game is in the background, wake up this often even without events.
constexpr int kIdleWaitMs = 250;

// The runtime's clock: seconds on the steady clock.
double steadySeconds() {
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

} // namespace

DesktopHost::DesktopHost(DesktopOptions options) : m_options(std::move(options)) {}

DesktopHost::~DesktopHost() {
    // The runtime first (its own order inside), then the services it used, and the window (with the
    // context) last.
    m_runtime.reset();
    m_http.reset();
    m_audio.reset();
    m_store.reset();
    m_messageBox.reset();
    m_photos.reset();
    m_renderer.reset();
    m_window.reset();
    // The sound decoder and the module loader are not reset above: as members they go after this
    // body, in reverse order of declaration, the decoder before the loader it refers to. By then
    // the player and the HTTP client that use them are gone.
    SDL_Quit();
}

std::filesystem::path DesktopHost::settingsPath() const {
    if (!m_options.settingsFile.empty()) {
        return m_options.settingsFile;
    }
    if (char* folder = SDL_GetPrefPath("plomex", "snugtail")) {
        std::filesystem::path path = std::filesystem::path(folder) / "settings.txt";
        SDL_free(folder);
        return path;
    }
    // This overload reports failure through `error` instead of throwing; the settings then land in
    // the current folder.
    std::error_code error;
    std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    logWarning("desktop: no settings folder (%s); settings go to the temporary folder", SDL_GetError());
    return (error ? std::filesystem::path(".") : temp) / "snugtail-settings.txt";
}

std::filesystem::path DesktopHost::photoFolder() const {
    if (!m_options.photoFolder.empty()) {
        return m_options.photoFolder;
    }
    const std::filesystem::path pictures = userPicturesFolder();
    // An empty folder is passed on as empty: joined with the name it would become a relative path,
    // and photos would go wherever the program was started.
    return pictures.empty() ? pictures : pictures / "Snugtail";
}

bool DesktopHost::start() {
    // Real touches come as SDL_FINGER* events; their mouse copies (and the reverse) would double them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

    SdlGlWindowConfig config;
    config.width = m_options.windowSize.width;
    config.height = m_options.windowSize.height;
    // Auto leaves both flags true, while Es and DesktopGl each switch off the other kind of
    // context.
    config.tryEs = m_options.gl != DesktopGl::DesktopGl;
    config.tryDesktopGl = m_options.gl != DesktopGl::Es;
    config.fullscreen = m_options.fullscreen;
    config.appId = m_options.appId;
    config.iconRgba = m_options.iconRgba;
    config.iconSide = m_options.iconSide;
    m_input.setDebugKeys(m_options.debugKeys);
    m_window = std::make_unique<SdlGlWindow>(config);
    if (!m_window->ok()) {
        m_error = m_window->error();
        return false;
    }
    m_renderer = std::make_unique<Gles2Renderer>();
    if (!m_renderer->ok()) {
        m_error = "the GL context (" + m_window->glVersion() + ") cannot run the GLES2 renderer";
        return false;
    }
    log("desktop: %s on %s, %s", m_window->glVersion().c_str(), m_window->videoDriver().c_str(),
        m_window->vsync() ? "vsync" : "no vsync");
    m_renderer->setPresent([window = m_window.get()] { window->swap(); });

    // Sound and HTTP are there from the start, but what they stand on comes after the first frame.
    m_soundHttp = std::make_unique<SoundHttpLoader>(soundHttpModulePath());
    m_soundDecoder = std::make_unique<LateSoundDecoder>(*m_soundHttp);
    SdlAudioConfig audio;
    audio.openAtStart = false;
    m_audio = std::make_unique<SdlAudioPlayer>(*m_soundDecoder, audio);
    m_http = std::make_unique<LateHttpClient>(*m_soundHttp);
    m_store = std::make_unique<FileStore>(settingsPath());
    m_messageBox = std::make_unique<SdlMessageBox>(m_window->window());
    m_photos = std::make_unique<FolderPhotoAlbum>([this] { return photoFolder(); }, timeOfDayStem);
    // The services below keep the address of `pictures`, which itself holds the addresses of the
    // other two; static storage keeps all three valid after start() returns.
    static const StbPngDecoder png;
    static const TurboJpegDecoder jpeg;
    static const CompositePictureDecoder pictures{&png, &jpeg};

    RuntimeConfig game;
    // These pointers own nothing, which is why the destructor must reset the runtime before any
    // service. Their order is positional, so it has to match the fields of the services struct.
    game.services = {m_renderer.get(), m_audio.get(),      m_http.get(),   m_store.get(),
                     &m_host,          m_messageBox.get(), m_photos.get(), &pictures};
    game.assetFolder = m_options.assetDir;
    game.analyticsEndpoint = analyticsEndpointFromEnvironment();
    if (!game.analyticsEndpoint.empty()) {
        logWarning("desktop: analytics to %s", game.analyticsEndpoint.c_str());
    }
    game.viewportChanged = [renderer = m_renderer.get()](int w, int h) {
        renderer->setWindowPixelSize(w, h);
    };
    m_runtime = std::make_unique<Runtime>(std::move(game));

    readSizes();
    m_runtime->surfaceCreated(m_pixelWidth, m_pixelHeight);
    return true;
}

// Window units and pixels can differ on a high-density display: a 1024-wide window may have a
// 2048-wide drawable. The input needs both, the runtime only the pixels.
void DesktopHost::readSizes() {
    int windowWidth = 0, windowHeight = 0;
    m_window->windowSize(windowWidth, windowHeight);
    m_window->drawableSize(m_pixelWidth, m_pixelHeight);
    m_input.setSizes(windowWidth, windowHeight, m_pixelWidth, m_pixelHeight);
}

void DesktopHost::updateSizes() {
    readSizes();
    m_runtime->surfaceChanged(m_pixelWidth, m_pixelHeight);
}

void DesktopHost::applyCommand(HostCommand command) {
    switch (command) {
    case HostCommand::None:
        break;
    case HostCommand::Quit:
        m_quit = true;
        break;
    case HostCommand::EnterBackground:
        m_runtime->pause();
        break;
    case HostCommand::EnterForeground:
        m_runtime->resume();
        break;
    case HostCommand::Resized:
        updateSizes();
        break;
    case HostCommand::Squeeze:
        AndroidJNI::ScaleMyView(m_input.squeezeText().c_str());
        break;
    case HostCommand::LoseContext:
        // Without a context nothing more can be drawn, so a failure ends the loop with exit status
        // 1. After a success the runtime gets surfaceCreated() again, as in start(), with the
        // sizes last read.
        if (!m_window->recreateContext()) {
            m_error = m_window->error();
            m_exitStatus = 1;
            m_quit = true;
            break;
        }
        m_runtime->surfaceCreated(m_pixelWidth, m_pixelHeight);
        break;
    case HostCommand::Screenshot:
        // Only a request: drawFrame() takes the picture. Several presses before that frame give
        // one file, and a press while nothing is animating waits for drawing to resume.
        m_screenshotNext = true;
        break;
    case HostCommand::ToggleFullscreen:
        // SDL's size event follows, and the Resized command with it.
        if (!m_window->setFullscreen(!m_window->fullscreen())) {
            logWarning("desktop: %s", m_window->error().c_str());
        }
        break;
    }
}

bool DesktopHost::saveScreenshot(const std::filesystem::path& path) {
    const std::vector<std::uint8_t> pixels =
        m_renderer->readPixels(kWindowTarget, 0, 0, m_pixelWidth, m_pixelHeight);
    if (!writePng(path.string(), m_pixelWidth, m_pixelHeight, pixels)) {
        logWarning("desktop: cannot write the screenshot %s", path.c_str());
        return false;
    }
    log("desktop: screenshot %s (%dx%d)", path.c_str(), m_pixelWidth, m_pixelHeight);
    return true;
}

void DesktopHost::drawFrame() {
    // With maxFrames 3 the frames start at counts 0, 1 and 2, and 2 + 1 >= 3 makes the third one
    // last. Zero never gives a last frame.
    const bool last = m_options.maxFrames > 0 && m_framesDrawn + 1 >= m_options.maxFrames;
    const bool capture = m_screenshotNext || (last && !m_options.screenshot.empty());
    if (!capture) {
        m_runtime->frame(steadySeconds());
    } else {
        // The back buffer is undefined after a swap: read it between drawing and showing.
        m_renderer->setPresent({});
        m_runtime->frame(steadySeconds());
        std::filesystem::path path = m_options.screenshot;
        if (m_screenshotNext || path.empty()) {
            // Beside the photos, under a name no file has: last run's screenshots stay.
            path = reserveScreenshotPath(photoFolder(), timeOfDayStem() + "-screenshot");
        }
        // saveScreenshot() stands before `last` so that it runs for each capture that has a path.
        // A failure changes the exit status only on the last frame; a failed F12 in mid-game
        // leaves it alone.
        if ((path.empty() || !saveScreenshot(path)) && last) {
            m_exitStatus = 1;
        }
        m_screenshotNext = false;
        m_window->swap();
        m_renderer->setPresent([window = m_window.get()] { window->swap(); });
    }
    ++m_framesDrawn;
    if (last) {
        m_quit = true;
    }
}

void DesktopHost::startLateServices() {
    if (m_lateStarted) {
        return;
    }
    m_lateStarted = true;
    // The module comes first because prepare() asks the loader for its worker and the player
    // decodes through it. The result of load() is not needed here: the loader logs a failure and
    // remembers it, and the game goes on without sound and HTTP.
    m_soundHttp->load();
    m_http->prepare();
    m_audio->startDevice();
}

int DesktopHost::run() {
    Clock::time_point nextFrame = Clock::now();
    SDL_Event event;
    Director& director = m_runtime->director();
    while (!m_quit) {
        const std::uint32_t windowId = m_window->id();
        if (!director.isAnimating()) {
            // Nothing to draw: sleep until something happens.
            if (SDL_WaitEventTimeout(&event, kIdleWaitMs)) {
                applyCommand(m_input.handle(event, *m_runtime, windowId));
            }
            // Keeps the schedule current during the sleep, so the first frame after waking is due
            // at once.
            nextFrame = Clock::now();
            continue;
        }
        while (!m_quit && SDL_PollEvent(&event)) {
            applyCommand(m_input.handle(event, *m_runtime, windowId));
        }
        if (m_quit || !director.isAnimating()) {
            continue;
        }
        const Clock::time_point now = Clock::now();
        // With 10 ms left until nextFrame the loop sleeps 8 ms, then polls events again before
        // drawing. With 2.5 ms left the remaining 0.5 ms truncates to 0 and is raised to 1, so the
        // loop does not spin.
        if (now + kFrameSlack < nextFrame) {
            const auto early =
                std::chrono::duration_cast<std::chrono::milliseconds>(nextFrame - now - kFrameSlack);
            SDL_Delay(static_cast<Uint32>(std::max<long long>(1, early.count())));
            continue;
        }
        const auto interval = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(director.animationInterval()));
        // After a stall, start afresh instead of drawing a burst of frames to catch up.
        nextFrame = std::max(nextFrame + interval, now);
        drawFrame();
        // A run that ends with its first frame never loads the module or opens the audio device.
        if (!m_quit) {
            startLateServices();
        }
    }
    return m_exitStatus;
}

} // namespace snug
