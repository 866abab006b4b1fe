#pragma once

// The nine scenes of the game, told apart by the class of the layer a scene factory puts in them.

#include <array>
#include <cstddef>
#include <optional>

namespace snug {
class Scene;
}

namespace snug::reliability {

enum class SceneKind {
    Splash,
    Home,
    PetChoice,
    DogBath,
    CatBath,
    DogSalon,
    CatSalon,
    DogDressUp,
    CatDressUp,
};

inline constexpr std::size_t kSceneKindCount = 9;

// Every kind, in the order of the scene flow.
inline constexpr std::array<SceneKind, kSceneKindCount> kAllSceneKinds{
    SceneKind::Splash,   SceneKind::Home,     SceneKind::PetChoice,  SceneKind::DogBath,   SceneKind::CatBath,
    SceneKind::DogSalon, SceneKind::CatSalon, SceneKind::DogDressUp, SceneKind::CatDressUp};

// The kind of `scene`, or nothing when it is null or holds none of the nine layers.
[[nodiscard]] std::optional<SceneKind> sceneKindOf(const Scene* scene);

// The class name of the kind's layer ("Level3_Dog_Bath").
[[nodiscard]] const char* sceneKindName(SceneKind kind);

[[nodiscard]] constexpr std::size_t indexOf(SceneKind kind) {
    return static_cast<std::size_t>(kind);
}

// A count per scene kind.
using SceneCounts = std::array<std::size_t, kSceneKindCount>;

} // namespace snug::reliability
