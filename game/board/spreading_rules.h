#pragma once
// The rules of the obstacles that act on their own between moves, without a scene: where honey
// spreads, where brambles may grow, where a butterfly climbs, which colour a chameleon takes and
// where a new butterfly may come in. The board layer applies them with its pictures; tests and
// tools call them directly. A piece's overlays are read from its picture's children (wrapper,
// lock, bomb number, bramble warning) and its moves from its action tags.
#include <array>
#include <bitset>
#include <functional>
#include <vector>

#include "game/board/board_model.h"

// The cells that carry a bramble picture.
using BrambleCells = std::bitset<kBoardCells>;

// A choice among n, 0..n-1 (the board draws with rand() mod n).
using DrawAmong = std::function<int(int n)>;

// The four neighbours in the order up, right, down, left (right and left in the same row); -1
// where a neighbour lies off the board.
std::array<int, 4> SpreadNeighbours(int cell);

// ---- honey ---------------------------------------------------------------------------------

// A fruit that honey may take: a plain fruit (code 1..6, state 1 or more) whose piece has no
// wrapper, lock or bomb number and is not carried by a road.
bool HoneyMayTake(const BoardModel& model, int cell);

struct HoneyScan {
    int honeyCells = 0;        // honey and honey monsters on the board
    std::vector<int> sources;  // the ones with a fruit next to them they may take, 71 down to 0
};
// Honey and honey monsters: a locked one counts but is never a source.
HoneyScan ScanHoney(const BoardModel& model);
// The fruits next to a honey cell that it may take, up, right, down, left.
std::vector<int> HoneyTargets(const BoardModel& model, int source);

// ---- brambles --------------------------------------------------------------------------------

// A code a bramble never grows onto: the key carrier, honey, the honey monster, stones, and the
// obstacles from the ore to the fishbowl.
bool BrambleRefusesCode(int code);
// The brambles that may act, 71 down to 0: one of their neighbours on the board has no bramble
// and a code a bramble may grow onto. In the warning mode (0) a bramble whose piece already
// carries the warning is left out.
std::vector<int> BrambleCandidates(const BoardModel& model, const BrambleCells& brambles, int mode);
// The neighbours a bramble grows into: on the board, no bramble, a code it may grow onto, and no
// piece or a piece without wrapper, lock or bomb number; up, right, down, left.
std::vector<int> BrambleGrowthCells(const BoardModel& model, const BrambleCells& brambles, int bramble);

// ---- butterflies and chameleons ------------------------------------------------------------

struct ButterflyStep {
    enum Kind { Stay, Swap, Escape } kind = Stay;
    int cell = -1;  // the cell swapped with
};
// A piece a butterfly may change places with: not honey, a honey monster or a stone, no bramble
// warning or lock, not a butterfly, not an obstacle from the ore to the fishbowl, and not a cell
// of a multi-cell block (its picture stands for the whole block).
bool ButterflyMaySwapWith(const BoardModel& model, int cell);
// Where the butterfly at `cell` goes at its step: from the top row it escapes; else it looks at
// the cell above and, across holes, up to three rows up. A butterfly that would climb past the
// top row through holes escapes; one that meets a piece it may not pass stays.
ButterflyStep ButterflyMove(const BoardModel& model, int cell);

// The colour a chameleon of colour `current` changes to: drawn among the filled slots of the
// level's colours, again while it equals the current colour, at most as many draws as there are
// filled slots, then it takes the last draw. With no filled slot it keeps its colour.
int ChameleonNewColour(const int (&levelColors)[6], int current, const DrawAmong& draw);

// The cells a new butterfly may come in at: rows 2 to 8 scanned from 71 down, holding a piece that
// is not a butterfly on its way or a cell of a multi-cell block, on the key-gate ground; the
// first nine found.
std::vector<int> ButterflyEntryCells(const BoardModel& model);
// A butterfly already stands in the cell or in one of the three cells above it.
bool ButterflyInColumnAbove(const BoardModel& model, int cell);
