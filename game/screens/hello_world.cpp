#include "game/screens/hello_world.hpp"

// Placeholder until the scene is written.
std::shared_ptr<snug::Scene> HelloWorld::scene() { return makeScene<HelloWorld>(); }
bool HelloWorld::init() { return true; }
