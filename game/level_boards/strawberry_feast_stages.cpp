/*
 * Turns a points value into its feast stage by walking up the threshold table.
 */
#include "game/level_boards/strawberry_feast_stages.h"

StrawberryStage StrawberryStageOf(int points) {
    StrawberryStage result;
    // At 130 points the walk stops at stage 3 (125 is reached, 405 is not), with progress 5 and
    // goal 280.
    while (result.stage < kStrawberryLastStage && points >= StrawberryFeastThresholds[result.stage + 1]) {
        ++result.stage;
    }
    if (result.stage == kStrawberryLastStage) return result;
    result.progress = points - StrawberryFeastThresholds[result.stage];
    result.goal = StrawberryFeastThresholds[result.stage + 1] - StrawberryFeastThresholds[result.stage];
    return result;
}
