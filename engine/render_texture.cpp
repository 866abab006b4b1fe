#include "engine/render_texture.hpp"

#include "engine/director.hpp"
#include "engine/draw_context.hpp"
#include "engine/sprite.hpp"
#include "engine/texture.hpp"

#include <algorithm>

namespace snug {
namespace {
std::vector<RenderTexture*> g_renderTextures;
} // namespace

std::shared_ptr<RenderTexture> RenderTexture::create(int width, int height) {
    auto texture = std::make_shared<RenderTexture>(width, height);
    auto sprite = Sprite::createWithTexture(texture->m_texture);
    sprite->setFlipY(true);
    sprite->setPosition(static_cast<float>(width) / 2, static_cast<float>(height) / 2);
    texture->m_sprite = sprite.get();
    texture->addChild(sprite);
    return texture;
}

RenderTexture::RenderTexture(int width, int height) : m_width(width), m_height(height) {
    Renderer& renderer = Director::instance().renderer();
    m_texture =
        std::make_shared<Texture>(&renderer, renderer.createRenderTarget(width, height), std::string{});
    setAnchorPoint({0.5f, 0.5f});
    setContentSize({static_cast<float>(width), static_cast<float>(height)});
    g_renderTextures.push_back(this);
}

RenderTexture::~RenderTexture() {
    std::erase(g_renderTextures, this);
}

TextureHandle RenderTexture::handle() const {
    return m_texture->handle();
}

void RenderTexture::bind() {
    Director::instance().renderer().bindTarget(handle(), static_cast<float>(m_width),
                                               static_cast<float>(m_height));
}

void RenderTexture::clear(float r, float g, float b, float a) {
    if (m_context) {
        m_context->flush();
    }
    m_clearColor = {r, g, b, a};
    m_record.clear();
    bind();
    Director::instance().renderer().clear(m_clearColor);
    Director::instance().restoreWindowTarget();
    if (m_context) {
        bind();
    }
}

void RenderTexture::begin() {
    if (m_context) {
        return;
    }
    bind();
    m_context = std::make_unique<DrawContext>(Director::instance().renderer());
    m_context->setRecorder([this](const std::shared_ptr<Texture>& texture, const DrawState& state,
                                  std::span<const Quad> quads) { record(texture, state, quads); });
}

void RenderTexture::drawNode(Node& node) {
    if (!m_context) {
        return;
    }
    // In the parent's space: the picture lines up with the nodes it copies, whatever scales the layer.
    node.visit(*m_context, {});
}

void RenderTexture::setColorMask(ColorMask mask) {
    if (m_context) {
        m_context->setColorMask(mask);
    }
}

void RenderTexture::end() {
    if (!m_context) {
        return;
    }
    m_context->flush();
    m_context.reset();
    Director::instance().restoreWindowTarget();
}

void RenderTexture::record(const std::shared_ptr<Texture>& texture, const DrawState& state,
                           std::span<const Quad> quads) {
    if (!m_record.empty() && m_record.back().state == state) {
        m_record.back().quads.insert(m_record.back().quads.end(), quads.begin(), quads.end());
        return;
    }
    m_record.push_back({texture, state, {quads.begin(), quads.end()}});
}

std::size_t RenderTexture::recordedQuadCount() const {
    std::size_t count = 0;
    for (const Run& run : m_record) {
        count += run.quads.size();
    }
    return count;
}

void RenderTexture::restoreContent() {
    Renderer& renderer = Director::instance().renderer();
    bind();
    renderer.clear(m_clearColor);
    for (const Run& run : m_record) {
        renderer.drawQuads(run.state, run.quads);
    }
    Director::instance().restoreWindowTarget();
}

void RenderTexture::restoreAll() {
    for (RenderTexture* texture : g_renderTextures) {
        texture->restoreContent();
    }
}

} // namespace snug
