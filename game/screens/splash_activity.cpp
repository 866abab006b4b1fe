#include "game/screens/splash_activity.hpp"

// Placeholder until the scene is written.
std::shared_ptr<snug::Scene> SplashActivity::scene() { return makeScene<SplashActivity>(); }
bool SplashActivity::init() { return true; }
