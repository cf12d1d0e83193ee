#pragma once
// The rules of obstacle hits that need no scene: what one hit makes of an obstacle's code, which
// cells a cleared piece hits, how the cells of a 2 by 2 or 3 by 3 obstacle find their anchor and
// what the obstacle still needs, the bow chain, the colour machine's walk and the fruit tree's
// throw. The board layer applies them with its pictures; tests and tools call them directly.
#include <array>
#include <functional>
#include <vector>

#include "engine/base/geometry.h"
#include "game/board/board_model.h"

// A hit code: 1..6 is the colour of a cleared neighbour; a negative code is a blast and equals
// the obstacle's own element code.
inline constexpr bool IsColourHit(int hit) {
    return hit >= 1 && hit <= 6;
}

// What the board knows of an obstacle beyond its code when a hit lands.
struct HitConditions {
    int fish = 1;               // a fishbowl's fish (the cell parameter)
    int monsterLeft = 0;        // a honey monster's counter after this hit
    bool bowHasLayer = false;   // a ribbon is still on the bow
    bool bowSetOff = false;     // the bow is already set to go off
    bool stormKnife = false;    // a storm knife is on the board
    bool juiceShown = true;     // a filled cup's juice picture has finished fading in
    bool lightCovered = true;   // a street light's cover is still fully opaque
};

enum class HitResult {
    Nothing,    // the hit changes nothing
    Layer,      // a layer comes off (a box, stone or drop obstacle, a ribbon, a light's cover)
    Changed,    // the obstacle stays in another state (tree, snail, cup, fishbowl, honey monster)
    Destroyed,  // the obstacle goes and its cell is emptied
};

struct ObstacleHit {
    HitResult result = HitResult::Nothing;
    int next = 0;             // the code after the hit (0 once destroyed)
    bool throwsFruit = false; // a fruit tree throws fruit before it moves on
};

// One hit of `hit` on an obstacle whose piece record holds `code`.
ObstacleHit HitObstacleCode(int code, int hit, const HitConditions& when = {});

// The cells a cleared piece at `cell` hits, in the order left, up, down, right; -1 where the
// neighbour lies off the board.
std::array<int, 4> HitNeighbours(int cell);

// ---- multi-cell obstacles ----------------------------------------------------------------------

// The anchor of the 2 by 2 or 3 by 3 obstacle that the cell's code (16..27) belongs to, -1 for a
// code outside the block codes or an anchor off the board.
int MultiCellAnchor(const BoardModel& model, int cell);
// The anchor code 20 makes a 3 by 3 block, 16 a 2 by 2 one.
inline constexpr bool IsBigBlock(int anchorCode) {
    return anchorCode == ElementColorObstacleBig;
}
// The cells a removed block clears, in removal order, off-board cells left out.
std::vector<int> BlockFootprint(int anchor, bool big);
// The colours a colour obstacle takes: 1..4 on a 2 by 2, 1..6 on a 3 by 3.
inline constexpr int BlockColours(bool big) {
    return big ? 6 : 4;
}
// Where the juice of a fed colour shows on the obstacle's picture, from its centre.
engine::Vec2 ColourSlotOffset(int colour, bool big);

// ---- bows, colour machines, fruit trees, energy drinks --------------------------------------

// The next bow of a chain from the destroyed bow at `cell`: the first neighbour above, below,
// left or right (same row) that holds a bow and that `available` accepts; -1 for none.
int NextBowInChain(const BoardModel& model, int cell, const std::function<bool(int)>& available);

// The colour (1..6) of a colour machine code -31..-36.
inline constexpr int MachineColour(int code) {
    return -30 - code;
}
// A machine's facing (its cell parameter): 2 down, 3 left, 4 right, anything else up.
enum class MachineFacing { Up, Down, Left, Right };
MachineFacing MachineFacingOf(int param);
// The cells a firing machine clears, step 1 first: at most 9, never leaving the board nor, for
// a horizontal machine, its row.
std::vector<int> MachineWalk(int cell, int param);
// The progress bar's percent for what a machine has collected.
int MachineProgressPercent(int collected, int needed);

// The code a fruit tree moves on to after a hit: -41, -42, -43 and back to -41.
int FruitTreeNextCode(int code);
// A fruit a tree may throw at: a plain fruit of colour 1 to 5.
inline constexpr bool FruitTreeTarget(int cellCode) {
    return cellCode >= 1 && cellCode <= 5;
}
// The cell a thrown fruit lands on: its target when that holds a piece, else the cell to its
// right, then the one below (top row) or above; -1 when none holds a piece.
int ThrownFruitLanding(int cell, const std::function<bool(int)>& hasPiece);
// How long a thrown fruit flies from `from` to `to`: a 230th of the distance, 0.5 to 1.2 s.
float ThrowFlightTime(engine::Vec2 from, engine::Vec2 to);

// The tag an energy drink worth n moves flies with; its arrival adds tag - 1500 moves.
int EnergyDrinkFlyerTag(int moves);

// The first target slot whose kind lies in low..high, -1 for none (targets are (kind, count)
// pairs of which `ints` values are used).
int TargetSlotOfKind(const std::vector<int>& targets, int ints, int low, int high);
