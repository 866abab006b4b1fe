#include "engine/texture_cache.hpp"

#include "engine/director.hpp"
#include "engine/log.hpp"

namespace snug {

Texture::Texture(Renderer* renderer, TextureInfo info, std::string name)
    : m_renderer(renderer), m_info(info), m_name(std::move(name)),
      m_coverage(renderer && info.handle != 0 ? renderer->coverage(info.handle) : std::nullopt) {}

Texture::~Texture() {
    // A texture may outlive the director that made it (a test holding a sprite); its renderer is then gone.
    Director* director = Director::current();
    if (m_info.handle != 0 && director && &director->renderer() == m_renderer) {
        m_renderer->releaseTexture(m_info.handle);
    }
}

std::shared_ptr<Texture> TextureCache::addImage(const std::string& name) {
    if (auto it = m_textures.find(name); it != m_textures.end()) {
        return it->second;
    }
    ++m_loads;
    const TextureInfo info = m_renderer.loadTexture(name);
    if (info.width == 0 || info.height == 0) {
        log("texture: cannot load picture \"%s\"", name.c_str());
    }
    auto texture = std::make_shared<Texture>(&m_renderer, info, name);
    m_textures.emplace(name, texture);
    return texture;
}

void TextureCache::removeUnusedTextures() {
    std::erase_if(m_textures, [](const auto& entry) { return entry.second.use_count() == 1; });
}

} // namespace snug
