#pragma once

#include "engine/texture.hpp"
#include "engine/texture_atlas.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace snug {

class Renderer;

// Pictures by asset name. A name is decoded once and shared until a purge finds nobody else holding it.
//
// A picture the asset folder's atlas index packs is served from its atlas page: the page is loaded once
// for all its pictures and stays while any of them is held. A page that cannot be loaded leaves its
// pictures to load as single files.
class TextureCache {
public:
    explicit TextureCache(Renderer& renderer) : m_renderer(renderer) {}

    // The texture for an asset name, loading it on first use. A missing or unreadable picture logs one
    // line and gives an empty (0 x 0) texture, which is cached like any other until purged.
    std::shared_ptr<Texture> addImage(const std::string& name);
    // Loads the pictures of a scene about to come (as addImage does) and asks the renderer to have them
    // ready before they are first drawn. The caller holds what comes back until that scene is built:
    // a purge in between would drop them unused. Each atlas page is asked for once. Nothing is loaded
    // (and nothing comes back) where the renderer does not load ahead.
    [[nodiscard]] std::vector<std::shared_ptr<Texture>> prefetch(std::span<const std::string_view> names);
    // Drops every texture that only the cache holds, pages included.
    void removeUnusedTextures();
    void removeAllTextures();
    [[nodiscard]] bool contains(const std::string& name) const { return m_textures.contains(name); }
    // Pictures held, not counting atlas pages.
    [[nodiscard]] std::size_t count() const { return m_textures.size(); }
    // Atlas pages held.
    [[nodiscard]] std::size_t pageCount() const { return m_pages.size(); }
    // Files decoded since start-up (pictures and pages), for tests and benchmarks that check for reload
    // storms.
    [[nodiscard]] std::uint64_t loadCount() const { return m_loads; }

private:
    const AtlasIndex& atlas();
    std::shared_ptr<Texture> load(const std::string& name);
    std::shared_ptr<Texture> page(const std::string& file);

    Renderer& m_renderer;
    std::unordered_map<std::string, std::shared_ptr<Texture>> m_textures;
    std::unordered_map<std::string, std::shared_ptr<Texture>> m_pages;
    std::optional<AtlasIndex> m_atlas;
    std::uint64_t m_loads = 0;
};

} // namespace snug
