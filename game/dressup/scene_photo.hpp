#pragma once

#include "engine/services/photo_album.hpp"

#include <optional>

namespace snug {
class Node;
}

// The scene as the window shows it, drawn once more into a picture of the window's size: what a photo
// of the screen would hold. Nodes the caller hides first stay out of it. Nothing when the renderer
// cannot make or read the picture. The window stays the draw target afterwards. Game thread.
[[nodiscard]] std::optional<snug::Photo> photographScene(snug::Node& scene);
