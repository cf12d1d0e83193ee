#pragma once
// The longest-chain search over the board's cells: a bounded depth-first search for a long
// simple path of one colour through 8-neighbour links. The host's autoplay, the level
// generator's model player, the benchmark and the tests all ask it; each says how much search
// it can afford.
#include <array>
#include <vector>

#include "game/board/board_codes.h"

struct BoardModel;

// What the search may link: the link colour of every cell (0: the cell takes no part), and,
// when `bars` is set, the crossbars of that model refuse the links they stand across.
struct ChainField {
    std::array<int, kBoardCells> colour{};
    const BoardModel* bars = nullptr;
};

// How much search a caller affords. A group of `size` linked cells gets budget / 2 + size *
// stepsPerCell steps, shared by its `maxStarts` least-linked cells (at least minPerStart each);
// a forced start gets the whole budget.
struct ChainSearchLimits {
    int minPerStart = 50;
    int maxStarts = 8;
    int stepsPerCell = 40;
    int maxLength = kBoardCells;  // a chain this long ends the search
};

// Cells in link order of the longest chain found, empty when there is none of 3 or more. A
// `mustStart` of 0 or more forces the first cell; chains of a colour in `preferred` win ties.
std::vector<int> FindLongestChain(const ChainField& field, int mustStart, int budget,
                                  const std::vector<int>& preferred = {},
                                  const ChainSearchLimits& limits = {});
