#pragma once

// The sound decoder and the HTTP client of the desktop, whose libraries (ffmpeg, curl) come in a
// module loaded after the first frame (sound_http_module.hpp). The game holds the stand-ins below from
// the start; whatever reaches them before the host loads the module loads it then.

#include "apps/desktop/sound_http_module.hpp"
#include "engine/services/http_client.hpp"

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

namespace snug {

// The module, loaded at most once, from any thread. Never unloaded: what it made may live until exit.
class SoundHttpLoader {
public:
    explicit SoundHttpLoader(std::filesystem::path module) : m_path(std::move(module)) {}
    SoundHttpLoader(const SoundHttpLoader&) = delete;
    SoundHttpLoader& operator=(const SoundHttpLoader&) = delete;

    // Loads the module the first time (one line when it cannot: no sound, no HTTP); true when it is in.
    bool load();
    // The module's sound decoder, loading it first; null without the module.
    [[nodiscard]] SoundDecoder* soundDecoder();
    // A new HTTP worker of the module, loading it first; null without the module.
    [[nodiscard]] std::unique_ptr<CurlHttpWorker> makeHttpWorker(const CurlHttpSettings& settings,
                                                                 CurlHttpWorker::Reply reply);
    // Why the module is not in, empty while it is (or was not tried).
    [[nodiscard]] std::string problem();

private:
    bool loadLocked();

    const std::filesystem::path m_path;
    std::mutex m_mutex;
    bool m_tried = false;
    const SoundHttpModule* m_module = nullptr;
    std::unique_ptr<SoundDecoder> m_decoder;
    std::string m_problem;
};

// The sound decoder the audio player holds: the module's, once loaded. Without the module every
// sound is one log line and no sound.
class LateSoundDecoder final : public SoundDecoder {
public:
    // `loader` outlives the decoder.
    explicit LateSoundDecoder(SoundHttpLoader& loader) : m_loader(loader) {}

    [[nodiscard]] std::shared_ptr<const PcmSound> decode(const std::string& name, PcmFormat format) override;
    [[nodiscard]] std::unique_ptr<SoundStream> openStream(const std::string& name, PcmFormat format) override;

private:
    SoundHttpLoader& m_loader;
};

// The HTTP client the game holds: the client's rules over the module's curl worker, made at
// prepare() or at the first request. Without the module every request fails with the reason. Game
// thread only, like every client.
class LateHttpClient final : public HttpClient {
public:
    // `loader` outlives the client.
    explicit LateHttpClient(SoundHttpLoader& loader, CurlHttpSettings settings = {});
    // Stops the worker at once; undelivered replies are dropped without their callbacks.
    ~LateHttpClient() override;
    LateHttpClient(const LateHttpClient&) = delete;
    LateHttpClient& operator=(const LateHttpClient&) = delete;

    // Makes the worker now (curl's own start-up with it) rather than at the first request.
    void prepare();

protected:
    std::string deviceStart(RequestId id, const HttpRequest& request) override;
    bool deviceDrop(RequestId id) override;

private:
    SoundHttpLoader& m_loader;
    const CurlHttpSettings m_settings;
    bool m_prepared = false;
    std::unique_ptr<CurlHttpWorker> m_worker;
};

// Where this program's module lies: beside it (the build tree), else where the install puts it
// relative to the program's folder.
[[nodiscard]] std::filesystem::path soundHttpModulePath();

} // namespace snug
