#pragma once

#include "engine/node.hpp"
#include "engine/services/renderer.hpp"

#include <memory>
#include <string>

namespace snug {

class Texture;

// A picture on a node, centred on its position by default. The sprite holds its texture.
class Sprite : public Node {
public:
    Sprite();

    // A sprite showing the named asset, loaded through the texture cache. A missing picture gives a
    // 0 x 0 sprite, never a failure.
    static std::shared_ptr<Sprite> create(const std::string& name);
    static std::shared_ptr<Sprite> createWithTexture(std::shared_ptr<Texture> texture);

    // Changes the picture and keeps the sprite's rectangle (its content size and texture rectangle).
    void setTexture(std::shared_ptr<Texture> texture);
    void setTexture(const std::string& name);
    // Shows a whole picture and takes its rectangle, as a frame of a frame animation does.
    void setDisplayFrame(std::shared_ptr<Texture> texture);
    [[nodiscard]] const std::shared_ptr<Texture>& texture() const { return m_texture; }
    // The asset name of the picture shown, empty when none.
    [[nodiscard]] const std::string& textureName() const;
    [[nodiscard]] Rect textureRect() const { return m_rect; }

    void setBlendFunc(BlendFunc blend) { m_blend = blend; }
    [[nodiscard]] BlendFunc blendFunc() const { return m_blend; }
    // Samples the texture bottom row first, as a render target stores it.
    void setFlipY(bool flip) { m_flipY = flip; }

    void draw(DrawContext& context, const Affine& transform) override;
    // Draws only the part of the picture inside `texels`, a rectangle within textureRect() (from its
    // top left), where it would have come out in a whole draw.
    void drawTexels(DrawContext& context, const Affine& transform, const Rect& texels);

private:
    std::shared_ptr<Texture> m_texture;
    Rect m_rect;
    BlendFunc m_blend;
    bool m_flipY = false;
};

} // namespace snug
