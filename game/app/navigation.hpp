#pragma once

#include "game/common/screen.hpp"

#include <memory>

namespace snug {
class Scene;
} // namespace snug

// A freshly built scene for `screen`, owned by the caller; nullptr when its build fails. The one place
// that knows every scene class.
[[nodiscard]] std::shared_ptr<snug::Scene> sceneFor(Screen screen);

// Whether the back key on `scene` asks the host to leave the game (the splash and the home screen hand
// it to the host) rather than moving within the game. False for no scene.
[[nodiscard]] bool backLeavesGame(const snug::Scene* scene);
