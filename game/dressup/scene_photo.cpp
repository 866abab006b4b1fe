#include "game/dressup/scene_photo.hpp"

#include "engine/director.hpp"
#include "engine/menu.hpp"
#include "engine/node.hpp"
#include "engine/render_texture.hpp"
#include "engine/services/renderer.hpp"
#include "engine/sprite.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace {

constexpr int kDesignWidth = 1024;
constexpr int kDesignHeight = 768;
// Plain white, 64 x 48: stretched, it is the mat and the eraser of what lies outside the photo.
constexpr const char* kWhitePicture = "photo_flash.png";
constexpr float kWhiteWidth = 64;
constexpr float kWhiteHeight = 48;
constexpr snug::ColorMask kAlphaOnly{false, false, false, true};

// Every panel item's picture carries "pannel" in its name, as do the panel and the clip-art strip.
constexpr std::array<std::string_view, 5> kFurniturePictures = {
    "dressup_btn_ipad.png", "dressup_down_ipad.png", "dressup_up_ipad.png", "photo_flash.png", "ClipArt_"};

// The renderer reads rows bottom first; a photo keeps them top first, as a picture file does.
std::vector<std::uint8_t> topRowFirst(const std::vector<std::uint8_t>& bottomRowFirst, int width,
                                      int height) {
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> out(bottomRowFirst.size());
    for (std::size_t row = 0; row < static_cast<std::size_t>(height); ++row) {
        const std::size_t from = (static_cast<std::size_t>(height) - 1 - row) * stride;
        std::copy_n(bottomRowFirst.begin() + static_cast<std::ptrdiff_t>(from), stride,
                    out.begin() + static_cast<std::ptrdiff_t>(row * stride));
    }
    return out;
}

// A white rectangle in design units, from its lower left corner.
std::shared_ptr<snug::Sprite> whiteRect(float x, float y, float width, float height) {
    auto white = snug::Sprite::create(kWhitePicture);
    white->setPosition(x + width / 2, y + height / 2);
    white->setScaleX(width / kWhiteWidth);
    white->setScaleY(height / kWhiteHeight);
    return white;
}

} // namespace

bool isCornerFurniture(const snug::Node& child) {
    if (dynamic_cast<const snug::Menu*>(&child) != nullptr) {
        return true;
    }
    const auto* sprite = dynamic_cast<const snug::Sprite*>(&child);
    if (sprite == nullptr) {
        return false;
    }
    const std::string& name = sprite->textureName();
    if (name.find("pannel") != std::string::npos) {
        return true;
    }
    return std::any_of(kFurniturePictures.begin(), kFurniturePictures.end(),
                       [&name](std::string_view picture) { return name.starts_with(picture); });
}

std::optional<Keepsake> photographLook(snug::Node& layer) {
    snug::Renderer& renderer = snug::Director::instance().renderer();
    auto picture = snug::RenderTexture::create(kDesignWidth, kDesignHeight);
    if (picture->handle() == snug::TextureHandle{}) {
        return std::nullopt;
    }
    // The furniture steps out for the one draw and comes back as it was.
    std::vector<snug::Node*> hidden;
    for (const auto& child : layer.children()) {
        if (child->isVisible() && isCornerFurniture(*child)) {
            child->setVisible(false);
            hidden.push_back(child.get());
        }
    }
    picture->clear(0, 0, 0, 1);
    picture->begin();
    picture->drawNode(layer);
    // The mat: top, bottom and sides, over the edges of the look.
    const auto left = static_cast<float>(kPhotoLeft);
    const auto width = static_cast<float>(kPhotoWidth);
    const auto height = static_cast<float>(kPhotoHeight);
    const auto mat = static_cast<float>(kPhotoMat);
    const auto bottom = static_cast<float>(kPhotoMatBottom);
    for (const auto& part :
         {whiteRect(left, 0, width, bottom), whiteRect(left, height - mat, width, mat),
          whiteRect(left, 0, mat, height), whiteRect(left + width - mat, 0, mat, height)}) {
        picture->drawNode(*part);
    }
    // What lies outside the photo becomes see-through, so the picture shown back is the photo alone.
    picture->setColorMask(kAlphaOnly);
    for (const auto& outside :
         {whiteRect(0, 0, left, height), whiteRect(left + width, 0, kDesignWidth - left - width, height)}) {
        outside->setBlendFunc({snug::BlendFactor::Zero, snug::BlendFactor::OneMinusSrcAlpha});
        picture->drawNode(*outside);
    }
    picture->setColorMask({});
    picture->end();
    for (snug::Node* node : hidden) {
        node->setVisible(true);
    }

    std::vector<std::uint8_t> pixels =
        renderer.readPixels(picture->handle(), kPhotoLeft, 0, kPhotoWidth, kPhotoHeight);
    if (pixels.size() != static_cast<std::size_t>(kPhotoWidth) * kPhotoHeight * 4) {
        return std::nullopt;
    }
    // Sprites blended over the opaque clear leave alpha below 1 at their soft edges; a photo is opaque.
    for (std::size_t i = 3; i < pixels.size(); i += 4) {
        pixels[i] = 255;
    }
    picture->sprite()->setBlendFunc({snug::BlendFactor::SrcAlpha, snug::BlendFactor::OneMinusSrcAlpha});
    return Keepsake{snug::Photo{kPhotoWidth, kPhotoHeight, topRowFirst(pixels, kPhotoWidth, kPhotoHeight)},
                    std::move(picture)};
}
