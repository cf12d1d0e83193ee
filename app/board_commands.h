#pragma once
// The board's host glue: `dump board`, `chain`, `level`, `autoplay` and the board grid of the
// terminal view. Register after the harness has booted (booting clears the registry).
#include <string>
#include <vector>

class PlayingGameScene;

namespace engine {
class Harness;
}

void RegisterBoardHostCommands();

namespace pelmora {

// The board layer of the running scene, or null.
PlayingGameScene* RunningBoard(engine::Harness& harness);
// One line of JSON: the cell records, the chain, moves, score, stars, targets and flags.
std::string DumpBoard(PlayingGameScene& board);
// The board as a grid of short cell codes with moves, score and targets; empty without a board.
std::string BoardGridText(engine::Harness& harness);
// The longest chain the bot finds: cells in link order (empty when there is none of 3 or more).
// `colors[c]` is the link colour of cell c (0: nothing linkable); chains preferring a colour
// in `preferred` win ties; a `mustStart` of 0 or more forces the first cell.
std::vector<int> FindLongChain(const std::vector<int>& colors, int mustStart, int budget,
                               const std::vector<int>& preferred);

}  // namespace pelmora
