#pragma once

#include "apps/desktop/desktop_input.hpp"
#include "apps/host_common/absent_host_bridge.hpp"
#include "apps/host_common/host_settings.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace snug {

class Director;
class FileStore;
class FolderPhotoAlbum;
class Gles2Renderer;
class LateHttpClient;
class LateSoundDecoder;
class Runtime;
class SdlAudioPlayer;
class SdlGlWindow;
class SdlMessageBox;
class SoundHttpLoader;

// Which GL contexts the desktop host may use.
enum class DesktopGl {
    Auto,      // OpenGL ES 2 where the driver has it, else desktop GL
    Es,        // OpenGL ES 2 only
    DesktopGl, // desktop GL only (its GLES2 subset)
};

// How the desktop host runs.
struct DesktopOptions {
    std::string assetDir;
    PixelSize windowSize{1024, 768}; // in screen coordinates
    DesktopGl gl = DesktopGl::Auto;
    // Stop after this many drawn frames (0: run until the window closes), for scripted runs.
    int maxFrames = 0;
    // Where the last frame goes as a PNG when the run stops after maxFrames; empty for none.
    std::filesystem::path screenshot;
    // The settings file; empty for the user's folder (SDL_GetPrefPath("plomex", "snugtail")).
    std::filesystem::path settingsFile;
    // Where photos go; empty for Snugtail/ in the user's pictures folder. F12's screenshots go there too.
    std::filesystem::path photoFolder;
    // The window: fullscreen at start, its desktop id (WM class) and icon (RGBA, iconSide square).
    bool fullscreen = false;
    std::string appId;
    std::vector<std::uint8_t> iconRgba;
    int iconSide = 0;
    // The developer's keys (S: view squeeze, F9: context loss); off for players.
    bool debugKeys = false;
};

// The game in a resizable SDL2 window: a GLES2 (or desktop GL) context stretched by exact fit, sound
// through SDL2, HTTP through libcurl, settings in the user's folder. The audio device, the sound
// decoder and curl start after the first frame is shown (late_services.hpp). It chooses those services and
// translates the window's events into the runtime's calls; the loop draws a frame per director
// interval, in step with the display, hands the runtime the steady clock's time (so the game keeps its
// speed at any frame rate) and stops drawing while the game is in the background. Main thread only.
class DesktopHost {
public:
    explicit DesktopHost(DesktopOptions options);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Opens the window and the services and launches the game. False (see error()) when there is no
    // window or GL context.
    bool start();
    // Runs until the window closes (or maxFrames). Returns the process's exit status.
    int run();
    [[nodiscard]] const std::string& error() const { return m_error; }
    // The window, for what outlives the run (its size and fullscreen); null before start().
    [[nodiscard]] const SdlGlWindow* window() const { return m_window.get(); }

private:
    void applyCommand(HostCommand command);
    void updateSizes();
    // The sizes the window reports now, into the input's mapping and m_pixelWidth/Height.
    void readSizes();
    void drawFrame();
    // What the first frame did not need: the sound and HTTP module, curl's worker, the audio device.
    void startLateServices();
    bool saveScreenshot(const std::filesystem::path& path);
    [[nodiscard]] std::filesystem::path settingsPath() const;
    [[nodiscard]] std::filesystem::path photoFolder() const;

    DesktopOptions m_options;
    std::string m_error;
    std::unique_ptr<SdlGlWindow> m_window;
    std::unique_ptr<Gles2Renderer> m_renderer;
    std::unique_ptr<SoundHttpLoader> m_soundHttp;     // outlives the decoder and the client
    std::unique_ptr<LateSoundDecoder> m_soundDecoder; // outlives the player
    std::unique_ptr<SdlAudioPlayer> m_audio;
    std::unique_ptr<LateHttpClient> m_http;
    std::unique_ptr<FileStore> m_store;
    std::unique_ptr<SdlMessageBox> m_messageBox;
    std::unique_ptr<FolderPhotoAlbum> m_photos;
    AbsentHostBridge m_host;
    std::unique_ptr<Runtime> m_runtime;
    DesktopInput m_input;

    int m_pixelWidth = 0;
    int m_pixelHeight = 0;
    bool m_quit = false;
    bool m_screenshotNext = false;
    int m_framesDrawn = 0;
    bool m_lateStarted = false;
    int m_exitStatus = 0;
};

} // namespace snug
