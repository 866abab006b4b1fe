#pragma once

#include "engine/geometry.hpp"
#include "engine/services/renderer.hpp"

#include <memory>
#include <optional>
#include <string>

namespace snug {

// A picture uploaded to the renderer. Shared by the texture cache and every sprite that shows it; the
// renderer's copy is released when the last holder lets go.
class Texture {
public:
    Texture(Renderer* renderer, TextureInfo info, std::string name);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    [[nodiscard]] TextureHandle handle() const { return m_info.handle; }
    [[nodiscard]] int width() const { return m_info.width; }
    [[nodiscard]] int height() const { return m_info.height; }
    [[nodiscard]] Size size() const {
        return {static_cast<float>(m_info.width), static_cast<float>(m_info.height)};
    }
    [[nodiscard]] bool isEmpty() const { return m_info.width == 0 || m_info.height == 0; }
    [[nodiscard]] const std::string& name() const { return m_name; }
    // Every texel opaque; and the texels with alpha above zero, where the renderer looked.
    [[nodiscard]] bool isOpaque() const { return m_coverage && m_coverage->opaque; }
    [[nodiscard]] std::optional<Rect> content() const {
        return m_coverage ? std::optional<Rect>(m_coverage->content) : std::nullopt;
    }

private:
    Renderer* m_renderer;
    TextureInfo m_info;
    std::string m_name;
    std::optional<PictureCoverage> m_coverage;
};

} // namespace snug
