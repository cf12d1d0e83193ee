// The end board's places for its rewards, daily missions and event progress. Until those rules
// stand, the board shows no rewards or event progress and leads on at once.
#include "game/level_boards/complete_game_layer.h"

void CompleteGameLayer::InitRewardsAndMissions() {}

void CompleteGameLayer::InitEventProgress() {}

void CompleteGameLayer::InitEventBadges() {}

void CompleteGameLayer::ShowZeltPassStarFly(int) {
    RevealWayOnButtons();
}

bool CompleteGameLayer::CakeBoxHoldsBoard() {
    return false;
}
