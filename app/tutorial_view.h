#pragma once
// What the board grid shows of a tutorial step: a finger step takes only a chain that starts on
// the first cell its finger traces, which a person in a terminal cannot see on the overlay.
#include <string>

class PlayingGameScene;

namespace pelmora {

// The line over the grid that names the step and the chain to draw; empty without a step.
std::string TutorialTipLine(const PlayingGameScene& board);
// The grid's mark for a cell of the step's path: '>' the cell the chain must start on, '~' the
// finger's other cells; ' ' for any other cell.
char TutorialCellMark(const PlayingGameScene& board, int cell);

}  // namespace pelmora
