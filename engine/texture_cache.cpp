/*
 * Hands out shared textures by name and ties each renderer handle to the life of the texture that
 * owns it. addImage tries the cache, then the atlas index, then a single file, and gives an empty
 * texture instead of null when loading fails. A packed picture holds a reference to its page, and
 * the purge reads those reference counts to tell which pages are still needed.
 */
#include "engine/texture_cache.hpp"

#include "engine/director.hpp"
#include "engine/folder_asset_source.hpp"
#include "engine/log.hpp"

namespace snug {

Texture::Texture(Renderer* renderer, TextureInfo info, std::string name)
    : m_renderer(renderer), m_info(info), m_name(std::move(name)),
      m_region(0, 0, static_cast<float>(info.width), static_cast<float>(info.height)) {}

// `page` must not be null. Its renderer is read before the pointer is moved into m_page, which the
// members' declaration order ensures. The handle stays 0 because the page owns the real one, so
// this texture releases nothing itself.
Texture::Texture(std::shared_ptr<Texture> page, Rect region, std::string name)
    : m_renderer(page->m_renderer), m_info{0, static_cast<int>(region.size.width),
                                           static_cast<int>(region.size.height)},
      m_name(std::move(name)), m_page(std::move(page)), m_region(region) {}

const std::optional<PictureCoverage>& Texture::coverage() const {
    // While the renderer has no answer yet, the next call asks again; once it has one, that is
    // kept.
    if (!m_coverage && !m_page && m_renderer && m_info.handle != 0) {
        m_coverage = m_renderer->coverage(m_info.handle);
    }
    return m_coverage;
}

bool Texture::isOpaque() const {
    const auto& known = coverage();
    return known && known->opaque;
}

std::optional<Rect> Texture::content() const {
    const auto& known = coverage();
    return known ? std::optional<Rect>(known->content) : std::nullopt;
}

Texture::~Texture() {
    // A texture may outlive the director that made it (a test holding a sprite); its renderer is then gone.
    Director* director = Director::current();
    if (m_info.handle != 0 && director && &director->renderer() == m_renderer) {
        m_renderer->releaseTexture(m_info.handle);
    }
}

const AtlasIndex& TextureCache::atlas() {
    if (!m_atlas) {
        // Read on first use, so the asset source a host or test sets up after the director counts.
        constexpr std::size_t kMaxIndexBytes = 4u << 20;
        const auto bytes = assetSource().read(AtlasIndex::kAssetName, kMaxIndexBytes);
        // An unreadable index becomes an empty one and is kept too, so the file is not tried again
        // for each picture.
        m_atlas = bytes ? AtlasIndex::parse({reinterpret_cast<const char*>(bytes->data()), bytes->size()})
                        : AtlasIndex{};
    }
    return *m_atlas;
}

std::shared_ptr<Texture> TextureCache::addImage(const std::string& name) {
    if (auto it = m_textures.find(name); it != m_textures.end()) {
        return it->second;
    }
    std::shared_ptr<Texture> texture;
    if (const AtlasIndex::Entry* entry = atlas().find(name)) {
        if (auto holder = page(entry->page); !holder->isEmpty()) {
            texture = std::make_shared<Texture>(std::move(holder), entry->region, name);
        }
    }
    if (!texture) {
        texture = load(name);
    }
    // Empty results are stored as well, so a missing picture is not loaded and logged at each
    // request.
    m_textures.emplace(name, texture);
    return texture;
}

std::vector<std::shared_ptr<Texture>> TextureCache::prefetch(std::span<const std::string_view> names) {
    std::vector<std::shared_ptr<Texture>> held;
    if (!m_renderer.loadsAhead()) {
        return held; // loading early would only hold the pictures longer
    }
    std::unordered_set<TextureHandle> asked;
    for (const std::string_view name : names) {
        std::shared_ptr<Texture> texture = addImage(std::string(name));
        // Packed pictures report their page's handle, so two pictures of one page lead to a single
        // prepare call.
        if (!texture->isEmpty() && asked.insert(texture->handle()).second) {
            m_renderer.prepare(texture->handle());
        }
        held.push_back(std::move(texture));
    }
    return held;
}

std::shared_ptr<Texture> TextureCache::load(const std::string& name) {
    // Counts attempts, failed ones included.
    ++m_loads;
    const TextureInfo info = m_renderer.loadTexture(name);
    if (info.width == 0 || info.height == 0) {
        logWarning("texture: cannot load picture \"%s\"", name.c_str());
    }
    return std::make_shared<Texture>(&m_renderer, info, name);
}

std::shared_ptr<Texture> TextureCache::page(const std::string& file) {
    if (auto it = m_pages.find(file); it != m_pages.end()) {
        return it->second;
    }
    auto texture = load(file);
    m_pages.emplace(file, texture);
    return texture;
}

void TextureCache::removeUnusedTextures() {
    // A count of 1 is the map's own reference. A page with two unused pictures stands at 3 and
    // drops to 1 once both are erased.
    const auto onlyHere = [](const auto& entry) { return entry.second.use_count() == 1; };
    // Pictures first: a page is free once the last of its pictures has gone.
    std::erase_if(m_textures, onlyHere);
    std::erase_if(m_pages, onlyHere);
}

// Textures held elsewhere live on, but a later addImage of the same name loads a second copy.
void TextureCache::removeAllTextures() {
    m_textures.clear();
    m_pages.clear();
}

} // namespace snug
