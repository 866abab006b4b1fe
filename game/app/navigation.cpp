/*
 * Turns Screen values into built scenes and moves the game between them. goTo takes the next scene
 * from sceneFor and hands it to the director, while prefetchScreen gets a pet screen's first
 * pictures from the texture cache ahead of such a move. No state is kept here.
 */
#include "game/app/navigation.hpp"

#include "engine/director.hpp"
#include "engine/layer.hpp"
#include "engine/texture_cache.hpp"
#include "game/bath/bath_pets.hpp"
#include "game/bath/bath_scene.hpp"
#include "game/dressup/dressup_pets.hpp"
#include "game/dressup/dressup_scene.hpp"
#include "game/salon/haircut_scene.hpp"
#include "game/salon/salon_layout.hpp"
#include "game/screens/hello_world.hpp"
#include "game/screens/level_screen.hpp"
#include "game/screens/splash_activity.hpp"

#include <utility>

std::shared_ptr<snug::Scene> sceneFor(Screen screen) {
    switch (screen) {
    case Screen::Splash:
        return SplashActivity::scene();
    case Screen::Home:
        return HelloWorld::scene();
    case Screen::PetChoice:
        return LevelScreen::scene();
    case Screen::DogBath:
        return Level3_Dog_Bath::scene();
    case Screen::CatBath:
        return Level4_Cat_Bath::scene();
    case Screen::DogSalon:
        return Level3_Dog_HairCut::scene();
    case Screen::CatSalon:
        return Level4_Cat_HairCut::scene();
    case Screen::DogDressUp:
        return Level3_Dog_DressUp::scene();
    case Screen::CatDressUp:
        return Level4_Cat_DressUp::scene();
    }
    return nullptr;
}

bool backLeavesGame(const snug::Scene* scene) {
    if (!scene) {
        return false;
    }
    // Only direct children are checked, by dynamic type: a subclass of either layer counts too,
    // one nested deeper does not.
    for (const auto& child : scene->children()) {
        if (dynamic_cast<const SplashActivity*>(child.get()) ||
            dynamic_cast<const HelloWorld*>(child.get())) {
            return true;
        }
    }
    return false;
}

// The next scene is built before the director is told, so its build still sees the present one's
// state; the bath clears its kept-hair flag only after this returns.
void goTo(Screen screen) {
    // A null scene would cancel a pending replace and leave the screen blank: stay here instead.
    if (auto next = sceneFor(screen)) {
        snug::Director::instance().replaceScene(std::move(next));
    }
}

// The returned shared pointers keep the textures alive even if the cache drops its own, so the
// caller holds the vector until the pictures are needed.
std::vector<std::shared_ptr<snug::Texture>> prefetchScreen(Screen screen) {
    auto& cache = snug::Director::instance().textureCache();
    switch (screen) {
    case Screen::DogBath:
        return cache.prefetch(bathFirstPictures(kDogBath));
    case Screen::CatBath:
        return cache.prefetch(bathFirstPictures(kCatBath));
    case Screen::DogSalon:
        return cache.prefetch(salonFirstPictures(kDogSalon));
    case Screen::CatSalon:
        return cache.prefetch(salonFirstPictures(kCatSalon));
    case Screen::DogDressUp:
        return cache.prefetch(dressUpFirstPictures(kDogDressUp));
    case Screen::CatDressUp:
        return cache.prefetch(dressUpFirstPictures(kCatDressUp));
    // Splash, Home and PetChoice have no list and give an empty vector.
    default:
        return {};
    }
}
