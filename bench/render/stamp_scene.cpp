/*
 * Wears a stroke of soft brush stamps into a render target, either in one drawQuads call or in one
 * call per stamp. Both ways use the same quads, state and order, built once in the constructor, so
 * their pixels and times can be compared. Stamps accumulate in the target, so a comparison needs
 * reset() before each stroke. If construction fails, problem() says why and the other calls must
 * not be used.
 */
#include "stamp_scene.hpp"

#include <GLES2/gl2.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unistd.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace snug::bench {
namespace {

// The source adds nothing and the target is scaled by one minus the brush's alpha, with writing
// enabled for alpha alone. A brush alpha of 0.5 takes a target alpha of 1 to 0.5, and a second
// such stamp takes it to 0.25. The stamping methods fill in the texture.
constexpr DrawState kEraser{
    TextureHandle{}, {BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha}, {false, false, false, true}};

// A round brush, opaque in the middle and fading to nothing at the rim.
std::vector<std::uint8_t> softBrush(int side) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side * side) * 4, 255);
    // The divisor below, so side must be greater than 1. For side 40 it is 19.5, between the two
    // middle pixels.
    const float centre = (side - 1) * 0.5f;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const float distance = std::hypot(x - centre, y - centre) / centre;
            // Full alpha up to a third of the radius, then a linear fade: distance 2/3 gives 0.5,
            // stored as 127. The picture's corners lie beyond distance 1 and would go negative
            // without the clamp.
            const float alpha = std::clamp(1.5f - 1.5f * distance, 0.0f, 1.0f);
            rgba[static_cast<std::size_t>(y * side + x) * 4 + 3] = static_cast<std::uint8_t>(alpha * 255);
        }
    }
    return rgba;
}

// (x, y) is the stamp's lowest corner, not its centre. v grows with y here, which is harmless
// because the brush looks the same upside down.
Quad stampAt(float x, float y, float side) {
    const Color4B opaque{255, 255, 255, 255};
    Quad quad;
    quad.corner[0] = {x, y, 0, 0, opaque};
    quad.corner[1] = {x + side, y, 1, 0, opaque};
    quad.corner[2] = {x, y + side, 0, 1, opaque};
    quad.corner[3] = {x + side, y + side, 1, 1, opaque};
    return quad;
}

} // namespace

StampScene::StampScene() {
    // Asks Mesa for software rendering, and must come before the context is created. The final 0
    // keeps a value already set in the environment.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    m_egl = std::make_unique<HeadlessEglContext>();
    if (!m_egl->ok()) {
        m_problem = "no headless EGL context: " + m_egl->error();
        return;
    }
    m_renderer = std::make_unique<Gles2Renderer>();
    m_renderer->useOffscreenWindow(kWidth, kHeight);

    // The process id keeps simultaneous runs out of each other's folder, which the destructor
    // deletes whole.
    m_dir = std::filesystem::temp_directory_path() / ("snug_stamp_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(m_dir);
    const std::string brushPath = (m_dir / "brush.png").string();
    const int side = static_cast<int>(kBrushSide);
    const auto brush = softBrush(side);
    stbi_write_png(brushPath.c_str(), side, side, 4, brush.data(), side * 4);
    m_brush = m_renderer->createTextureFrom("brush.png", DecodedImage{side, side, brush});
    m_target = m_renderer->createRenderTarget(kWidth, kHeight);
    if (!m_renderer->ok() || m_brush.handle == TextureHandle{} || m_target.handle == TextureHandle{}) {
        m_problem = "the renderer could not build the brush or the target";
        return;
    }

    // A scrubbing drag: a sweep across the target with a wobble, stamps overlapping like a real stroke.
    for (int i = 0; i < kStamps; ++i) {
        // t runs from 0 to 299/300, so x goes from 40 to about 941 in steps of about 3 pixels, and
        // y stays within 164 to 604. With a side of 40, neighbours overlap and every stamp fits
        // inside the target.
        const float t = static_cast<float>(i) / kStamps;
        const float x = 40 + t * (kWidth - 120);
        const float y = kHeight * 0.5f + std::sin(t * 18.0f) * 220.0f;
        m_stamps.push_back(stampAt(x, y, kBrushSide));
    }
}

StampScene::~StampScene() {
    // The renderer's GL objects belong to the context, so it must go first.
    m_renderer.reset();
    m_egl.reset();
    // Still empty if the context failed, as the folder is made after it.
    if (!m_dir.empty()) {
        std::filesystem::remove_all(m_dir);
    }
}

void StampScene::reset() {
    m_renderer->bindTarget(m_target.handle, kWidth, kHeight);
    m_renderer->clear({0.9f, 0.95f, 1.0f, 1.0f});
}

void StampScene::stampBatched() {
    DrawState state = kEraser;
    state.texture = m_brush.handle;
    m_renderer->bindTarget(m_target.handle, kWidth, kHeight);
    m_renderer->drawQuads(state, m_stamps);
}

void StampScene::stampOneByOne() {
    DrawState state = kEraser;
    state.texture = m_brush.handle;
    m_renderer->bindTarget(m_target.handle, kWidth, kHeight);
    for (const Quad& stamp : m_stamps) {
        // Passes a view of a single quad inside m_stamps.
        m_renderer->drawQuads(state, {&stamp, 1});
    }
}

void StampScene::finish() {
    glFinish();
}

std::vector<std::uint8_t> StampScene::pixels() {
    return m_renderer->readPixels(m_target.handle, 0, 0, kWidth, kHeight);
}

} // namespace snug::bench
