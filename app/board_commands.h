#pragma once
// The board's host glue: `dump board`, `chain`, `level`, `autoplay` and the board grid of the
// terminal view. Register after the harness has booted (booting clears the registry).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class PlayingGameScene;
struct BoardModel;

namespace engine {
class Harness;
}

void RegisterBoardHostCommands();

namespace pelmora {

// What the bot made of one level.
struct LevelRun {
    int level = -1;  // the 0-based index; -1 when no board came
    int mode = 1;
    bool won = false;
    // How the level ended: the board's word for it ("won", "moves", "bomb", ...), or the bot's
    // when the board never ended it ("stalled": neither ended nor took a chain for a minute of
    // game time; "unfinished", "refused", "map").
    std::string end = "unfinished";
    int moves = 0;
    int score = 0;
    int stars = 0;
    std::uint64_t frames = 0;
    int targets = 0;                   // target slots of the level (at most 3)
    std::array<int, 3> targetLeft{};   // each slot's count still needed when play stopped
};

// Starts level `index` (0-based) of `mode` as a level button does, unlocking it first when it
// lies beyond the newest level; false with `error` when the loading scene cannot be made.
bool StartLevel(engine::Harness& harness, int index, int mode, std::string* error);
// The bot plays the running level to its end through touches: it follows a tutorial finger,
// saves a bomb about to go off, else drags the longest chain (ties to colours targets need).
LevelRun PlayRunningLevel(engine::Harness& harness);
// The end board is up after a won level: the bot closes any dialog the board has opened over
// Next, presses Next and waits for the next level's board; false when no end board took the
// press or no new board came. A coin total other than the one the board showed is logged.
bool GoOnByNext(engine::Harness& harness);
// The level's JSON line of `autoplay`.
std::string RunLine(const LevelRun& run);

// The board layer of the running scene, or null.
PlayingGameScene* RunningBoard(engine::Harness& harness);
// One line of JSON: the cell records, the chain, moves, score, stars, targets and flags.
std::string DumpBoard(PlayingGameScene& board);
// The board as a grid of short cell codes with moves, score and targets; empty without a board.
std::string BoardGridText(engine::Harness& harness);
// The longest chain the bot finds: cells in link order (empty when there is none of 3 or more).
// `colors[c]` is the link colour of cell c (0: nothing linkable); chains preferring a colour
// in `preferred` win ties; a `mustStart` of 0 or more forces the first cell. With `bars`, the
// crossbars of that board refuse the links they stand across, as the board's input does.
std::vector<int> FindLongChain(const std::vector<int>& colors, int mustStart, int budget,
                               const std::vector<int>& preferred, const BoardModel* bars = nullptr);

}  // namespace pelmora
