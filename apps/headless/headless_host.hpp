#pragma once

#include "apps/host_common/absent_host_bridge.hpp"
#include "apps/host_common/folder_photo_album.hpp"
#include "engine/backends/null/offline_http_client.hpp"
#include "engine/backends/null/silent_audio_player.hpp"
#include "engine/backends/null/unsaved_store.hpp"
#include "engine/geometry.hpp"
#include "engine/services/message_box.hpp"

#include <memory>
#include <string>

namespace snug {

class AssetSource;
class Director;
class Gles2Renderer;
class Runtime;
class HeadlessEglContext;
class NullRenderer;
class Renderer;

// How the headless host draws.
enum class HeadlessGraphics {
    Egl,  // real GLES2 drawing on a headless EGL context, falling back to Null when EGL is unavailable
    Null, // nothing is drawn; layout and touches still work
};

// Message boxes written to standard output, since there is nobody to click them away.
class PrintedMessageBox final : public MessageBox {
public:
    void show(const std::string& text, const std::string& title) override;
};

// The game without a window: a headless GLES2 context (or the null renderer), silent audio, a store in
// memory and an HTTP client that sends nothing, so a run never leaves the machine and never depends on
// an earlier one. It chooses those services and translates the tour's steps into the runtime's calls:
// frames of exactly the director's interval, so a tour comes out the same every run. One at a time.
class HeadlessHost {
public:
    // Opens the graphics (see fallbackReason()), creates the runtime on the assets of `assetDir`,
    // launches the game at `width` x `height` window pixels and draws its first frame. Photos the player
    // takes go into `photoFolder` as photo.png, photo-2.png, ... (none is kept without a folder). `assets`,
    // when given, replaces the folder as the asset source (the caller keeps it alive).
    HeadlessHost(int width, int height, const std::string& assetDir, HeadlessGraphics graphics,
                 const std::filesystem::path& photoFolder = {}, const AssetSource* assets = nullptr);
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    // True when pixels are drawn for real (EGL); false on the null renderer.
    [[nodiscard]] bool drawsPixels() const { return m_gles2 != nullptr; }
    // Why EGL was not used when it was asked for; empty otherwise.
    [[nodiscard]] const std::string& fallbackReason() const { return m_fallbackReason; }
    [[nodiscard]] int width() const { return m_width; }
    [[nodiscard]] int height() const { return m_height; }
    [[nodiscard]] Director& director();

    // One finger, in design units; each event is followed by one frame, as on a device.
    void press(Vec2 design);
    void move(Vec2 design);
    void release();
    void backKey();

    // One frame of the director's interval; none while the frame loop is stopped (background).
    void frame();
    void frames(int count);
    // Frames covering at least `seconds`.
    void wait(double seconds);

    void squeeze(const std::string& percentText);
    void enterBackground();
    void enterForeground();
    // Destroys the graphics context and builds a new one, then tells the game its surface was created
    // again. Returns false (see lastError()) when no new context could be made.
    bool loseContext();

    // Draws the present state (no time passes) and writes it as a PNG. Returns false (see lastError())
    // when nothing can be drawn or the file cannot be written.
    bool screenshot(const std::string& path);
    [[nodiscard]] const std::string& lastError() const { return m_lastError; }

private:
    [[nodiscard]] Vec2 toView(Vec2 design) const;

    int m_width;
    int m_height;
    std::string m_fallbackReason;
    std::string m_lastError;

    std::unique_ptr<HeadlessEglContext> m_egl;
    std::unique_ptr<Gles2Renderer> m_gles2;
    std::unique_ptr<NullRenderer> m_null;
    SilentAudioPlayer m_audio;
    OfflineHttpClient m_http;
    UnsavedStore m_store;
    AbsentHostBridge m_host;
    PrintedMessageBox m_messageBox;
    FolderPhotoAlbum m_photos;
    std::unique_ptr<Runtime> m_runtime;

    bool m_fingerDown = false;
    Vec2 m_finger;
};

} // namespace snug
