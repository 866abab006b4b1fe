/*
 * Draws the same sprite frame through SFML, loading textures and placing sprites once so that
 * drawFrame only clears and draws. It makes its context current before each draw or read, since
 * another library's window may share the thread.
 */
#include "sfml_frame_renderer.hpp"

#include <SFML/Graphics.hpp>
#include <SFML/OpenGL.hpp>
#include <vector>

namespace snug::bench {

// Sprites point into the textures vector, so it must not be resized once sprites exist.
struct SfmlFrameRenderer::Impl {
    sf::RenderWindow window;
    std::vector<sf::Texture> textures;
    std::vector<sf::Sprite> sprites;
};

SfmlFrameRenderer::SfmlFrameRenderer(const SpriteFrame& frame) : m_impl(std::make_unique<Impl>()) {
    m_impl->window.create(sf::VideoMode(SpriteFrame::kWidth, SpriteFrame::kHeight), "sfml frame",
                          sf::Style::Titlebar);
    if (!m_impl->window.isOpen()) {
        m_problem = "SFML could not open its window";
        return;
    }
    m_impl->window.setVerticalSyncEnabled(false);
    m_impl->textures.resize(frame.pictures().size());
    for (std::size_t i = 0; i < frame.pictures().size(); ++i) {
        if (!m_impl->textures[i].loadFromFile(frame.pictures()[i])) {
            m_problem = "SFML could not load " + frame.pictures()[i];
            return;
        }
        // Our renderer filters linearly; so must the comparison.
        m_impl->textures[i].setSmooth(true);
    }
    for (const FrameSprite& sprite : frame.sprites()) {
        // Converts the bottom edge to SFML's top edge: y = 100 with height 50 lands at kHeight -
        // 150.
        sf::Sprite& s =
            m_impl->sprites.emplace_back(m_impl->textures[static_cast<std::size_t>(sprite.picture)]);
        // SFML counts y from the top.
        s.setPosition(sprite.x, SpriteFrame::kHeight - sprite.y - sprite.height);
    }
}

SfmlFrameRenderer::~SfmlFrameRenderer() = default;

void SfmlFrameRenderer::makeCurrent() {
    // SFML, like SDL, skips activating the context it believes current; SDL's may have taken over.
    m_impl->window.setActive(false);
    m_impl->window.setActive(true);
}

std::vector<std::uint8_t> SfmlFrameRenderer::pixel(int x, int y) {
    makeCurrent();
    std::vector<std::uint8_t> rgba(4);
    // Raw GL counts y from the bottom, unlike SFML, so the coordinates need no flip.
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

void SfmlFrameRenderer::drawFrame() {
    makeCurrent();
    // The same colour as the SDL side's clear: 0.2, 0.5 and 0.6 times 255 give 51, 127.5 (rounded
    // to 128) and 153.
    m_impl->window.clear(sf::Color(51, 128, 153));
    for (const sf::Sprite& sprite : m_impl->sprites) {
        m_impl->window.draw(sprite);
    }
    glFinish();
}

} // namespace snug::bench
