/*
 * Tells which game scene is given by looking for a known layer class among its children. The
 * children are tried in order and the first match decides. Only direct children count, so a layer
 * nested deeper is not found.
 */
#include "tests/reliability/scene_census.hpp"

#include "engine/layer.hpp"
#include "game/bath/bath_scene.hpp"
#include "game/dressup/dressup_scene.hpp"
#include "game/salon/haircut_scene.hpp"
#include "game/screens/hello_world.hpp"
#include "game/screens/level_screen.hpp"
#include "game/screens/splash_activity.hpp"

namespace snug::reliability {
namespace {

// A dynamic_cast also matches derived classes, so if one of these layers ever derives from
// another, the derived one must be tested first. A null node fails every cast and gives nothing.
std::optional<SceneKind> kindOfLayer(const Node* node) {
    if (dynamic_cast<const SplashActivity*>(node)) {
        return SceneKind::Splash;
    }
    if (dynamic_cast<const HelloWorld*>(node)) {
        return SceneKind::Home;
    }
    if (dynamic_cast<const LevelScreen*>(node)) {
        return SceneKind::PetChoice;
    }
    if (dynamic_cast<const Level3_Dog_Bath*>(node)) {
        return SceneKind::DogBath;
    }
    if (dynamic_cast<const Level4_Cat_Bath*>(node)) {
        return SceneKind::CatBath;
    }
    if (dynamic_cast<const Level3_Dog_HairCut*>(node)) {
        return SceneKind::DogSalon;
    }
    if (dynamic_cast<const Level4_Cat_HairCut*>(node)) {
        return SceneKind::CatSalon;
    }
    if (dynamic_cast<const Level3_Dog_DressUp*>(node)) {
        return SceneKind::DogDressUp;
    }
    if (dynamic_cast<const Level4_Cat_DressUp*>(node)) {
        return SceneKind::CatDressUp;
    }
    return std::nullopt;
}

} // namespace

std::optional<SceneKind> sceneKindOf(const Scene* scene) {
    if (!scene) {
        return std::nullopt;
    }
    for (const auto& child : scene->children()) {
        if (const auto kind = kindOfLayer(child.get())) {
            return kind;
        }
    }
    return std::nullopt;
}

// The switch has no default, so compiler warnings can point out a kind that was added without a
// name. The "?" after it serves values outside the enum.
const char* sceneKindName(SceneKind kind) {
    switch (kind) {
    case SceneKind::Splash:
        return "SplashActivity";
    case SceneKind::Home:
        return "HelloWorld";
    case SceneKind::PetChoice:
        return "LevelScreen";
    case SceneKind::DogBath:
        return "Level3_Dog_Bath";
    case SceneKind::CatBath:
        return "Level4_Cat_Bath";
    case SceneKind::DogSalon:
        return "Level3_Dog_HairCut";
    case SceneKind::CatSalon:
        return "Level4_Cat_HairCut";
    case SceneKind::DogDressUp:
        return "Level3_Dog_DressUp";
    case SceneKind::CatDressUp:
        return "Level4_Cat_DressUp";
    }
    return "?";
}

} // namespace snug::reliability
