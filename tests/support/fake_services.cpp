/*
 * Wires a director to recording fakes and real PNG and JPEG decoders, and takes them down in
 * reverse.
 */
#include "tests/support/fake_services.hpp"

#include "engine/backends/jpeg/jpeg_decoder.hpp"
#include "engine/backends/stb/image_decoder.hpp"

namespace snug::testing {

const PictureDecoder& pictureDecoder() {
    static const StbPngDecoder png;
    static const TurboJpegDecoder jpeg;
    // Declared last because statics are destroyed in reverse order, so both decoders outlive the
    // composite given their addresses.
    static const CompositePictureDecoder pictures{&png, &jpeg};
    return pictures;
}

EngineFixture::EngineFixture(Renderer* renderer, HostPhotos photos)
    : m_fakes(std::make_unique<FakeServices>()) {
    if (renderer) {
        m_fakes->renderer = renderer;
    }
    m_fakes->keepsPhotos = photos == HostPhotos::Kept;
    // services() reads the renderer and keepsPhotos now, so both must be set before this.
    m_director = std::make_unique<Director>(m_fakes->services());
    m_director->setFrameSize(1024, 768);
    m_director->setDesignResolution(1024, 768);
}

EngineFixture::~EngineFixture() {
    // The director was given pointers into the fakes, so it goes first.
    m_director.reset();
    m_fakes.reset();
}

} // namespace snug::testing
