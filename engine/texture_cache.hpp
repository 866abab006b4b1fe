#pragma once

#include "engine/texture.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace snug {

class Renderer;

// Pictures by asset name. A name is decoded once and shared until a purge finds nobody else holding it.
class TextureCache {
public:
    explicit TextureCache(Renderer& renderer) : m_renderer(renderer) {}

    // The texture for an asset name, loading it on first use. A missing or unreadable picture logs one
    // line and gives an empty (0 x 0) texture, which is cached like any other until purged.
    std::shared_ptr<Texture> addImage(const std::string& name);
    // Drops every texture that only the cache holds.
    void removeUnusedTextures();
    void removeAllTextures() { m_textures.clear(); }
    [[nodiscard]] bool contains(const std::string& name) const { return m_textures.contains(name); }
    [[nodiscard]] std::size_t count() const { return m_textures.size(); }
    // Pictures decoded since start-up, for tests and benchmarks that check for reload storms.
    [[nodiscard]] std::uint64_t loadCount() const { return m_loads; }

private:
    Renderer& m_renderer;
    std::unordered_map<std::string, std::shared_ptr<Texture>> m_textures;
    std::uint64_t m_loads = 0;
};

} // namespace snug
