#pragma once
// The rules of the no-move check and the reshuffle that need no scene: whether a chain of three
// can still be made and which one a hint shows, whether a reshuffle could help, and what colours
// and codes a reshuffled piece takes. The board layer asks them with its model; tests, the host
// and tools ask them with any model.
#include <array>
#include <string>
#include <vector>

#include "game/board/board_codes.h"

struct BoardModel;

// The shortest chain the board takes, and so the chain a hint shows.
inline constexpr int kHintChainLength = 3;

// What the check found.
enum class PossibleChainOutcome {
    Found,    // `hint` holds a chain of three
    Waiting,  // something on the board still moves (or a start has no colour): ask again later
    None,     // no chain of three starts anywhere
};

struct PossibleChainCheck {
    PossibleChainOutcome outcome = PossibleChainOutcome::None;
    std::vector<int> hint;  // start, its neighbour, that one's neighbour: all of one colour
    int candidates = 0;     // cells examined as a start
    int crowded = 0;        // starts with another fruit about them
};

// Whether a cell's piece is still moving (falling, carried, flying), filled by the caller that
// can see the pieces' actions; a cell marked here stops the check as Waiting.
using MovingCells = std::array<bool, kBoardCells>;

// A cell can start a chain: it holds a piece of code 1..6, 13 or 40 and above under no louver.
// The rest of the chain may be any piece of the start's colour, louvered or not; crossbars and
// locks are not looked at. The starts are visited from cell 71 down when `downward`, else from
// cell 0 up, and the first start with a chain gives the hint.
PossibleChainCheck FindPossibleChain(const BoardModel& model, bool downward, const MovingCells& moving);

// A board without a chain that a reshuffle cannot help: too few starts, or none with a fruit
// beside it. The board then shows the booster hint instead.
bool ReshuffleCannotHelp(const PossibleChainCheck& check);

// How many of the level's colours a reshuffle draws from: all of them for the first automatic
// reshuffles in a row, one fewer from the third, two fewer from the fifth, one fewer for the
// booster; never fewer than one.
int ReshufflePaletteSize(int levelColorNum, int autoShuffleNum, bool booster);

// A cell code whose piece the reshuffle recolours: fruits 1..6 (with locked and wrapped fruits
// and countdown bombs, whose cells hold their colour), chameleons, and codes from 61 on.
bool IsReshuffledCode(int cellCode);

// The code a reshuffled piece of that cell code takes in colour k.
int ReshuffledCode(int cellCode, int colour);

// The frame a reshuffled piece shows in colour k; `bombFrame` for a countdown bomb that shows
// its number (and no storm mark) with a countdown of 1..20.
std::string ReshuffledFrame(int cellCode, int colour, bool bombFrame);
