/*
 * Defines the one instance of the process-wide state and writes its initial values back.
 */
#include "game/common/game_state.hpp"

constinit GameState gameState{};

constinit std::atomic<float> ScalePixels{kUnsqueezedPercent};
constinit std::atomic<bool> IsScaleWithAnimation{false};

void resetGameState() {
    gameState = {};
    ScalePixels.store(kUnsqueezedPercent);
    IsScaleWithAnimation.store(false);
}
