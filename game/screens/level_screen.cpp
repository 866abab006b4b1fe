#include "game/screens/level_screen.hpp"

// Placeholder until the scene is written.
std::shared_ptr<snug::Scene> LevelScreen::scene() { return makeScene<LevelScreen>(); }
bool LevelScreen::init() { return true; }
