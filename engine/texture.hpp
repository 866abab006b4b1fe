#pragma once

#include "engine/geometry.hpp"
#include "engine/services/renderer.hpp"

#include <memory>
#include <optional>
#include <string>

namespace snug {

class TextureCache;

// A picture uploaded to the renderer. Shared by the texture cache and every sprite that shows it; the
// renderer's copy is released when the last holder lets go.
//
// A picture may also live on an atlas page, a bigger texture shared by many pictures: it then draws from
// the page's texture at its region, holds the page for as long as it lives, and still reports its own
// size, so a sprite's rectangle and hit box never change with the packing.
class Texture {
public:
    // A texture the caller made on `renderer` (a render target, or a test's own); released there.
    Texture(Renderer* renderer, TextureInfo info, std::string name);
    // The picture `name` at `region` (in the page's pixels, rows top first) of `page`.
    Texture(std::shared_ptr<Texture> page, Rect region, std::string name);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // The texture to draw from: the page's for a packed picture.
    [[nodiscard]] TextureHandle handle() const { return m_page ? m_page->handle() : m_info.handle; }
    [[nodiscard]] int width() const { return m_info.width; }
    [[nodiscard]] int height() const { return m_info.height; }
    [[nodiscard]] Size size() const {
        return {static_cast<float>(m_info.width), static_cast<float>(m_info.height)};
    }
    [[nodiscard]] bool isEmpty() const { return m_info.width == 0 || m_info.height == 0; }
    [[nodiscard]] const std::string& name() const { return m_name; }
    // Every texel opaque; and the texels with alpha above zero, once the renderer has looked (it looks
    // when it decodes, which may be at the first draw). Unknown for a packed picture: it draws whole.
    [[nodiscard]] bool isOpaque() const;
    [[nodiscard]] std::optional<Rect> content() const;
    // Makes sure the pixels are with the renderer before a draw: a picture still decoding is waited for.
    // Drawing code calls it for every run it hands to the renderer.
    void ready() const;

    // Where the picture lies in the texture it draws from: all of it, unless packed.
    [[nodiscard]] Rect region() const { return m_region; }
    // The pixel size of the texture it draws from, which texture coordinates divide by.
    [[nodiscard]] Size drawnSize() const { return m_page ? m_page->size() : size(); }
    // The atlas page holding the picture; null for a picture of its own.
    [[nodiscard]] const std::shared_ptr<Texture>& page() const { return m_page; }

private:
    friend class TextureCache;
    // A picture of the texture cache, which supplies its pixels and gets the handle back when the last
    // holder lets go (unless the cache is gone by then).
    Texture(std::weak_ptr<TextureCache*> cache, Renderer& renderer, TextureInfo info, std::string name);

    [[nodiscard]] const std::optional<PictureCoverage>& coverage() const;

    Renderer* m_renderer;
    std::weak_ptr<TextureCache*> m_cache;
    bool m_cached = false;
    TextureInfo m_info;
    std::string m_name;
    std::shared_ptr<Texture> m_page;
    Rect m_region;
    // The coverage the renderer measured once the picture was decoded; none for a packed picture.
    mutable std::optional<PictureCoverage> m_coverage;
};

} // namespace snug
