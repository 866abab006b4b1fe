#include "game/dressup/dressup_scene.hpp"

// Placeholder until the scene is written.
std::shared_ptr<snug::Scene> Level3_Dog_DressUp::scene() { return makeScene<Level3_Dog_DressUp>(); }
std::shared_ptr<snug::Scene> Level4_Cat_DressUp::scene() { return makeScene<Level4_Cat_DressUp>(); }
