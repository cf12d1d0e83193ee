/*
 * Works out which cells a line blast clears and in what order, how storms reach pieces, and when a
 * buried stick comes free. For a blast, the stop flags give the two blockers of the line, and
 * these feed both the ordered sweep and the reach test, so the same blast cell and direction must
 * be passed to each step. Blockers swap sides with direction: for a column the first has the
 * higher index, for a row the lower. Nothing is stored between calls.
 */
#include "game/board/blast_patterns.h"

#include <algorithm>
#include <cmath>

namespace {

// The step to the next cell of a line: a column runs in rows, a row in cells.
int LineStep(bool vertical) {
    return vertical ? kBoardColumns : 1;
}
// The first and last cell of the line through `cell`.
int LineStart(int cell, bool vertical) {
    return vertical ? CellColumn(cell) : CellRow(cell) * kBoardColumns;
}
int LineEnd(int cell, bool vertical) {
    return vertical ? CellColumn(cell) + (kBoardRows - 1) * kBoardColumns : CellRow(cell) * kBoardColumns + 7;
}

}  // namespace

bool StopsLineBlast(int code, bool streetLightOff) {
    if (code > -11) return false;
    return !(code == ElementStreetLight && streetLightOff);
}

// A blocker on the blast cell itself is found by both scans and comes back as first and second
// alike. For cell 27 in a column with stops at 11 and 43, first is 43 and second is 11.
LineBlockers FindLineBlockers(const BlastStops& stops, int cell, bool vertical) {
    LineBlockers found;
    if (!IsBoardCell(cell)) return found;
    const int step = LineStep(vertical);
    const int start = LineStart(cell, vertical), end = LineEnd(cell, vertical);
    // A column's first blocker is below (towards the end), a row's on the left (towards the start).
    for (int c = cell; vertical ? c <= end : c >= start; c += vertical ? step : -step) {
        if (stops[static_cast<std::size_t>(c)]) {
            found.first = c;
            break;
        }
    }
    for (int c = cell; vertical ? c >= start : c <= end; c += vertical ? -step : step) {
        if (stops[static_cast<std::size_t>(c)]) {
            found.second = c;
            break;
        }
    }
    return found;
}

// With cell 27 in a column and blockers 43 and 11, the order is 27, 19, 11, then 35, 43. An
// off-board cell gives an empty sweep.
LineSweep LineSweepOrder(int cell, bool vertical, LineBlockers blockers) {
    LineSweep sweep;
    if (!IsBoardCell(cell)) return sweep;
    const int step = LineStep(vertical);
    const int start = LineStart(cell, vertical), end = LineEnd(cell, vertical);
    const auto add = [&sweep](int c) {
        if (sweep.count < static_cast<int>(sweep.cells.size())) sweep.cells[static_cast<std::size_t>(sweep.count++)] = c;
    };
    // Up a column (towards its start) or right along a row (towards its end), the second blocker
    // included; then the other way from the next cell, the first blocker included.
    const int awayStep = vertical ? -step : step;
    const int awayLast = blockers.second >= 0 ? blockers.second : (vertical ? start : end);
    for (int c = cell;; c += awayStep) {
        add(c);
        if (c == awayLast || c == (vertical ? start : end)) break;
    }
    // A blast cell that is itself a blocker is cleared alone; without this return the sweep would
    // run on to the other side.
    if (blockers.second == cell || blockers.first == cell) return sweep;
    const int backLast = blockers.first >= 0 ? blockers.first : (vertical ? end : start);
    // The bounds matter when the blast cell ends its line: from 24 in a row the first step back is
    // 23, in another row, so nothing is added.
    for (int c = cell - awayStep; c >= start && c <= end; c -= awayStep) {
        add(c);
        if (c == backLast) break;
    }
    return sweep;
}

bool LineReaches(int from, bool vertical, LineBlockers blockers, int cell) {
    if (!IsBoardCell(from) || !IsBoardCell(cell)) return false;
    // Comparing rows keeps neighbours by index apart: 31 ends row 3 and 32 starts row 4.
    if (vertical ? CellColumn(cell) != CellColumn(from) : CellRow(cell) != CellRow(from)) return false;
    // Indices grow downwards and to the right, so the low end is the upper blocker of a column but
    // the left blocker of a row.
    const int low = vertical ? (blockers.second >= 0 ? blockers.second : LineStart(from, true))
                             : (blockers.first >= 0 ? blockers.first : LineStart(from, false));
    const int high = vertical ? (blockers.first >= 0 ? blockers.first : LineEnd(from, true))
                              : (blockers.second >= 0 ? blockers.second : LineEnd(from, false));
    return cell >= low && cell <= high;
}

WaveTravel BlastWaveTravel(int distance, bool vertical) {
    // Without a blocker the wave takes its full run. With one 240 px away in a column, the shift
    // is 100 and the time 240 * 0.7 / 400 = 0.42 s.
    if (distance < 0) return {450.0f, 0.7f};
    const float shift = distance <= 140 ? 0.0f : static_cast<float>(distance - 140);
    const float duration = static_cast<float>(distance) * 0.7f / (vertical ? 400.0f : 450.0f);
    return {shift, std::clamp(duration, 0.3f, 0.5f)};
}

int StormRadius(float knifeScale) {
    return static_cast<int>(knifeScale * 90 + 10);
}

bool WithinReach(engine::Vec2 centre, engine::Vec2 piece, int radius) {
    const int dx = static_cast<int>(centre.x) - static_cast<int>(piece.x);
    const int dy = static_cast<int>(centre.y) - static_cast<int>(piece.y);
    // The root is truncated before the strict comparison: offsets 3 and 5 give 5.83, taken as 5,
    // which is within a radius of 6 but not 5.
    return static_cast<int>(std::sqrt(static_cast<double>(dx * dx + dy * dy))) < radius;
}

int TurnEndStormEnergy(float markerScale) {
    if (markerScale < 1) return 10;
    // Compared in double precision: a marker grown to the single-precision 1.4 still counts 15.
    if (static_cast<double>(markerScale) < 1.4) return 15;
    return 20;
}

bool StickHasBlock(int anchor) {
    if (!IsBoardCell(anchor)) return false;
    const int row = CellRow(anchor), column = CellColumn(anchor);
    return row >= 1 && row <= kBoardRows - 2 && column >= 1 && column <= kBoardColumns - 2;
}

// Does no range check, so StickHasBlock must hold first for the results to be used as indices.
// Anchor 9 gives 0, 1, 2, 8, 9, 10, 16, 17, 18.
std::array<int, 9> StickBlock(int anchor) {
    std::array<int, 9> block{};
    std::size_t k = 0;
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) block[k++] = anchor + dr * kBoardColumns + dc;
    return block;
}

bool StickDigsOut(int anchor, const std::array<bool, kBoardCells>& intactIce) {
    if (!StickHasBlock(anchor)) return false;
    for (int c : StickBlock(anchor))
        if (intactIce[static_cast<std::size_t>(c)]) return false;
    return true;
}

// Kinds {1, 16} give slot 1, {1, 2} give 0 and {1, 2, 3} give -1.
int StickTargetSlot(const std::vector<int>& targetKinds) {
    for (std::size_t j = 0; j < targetKinds.size(); ++j)
        if (targetKinds[j] == TargetStick) return static_cast<int>(j);
    return targetKinds.size() < 3 ? 0 : -1;
}
