#include "game/salon/haircut_scene.hpp"

// Placeholder until the scene is written.
std::shared_ptr<snug::Scene> Level3_Dog_HairCut::scene() { return makeScene<Level3_Dog_HairCut>(); }
std::shared_ptr<snug::Scene> Level4_Cat_HairCut::scene() { return makeScene<Level4_Cat_HairCut>(); }
