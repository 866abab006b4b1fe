#pragma once

#include "engine/backends/fake/memory_store.hpp"
#include "engine/backends/fake/recording_album.hpp"
#include "engine/backends/fake/recording_audio.hpp"
#include "engine/backends/fake/recording_host.hpp"
#include "engine/backends/fake/recording_http.hpp"
#include "engine/backends/fake/recording_log.hpp"
#include "engine/backends/null/null_renderer.hpp"
#include "engine/director.hpp"
#include "engine/layer.hpp"
#include "engine/services/picture_decoder.hpp"

#include <memory>

namespace snug::testing {

// The picture decoder a desktop host composes: PNG and JPEG.
[[nodiscard]] const PictureDecoder& pictureDecoder();

// Every service as a recording fake, on the null renderer unless a test brings a real one.
struct FakeServices {
    RecordingLog log; // first, so it captures everything the others log
    NullRenderer nullRenderer;
    Renderer* renderer = &nullRenderer;
    RecordingAudio audio;
    RecordingHttp http;
    MemoryStore store;
    RecordingHostBridge host;
    RecordingMessageBox messageBox;
    RecordingPhotoAlbum photos;
    bool keepsPhotos = true;

    [[nodiscard]] Services services() {
        return {renderer,         &audio, &http, &store, &host, &messageBox, keepsPhotos ? &photos : nullptr,
                &pictureDecoder()};
    }
};

// The first child of the running scene that is a T (the scene layer), or nullptr.
template <class T> [[nodiscard]] T* runningLayer(const Director& director) {
    Scene* running = director.runningScene();
    if (!running) {
        return nullptr;
    }
    for (const auto& child : running->children()) {
        if (auto* found = dynamic_cast<T*>(child.get())) {
            return found;
        }
    }
    return nullptr;
}

// Whether the fixture's host keeps photos (the recording album) or keeps none (no album at all).
enum class HostPhotos { Kept, None };

// A director on fake services, created and torn down with the fixture.
class EngineFixture {
public:
    explicit EngineFixture(Renderer* renderer = nullptr, HostPhotos photos = HostPhotos::Kept);
    ~EngineFixture();
    EngineFixture(const EngineFixture&) = delete;
    EngineFixture& operator=(const EngineFixture&) = delete;

    [[nodiscard]] Director& director() { return *m_director; }
    [[nodiscard]] FakeServices& fakes() { return *m_fakes; }

private:
    std::unique_ptr<FakeServices> m_fakes;
    std::unique_ptr<Director> m_director;
};

} // namespace snug::testing
