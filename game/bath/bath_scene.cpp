#include "game/bath/bath_scene.hpp"

// Placeholder until the scene is written.
std::shared_ptr<snug::Scene> Level3_Dog_Bath::scene() { return makeScene<Level3_Dog_Bath>(); }
std::shared_ptr<snug::Scene> Level4_Cat_Bath::scene() { return makeScene<Level4_Cat_Bath>(); }
