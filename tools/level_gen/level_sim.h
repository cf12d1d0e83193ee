#pragma once
// A quick model of play used to tune the targets: pieces fall straight down (through holes),
// new fruits come in from above, and a greedy player drags the longest chain it can find,
// saving countdown bombs that are about to go off. The real board helps the player more
// (energy balls, storms, target-biased refill), so levels tuned here are on the safe side.
#include <array>
#include <cstdint>
#include <vector>

#include "tools/level_gen/level_design.h"
#include "tools/level_gen/rng.h"

namespace level_gen {

// Longest chain of one colour through 8-neighbour links, found by a bounded depth-first search.
// `color[c]` is the link colour of cell c's piece (0: not linkable). `mustStart` >= 0 forces the
// chain to begin there. `budget` caps the search steps, so the result is a long chain, not
// always the longest; it is empty when there is no chain of 3 or more. The board's own search
// (game/board/chain_search.h) with the model player's limits.
std::vector<int> longestChain(const std::array<int, kCells>& color, int mustStart, int budget,
                              const std::vector<int>& preferredColors = {});

struct SimOutcome {
    // Pieces of each colour cleared after each move (entry m: after m + 1 moves).
    std::vector<std::array<int, 7>> collected;
    std::vector<int> score;  // after each move
    int bombMove = 1 << 20;  // move after which a bomb went off
};

// Plays `moves` moves of the level (with `moves` already adjusted by the loading rules).
SimOutcome simulate(const LevelDesign& level, int moves, std::uint64_t seed);

// First move count at which the targets are all met, or -1 when they are not met in time.
int movesToWin(const SimOutcome& outcome, const std::vector<std::pair<int, int>>& targets);

}  // namespace level_gen
