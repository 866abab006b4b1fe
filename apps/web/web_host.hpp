#pragma once

#include "apps/host_common/absent_host_bridge.hpp"
#include "engine/backends/web/browser_picture_decoder.hpp"
#include "engine/backends/web/download_photo_album.hpp"
#include "engine/backends/web/fetch_http_client.hpp"
#include "engine/backends/web/local_storage_store.hpp"
#include "engine/backends/web/page_asset_source.hpp"
#include "engine/backends/web/web_audio_player.hpp"
#include "engine/services/message_box.hpp"

#include <cstdint>
#include <emscripten/html5.h>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace snug {

class Gles2Renderer;
class Runtime;

// Message boxes as the browser's alert, the page's one modal dialog.
class AlertMessageBox final : public MessageBox {
public:
    void show(const std::string& text, const std::string& title) override;
};

// What the page's host is started with (the page's URL query; see page/loader.js).
struct WebHostOptions {
    // Frames are drawn only when the page asks (snug_web_frames), for tests that compare frames.
    bool manualFrames = false;
    // Analytics collection base; empty keeps analytics off.
    std::string analyticsEndpoint;
};

// The game in a browser page: the GLES2 renderer on a WebGL 1 context of the page's canvas, the
// canvas's touches and the mouse as one finger, Escape and the browser's back button as the back key,
// the page's visibility as background and foreground, and the browser's services (Web Audio,
// localStorage, fetch, downloads, the page's asset bundle). It chooses those services and translates
// the page's events into the runtime's calls, with the animation frame's time as the game's clock. One
// per page; it lives until the page closes, driven by the browser's animation frames.
class WebHost {
public:
    explicit WebHost(WebHostOptions options);
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    // Makes the context and the services, launches the game and registers the page's callbacks.
    // False (see error()) when the browser offers no usable WebGL.
    bool start();
    [[nodiscard]] const std::string& error() const { return m_error; }

    // One animation frame of the browser at `nowMs`: draws a frame once the game's interval is due,
    // stepping the game by the time that passed (clamped by the runtime).
    void animationFrame(double nowMs);
    // `count` frames of the game's interval now, whatever the time (manual frames).
    void frames(int count);

    // The canvas's pixels as the game draws them now (no time passes), RGBA rows top first.
    const std::vector<std::uint8_t>& capture();
    [[nodiscard]] int pixelWidth() const { return m_pixelWidth; }
    [[nodiscard]] int pixelHeight() const { return m_pixelHeight; }
    [[nodiscard]] DownloadPhotoAlbum& photos() { return m_photos; }

    // --- the page's events --------------------------------------------------------------------------
    void updateSize();
    // A file the game was given a stand-in for (a picture still on its way) is in: it decodes again.
    void assetArrived(const std::string& name);
    // The back key; true when the game took it (false on the splash and the home screen).
    bool backKey();
    void pageHidden(bool hidden);
    void contextLost();
    void contextRestored();
    // Touches of one event: (identifier, x, y) per changed touch, x and y in CSS pixels of the canvas;
    // `phase` as host_glue.js numbers it (0 began, 1 moved, 2 ended, 3 cancelled).
    void touches(int phase, std::span<const float> changed);
    void mouse(int phase, const EmscriptenMouseEvent& event);

private:
    void registerCallbacks();
    // The game's id of the page's touch `identifier`; a new one is given only when `began`. -1: none.
    int fingerId(float identifier, bool began);

    WebHostOptions m_options;
    std::string m_error;
    int m_context = 0;
    int m_pixelWidth = 0;
    int m_pixelHeight = 0;
    double m_cssLeft = 0;
    double m_cssTop = 0;
    double m_cssWidth = 1;
    double m_cssHeight = 1;
    double m_lastFrameMs = -1;
    bool m_mouseDown = false;
    bool m_hidden = false;
    std::vector<std::uint8_t> m_capture;
    std::vector<std::pair<float, int>> m_fingers; // the page's touch identifier and the game's id

    PageAssetSource m_assets;
    BrowserPictureDecoder m_pictures;
    std::unique_ptr<Gles2Renderer> m_renderer;
    WebAudioPlayer m_audio;
    FetchHttpClient m_http;
    LocalStorageStore m_store;
    AbsentHostBridge m_host;
    AlertMessageBox m_messageBox;
    DownloadPhotoAlbum m_photos;
    std::unique_ptr<Runtime> m_runtime;
};

} // namespace snug
