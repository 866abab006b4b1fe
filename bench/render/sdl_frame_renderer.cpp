/*
 * Sets up a hidden cost once and replays it cheaply: the constructor opens the window and GLES2
 * context, loads the pictures and sorts the sprites into runs of quads, and drawFrame only submits
 * those runs. The constructor stops at the first SDL failure and leaves the reason in problem().
 * The renderer is null then, so drawing, reading a pixel and counting draw calls need an empty
 * problem(). Drawing, reading and teardown first take the GL context back, because another library
 * may have made its own current.
 */
#include "sdl_frame_renderer.hpp"

#include "engine/backends/gles2/gles2_renderer.hpp"
#include "engine/backends/stb/image_decoder.hpp"

#include <GLES2/gl2.h>
#include <SDL.h>

namespace snug::bench {

struct SdlFrameRenderer::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<Gles2Renderer> renderer;
    // Runs of equal state in drawing order, as the batcher would produce them.
    std::vector<std::pair<DrawState, std::vector<Quad>>> runs;
};

SdlFrameRenderer::SdlFrameRenderer(const SpriteFrame& frame) : m_impl(std::make_unique<Impl>()) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        m_problem = std::string("SDL video: ") + SDL_GetError();
        return;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    m_impl->window = SDL_CreateWindow("snug frame", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                      SpriteFrame::kWidth, SpriteFrame::kHeight, SDL_WINDOW_OPENGL);
    if (!m_impl->window) {
        m_problem = std::string("SDL window: ") + SDL_GetError();
        return;
    }
    m_impl->context = SDL_GL_CreateContext(m_impl->window);
    if (!m_impl->context) {
        m_problem = std::string("SDL GLES2 context: ") + SDL_GetError();
        return;
    }
    // No waiting for the display's refresh, which would otherwise cap the measured frame rate.
    SDL_GL_SetSwapInterval(0);
    m_impl->renderer = std::make_unique<Gles2Renderer>();
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(m_impl->window, &width, &height);
    m_impl->renderer->setWindowPixelSize(width, height);

    std::vector<TextureInfo> textures;
    for (const std::string& path : frame.pictures()) {
        const auto image = decodeImageFile(path);
        // A picture that fails to decode still takes a slot, so sprite.picture keeps indexing the
        // right entry.
        textures.push_back(image ? m_impl->renderer->createTextureFrom(path, *image) : TextureInfo{});
    }
    const Color4B white{255, 255, 255, 255};
    for (const FrameSprite& sprite : frame.sprites()) {
        const DrawState state{textures[static_cast<std::size_t>(sprite.picture)].handle, {}, {}};
        // Corners go bottom left, bottom right, top left, top right. A sprite at (10, 20) sized 30
        // by 40 gets right = 40 and top = 60.
        Quad quad;
        const float right = sprite.x + sprite.width, top = sprite.y + sprite.height;
        // A picture's first file row is v = 0, so the sprite's top edge takes v = 0.
        quad.corner[0] = {sprite.x, sprite.y, 0, 1, white};
        quad.corner[1] = {right, sprite.y, 1, 1, white};
        quad.corner[2] = {sprite.x, top, 0, 0, white};
        quad.corner[3] = {right, top, 1, 0, white};
        // Only the last run is compared, which preserves drawing order: pictures A, A, B, A give
        // three runs, not two.
        if (m_impl->runs.empty() || !(m_impl->runs.back().first == state)) {
            m_impl->runs.push_back({state, {}});
        }
        m_impl->runs.back().second.push_back(quad);
    }
}

SdlFrameRenderer::~SdlFrameRenderer() {
    // The renderer goes first, with its own context current, so that GL deletions reach the right
    // context; then the context, then the window it draws to. Either may be null after a failed
    // constructor.
    if (m_impl->context) {
        makeCurrent();
        m_impl->renderer.reset();
        SDL_GL_DeleteContext(m_impl->context);
    }
    if (m_impl->window) {
        SDL_DestroyWindow(m_impl->window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlFrameRenderer::drawFrame() {
    makeCurrent();
    Gles2Renderer& renderer = *m_impl->renderer;
    renderer.beginFrame();
    renderer.bindTarget(kWindowTarget, SpriteFrame::kWidth, SpriteFrame::kHeight);
    renderer.clear({0.2f, 0.5f, 0.6f, 1});
    for (const auto& [state, quads] : m_impl->runs) {
        renderer.drawQuads(state, quads);
    }
    // Blocks until the GPU is done, so a timed frame includes the drawing and not just queueing
    // it. Buffers are not swapped, which leaves the frame in place for pixel() to read.
    glFinish();
}

std::uint64_t SdlFrameRenderer::drawCalls() const {
    return m_impl->renderer->drawCalls();
}

std::vector<std::uint8_t> SdlFrameRenderer::pixel(int x, int y) {
    makeCurrent();
    return m_impl->renderer->readPixels(kWindowTarget, x, y, 1, 1);
}

void SdlFrameRenderer::makeCurrent() {
    // SDL skips a switch to the context it believes current, and SFML's window may have taken over
    // since: let go first so the switch really happens.
    SDL_GL_MakeCurrent(m_impl->window, nullptr);
    SDL_GL_MakeCurrent(m_impl->window, m_impl->context);
}

} // namespace snug::bench
