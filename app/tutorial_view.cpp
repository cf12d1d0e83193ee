/*
 * Puts the board's current tutorial step into words for the terminal and marks its cells on the
 * grid. Both functions ask the board for the step afresh on each call and keep nothing between
 * calls.
 */
#include "app/tutorial_view.h"

#include <algorithm>

#include "game/board/playing_game_scene.h"

namespace pelmora {

namespace {

const char* StepName(int type) {
    switch (type) {
        case 1:
            return "Tips";
        case 2:
            return "Tips2";
        case 3:
            return "Tips3";
        default:
            return "";
    }
}

}  // namespace

std::string TutorialTipLine(const PlayingGameScene& board) {
    const PlayingGameScene::TutorialStepView step = board.ShownTutorialStep();
    if (!step.shown) return {};
    std::string line = "tutorial";
    // An unknown type has an empty name, whose first character is the terminator, so nothing is
    // added.
    if (*StepName(step.type)) line += std::string(" ") + StepName(step.type);
    // With 3 steps in total and 2 left this reads "step 1 of 3".
    if (step.stepsTotal > 0)
        line += " (step " + std::to_string(step.stepsTotal - step.stepsLeft) + " of " +
                std::to_string(step.stepsTotal) + ")";
    // A path wins over a booster; a step with neither is a plain instruction.
    if (!step.path.empty()) {
        std::string cells;
        for (int c : step.path) cells += " " + std::to_string(c);
        line += ": chain" + cells + " (the finger's cells, > ~)";
        // A negative start cell means no restriction to name.
        if (step.mustStart >= 0)
            line += "; only a chain from " + std::to_string(step.mustStart) + " is taken";
    } else if (step.booster > 0) {
        line += ": press the booster 88/101/" + std::to_string(step.booster);
    } else {
        line += ": an instruction; the next chain takes it down";
    }
    return line + "\n";
}

char TutorialCellMark(const PlayingGameScene& board, int cell) {
    const PlayingGameScene::TutorialStepView step = board.ShownTutorialStep();
    if (step.path.empty() || std::find(step.path.begin(), step.path.end(), cell) == step.path.end())
        return ' ';
    return cell == step.path.front() ? '>' : '~';
}

}  // namespace pelmora
