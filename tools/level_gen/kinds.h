#pragma once
// The kinds of pieces, grounds and covers the generated levels teach, in teaching order, with
// where each goes on a board and which target counts it. Only the kinds marked playable are
// used: the generator tunes every level on the real board, and a kind the board does not play
// yet cannot be tuned. Switching a kind on is its one `playable` flag (then remake the lists).
#include <utility>
#include <vector>

#include "tools/level_gen/level_design.h"
#include "tools/level_gen/rng.h"

namespace level_gen {

// A target count without a ceiling: the board makes more of what it counts as play goes on.
constexpr int kUncapped = -1;

struct Kind {
    const char* name;
    bool playable;
    int target;  // the target kind that counts it; 0 for none
    // Puts the kind on the level at size 1 (a few) to 3 (many). Returns what the target can
    // count at most on this board (kUncapped for no ceiling), or 0 when there was no room.
    int (*place)(LevelDesign& level, Rng& rng, int size);
    // The kind needs the fruit colours 1..needsColours on the board (0: any colours do).
    int needsColours = 0;
};

// What a showcase asks the targets to count: (target kind, the most the board can give).
using ShowTargets = std::vector<std::pair<int, int>>;

// One level of the normal list that also shows codes, facings or parameter values that no kind
// of the table makes, beside what its plan gives it. Its place function draws from numbers of
// its own, so the rest of the level comes out as before; it returns false when the board has no
// room for it.
struct Showcase {
    int index;  // 0-based, normal list
    const char* name;
    bool (*place)(LevelDesign& level, Rng& rng, ShowTargets& targets);
};

const std::vector<Showcase>& showcases();
// The showcase of a level of the normal list, or null.
const Showcase* showcaseFor(int index);

// Every kind, playable or not, in the order levels bring them in.
const std::vector<Kind>& allKinds();
// The playable ones, in the same order.
std::vector<const Kind*> playableKinds();

// Fills plain cells with colours of `colors` that the board lost, so that every level colour
// is on the board (the board takes its colours from the pieces it builds).
void keepColours(LevelDesign& level, const std::vector<int>& colors, Rng& rng);

}  // namespace level_gen
