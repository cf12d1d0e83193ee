#pragma once
// The rules of line blasts, storms and buried sticks that need no scene: which cells stop a row
// or column blast, where the blockers of a line are, the order in which a blast clears its line,
// how far its waves travel, how far a storm's knife reaches and what a turn-end storm is worth,
// and when a buried stick is dug out and where it flies. The board layer applies them with its
// pictures; the preview, tests, tools and the benchmark call them directly.
#include <array>
#include <vector>

#include "engine/base/geometry.h"
#include "game/board/board_codes.h"

// ---- line blasts -----------------------------------------------------------------------------

// Whether a cell whose element code is `code` stops a line blast: every code from -11 down does,
// except a street light that is there with its light switched off.
bool StopsLineBlast(int code, bool streetLightOff);

// The cells that stop a blast, by cell.
using BlastStops = std::array<bool, kBoardCells>;

// The blockers of a line, -1 where a side has none. A column's first blocker is below the blast
// cell and its second above; a row's first is on the left and its second on the right. Both
// scans start at the blast cell itself.
struct LineBlockers {
    int first = -1;
    int second = -1;
    bool operator==(const LineBlockers&) const = default;
};
LineBlockers FindLineBlockers(const BlastStops& stops, int cell, bool vertical);

// The cells a blast from `cell` reaches, in the order it clears them: the blast cell and the
// cells up (a column) or right (a row) to the second blocker included, then the cells down or
// left to the first blocker included; a side without a blocker runs to the line's end.
struct LineSweep {
    std::array<int, kBoardRows> cells{};
    int count = 0;
    std::vector<int> List() const { return {cells.begin(), cells.begin() + count}; }
};
LineSweep LineSweepOrder(int cell, bool vertical, LineBlockers blockers);

// Whether `cell` lies on the line of a blast from `from` between its blockers (both included).
bool LineReaches(int from, bool vertical, LineBlockers blockers, int cell);

// How one wave of a blast moves: `distance` is the whole pixels from the blast to the blocker's
// centre on the wave's side, -1 without a blocker there. It stops 140 px short of the blocker.
struct WaveTravel {
    float shift = 0;     // px along its way
    float duration = 0;  // s
};
WaveTravel BlastWaveTravel(int distance, bool vertical);

// ---- storms ----------------------------------------------------------------------------------

// The reach of the storm's knife at its scale, in whole pixels.
int StormRadius(float knifeScale);
// A piece at `piece` is touched by a point at `centre` reaching `radius` px (the finger's and
// the knife's test alike): the distance in whole pixels of whole-pixel positions is below it.
bool WithinReach(engine::Vec2 centre, engine::Vec2 piece, int radius);
// The energy a turn-end storm sends, by the scale of the long chain's red marker.
int TurnEndStormEnergy(float markerScale);

// ---- buried sticks ---------------------------------------------------------------------------

// The nine cells of the 3 by 3 block a stick anchored at `anchor` lies under, row by row from
// the top; only an anchor off the board's outer ring has one.
bool StickHasBlock(int anchor);
std::array<int, 9> StickBlock(int anchor);
// A stick comes out once no ice of its block is intact (`intactIce` by cell).
bool StickDigsOut(int anchor, const std::array<bool, kBoardCells>& intactIce);
// The target slot a dug stick flies to, from the level's target kinds in slot order: the first
// stick target; without one, slot 0 on a level of fewer than three targets; else -1 (it fades).
int StickTargetSlot(const std::vector<int>& targetKinds);
