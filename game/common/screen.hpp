#pragma once

#include <memory>
#include <vector>

namespace snug {
class Texture;
} // namespace snug

// Every screen of the game by name. Scenes name where their buttons lead; only the navigation (in
// game/app, above the scenes) knows which scene class builds each one, so no scene includes another
// and nothing below the app layer includes it.
enum class Screen { Splash, Home, PetChoice, DogBath, CatBath, DogSalon, CatSalon, DogDressUp, CatDressUp };

// Replaces the running scene with a fresh `screen` at the start of the next frame, so the caller
// finishes on a live layer. A build that fails leaves the running scene and any pending replace alone.
// Defined by the navigation in game/app.
void goTo(Screen screen);

// The pictures `screen` shows the moment it is built, loaded and being made ready while the player
// still decides where to go (empty for a screen that has none worth it). Hold them until `screen` is
// built: they are then shared, not loaded again. Defined by the navigation in game/app.
[[nodiscard]] std::vector<std::shared_ptr<snug::Texture>> prefetchScreen(Screen screen);
