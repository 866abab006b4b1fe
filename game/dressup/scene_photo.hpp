#pragma once

#include "engine/services/photo_album.hpp"

#include <memory>
#include <optional>

namespace snug {
class Node;
class RenderTexture;
} // namespace snug

// The keepsake photo of a dress-up look: the pet with its hair, hats, glasses and dress over the chosen
// background, cut to a portrait round the stage and framed in a white mat. It is drawn into a picture of
// its own at design resolution, not read from the window, so every host keeps the same picture whatever
// its window size.
inline constexpr int kPhotoLeft = 176;     // design x of the photo's left edge; it spans the full height
inline constexpr int kPhotoWidth = 672;    // pixels, one per design unit
inline constexpr int kPhotoHeight = 768;   // pixels
inline constexpr int kPhotoMat = 20;       // the white frame's top and sides
inline constexpr int kPhotoMatBottom = 64; // and its deeper bottom, as on an instant photo
// The tag of the photo while it is shown back on the dress-up layer (panel items are 1 to 20, clip-arts
// 1000 and up).
inline constexpr int kPhotoThumbnailTag = 900;

// A photo and the offscreen picture it was read from, which shows the same photo (everything outside it
// see-through) when added to a layer at the design space's centre.
struct Keepsake {
    snug::Photo photo;
    std::shared_ptr<snug::RenderTexture> picture;
};

// Whether a child of the dress-up layer is the corner's own furniture (menus, the category column, the
// item panel and its items, the page arrows, the clip-art controls, the camera's flash) rather than
// part of the look.
[[nodiscard]] bool isCornerFurniture(const snug::Node& child);

// Photographs `layer` (the dress-up layer) without its furniture. The layer's children are left as they
// were. Nothing when the renderer cannot make or read the picture. The window stays the draw target
// afterwards. Game thread.
[[nodiscard]] std::optional<Keepsake> photographLook(snug::Node& layer);
