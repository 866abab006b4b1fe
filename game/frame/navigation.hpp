#pragma once

#include <memory>

namespace snug {
class Scene;
}

// Every screen of the game by name. Scenes name where their buttons lead; only the navigation knows
// which scene class builds each one, so no scene needs to include another.
enum class Screen { Splash, Home, PetChoice, DogBath, CatBath, DogSalon, CatSalon, DogDressUp, CatDressUp };

// A freshly built scene for `screen`, owned by the caller; nullptr when its build fails.
[[nodiscard]] std::shared_ptr<snug::Scene> sceneFor(Screen screen);

// Replaces the running scene with a fresh `screen` at the start of the next frame, so the caller
// finishes on a live layer. A build that fails leaves the running scene and any pending replace alone.
void goTo(Screen screen);
