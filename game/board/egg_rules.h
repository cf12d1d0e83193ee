#pragma once
// The painted eggs' rules that need no scene: the kind a hatch draws from the level's "Generate"
// weights, the colour it takes, the countdown of a hatched bomb, where a hatched bear stands, and
// the look of the kinds that are one picture (with up to two nested layers) and one code.
#include <utility>
#include <vector>

// Hatch kinds are numbered 1..46; any other number hatches nothing.
inline constexpr int kFirstHatchKind = 1;
inline constexpr int kLastHatchKind = 46;
// The "Generate" list holds at most this many (kind, weight) pairs.
inline constexpr int kMaxGeneratePairs = 9;

// The kind drawn by the random number `random` (0 or more) from the (kind, weight) pairs and the
// cumulative weights (entry i the sum of the first i weights): pair j hatches for
// W(j) <= random mod total < W(j + 1), so a pair of weight 0 never hatches while another has
// weight; with a total of 0 (or below) the last pair whose cumulative weight is reached does.
// 0 for an empty list.
int DrawGenerateKind(const std::vector<int>& generate, const int (&weights)[10], int random);

// The kinds that take a hatch colour.
bool HatchNeedsColour(int kind);
// The colour of a hatch: level colour `random` mod count; an empty slot gives the second level
// colour (kinds 1..6 and 44) or the first (the others); colour 1 when that is empty too.
int HatchColour(int kind, const int (&levelColors)[6], int levelColorNum, int random);

// The countdown of a hatched bomb from a draw k of 0..3: k + 5, made moves left - 1 when fewer
// moves than that but more than 3 are left.
int HatchBombCountdown(int movesLeft, int k);

// Where a bear hatched in `cell` is anchored, so that its block lies on the board: a small bear
// covers the 2 by 2 block from the anchor (columns 0..5, rows 0..7), a big bear the 3 by 3 block
// centred on it (columns 1..6, rows 1..7).
int BearAnchor(int cell, bool big);
// The other cells of a bear's block with the code each takes, in the order they are taken.
std::vector<std::pair<int, int>> BearBody(int anchor, bool big);

// A kind that hatches one picture (with up to two nested layers) of one code.
struct HatchLook {
    int kind;
    int code;                // both records' code
    const char* picture;     // a picture file (or, where the sheet has it, a frame)
    const char* layer;       // child 22 of the picture, order 1
    const char* innerLayer;  // child 22 of the layer, order 1
};
// The look of such a kind, null for the kinds that hatch otherwise.
const HatchLook* HatchLookOf(int kind);

// The kinds whose hatch sets the board's obstacle flag (neighbour hits then matter).
bool HatchSetsObstacleFlag(int kind);
