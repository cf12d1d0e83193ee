/*
 * Works out what a hit does to an obstacle and which cells its effects reach, reading the board
 * model but never writing to it. HitObstacleCode maps an obstacle code and a hit to a result and
 * the next code, and the caller has to store that code and keep the counters passed in through
 * HitConditions. The other functions turn a cell into neighbours, block cells, a machine's path or
 * a landing cell. Cells are plain indices, with -1 or an empty list when there is nothing to act
 * on, so results need a check before they index the board.
 */
#include "game/board/obstacle_hits.h"

#include <algorithm>
#include <cmath>

#include "game/board/board_tags.h"

namespace {

ObstacleHit Layer(int next) {
    return {HitResult::Layer, next, false};
}
ObstacleHit Changed(int next) {
    return {HitResult::Changed, next, false};
}
ObstacleHit Destroyed() {
    return {HitResult::Destroyed, 0, false};
}

}  // namespace

// Most codes react to any hit; only the juice cups and mushrooms look at `hit` itself. A result of
// Nothing returns the code unchanged.
ObstacleHit HitObstacleCode(int code, int hit, const HitConditions& when) {
    const ObstacleHit nothing{HitResult::Nothing, code, false};
    switch (code) {
        // Boxes, stones and drop obstacles lose one layer a hit; the last layer destroys them.
        case -17:
        case -16:
        case -13:
        case -12:
        case -7:
        case -6:
        case -3:
        case -2:
            // Counting up by one walks each chain to its last layer, for example -17, -16, -15,
            // and the next hit on -15 destroys it.
            return Layer(code + 1);
        case -15:
        case -11:
        case -5:
        case -1:
        case ElementHoney:
        case -19:  // an ore a blast has broken once
        case ElementSnailOut:
        case ElementEnergyDrink:
            return Destroyed();
        case ElementHoneyMonster:
            // The counter must already include this hit; any value other than 0 leaves the monster
            // standing with the same code.
            return when.monsterLeft == 0 ? Destroyed() : Changed(code);
        case ElementBow:
            // Taking the ribbon off keeps the code, so the caller must record that it is gone, or
            // the next hit would give Layer again. A bow already set off is destroyed even with
            // its ribbon on.
            return when.bowHasLayer && !when.bowSetOff ? Layer(code) : Destroyed();
        case ElementFruitTree:
        case ElementFruitTree - 1:
            return Changed(FruitTreeNextCode(code));
        case ElementFruitTree - 2:
            return {HitResult::Changed, FruitTreeNextCode(code), true};
        case ElementStreetLight:
            return when.lightCovered ? Layer(code) : nothing;
        case ElementFishbowl:
            // `fish` is the number before this hit, and lowering it is left to the caller because
            // the code does not change.
            return when.fish <= 1 ? Destroyed() : Changed(code);
        case ElementSnail:
            return Changed(ElementSnailOut);
        case ElementJuiceCup:
            // An empty cup takes its colour from the hit: hit 3 gives ElementJuiceCup - 3, which
            // the range test below turns back into colour 3. A blast does nothing to it.
            return IsColourHit(hit) ? Changed(ElementJuiceCup - hit) : nothing;
        default:
            break;
    }
    if (IsMushroom(code)) {
        const int colour = -20 - code;
        // With a storm knife on the board any hit destroys the mushroom, whatever its colour.
        return hit == colour || hit == code || when.stormKnife ? Destroyed() : nothing;
    }
    if (code >= ElementJuiceCup - 6 && code <= ElementJuiceCup - 1) {
        const int colour = ElementJuiceCup - code;
        // Until the juice is shown, even a blast leaves a filled cup alone.
        return when.juiceShown && (hit == colour || hit == code) ? Destroyed() : nothing;
    }
    return nothing;
}

// The positions are fixed and missing neighbours stay -1 instead of closing up, because
// NextBowInChain picks directions by index.
std::array<int, 4> HitNeighbours(int cell) {
    std::array<int, 4> cells{-1, -1, -1, -1};
    if (!IsBoardCell(cell)) return cells;
    const int row = CellRow(cell);
    const int column = CellColumn(cell);
    if (column > 0) cells[0] = cell - 1;
    if (row > 0) cells[1] = cell - kBoardColumns;
    if (row < kBoardRows - 1) cells[2] = cell + kBoardColumns;
    if (column < kBoardColumns - 1) cells[3] = cell + 1;
    return cells;
}

// The code tells where the cell sits in its block, so the anchor is found by offset: code 26 at
// cell 13 and code 27 at cell 27 both lead to 20. Whether the anchor cell really holds 16 or 20 is
// not checked.
int MultiCellAnchor(const BoardModel& model, int cell) {
    if (!IsBoardCell(cell)) return -1;
    const int code = model.cubes[cell].m_iType;
    int anchor = -1;
    switch (code) {
        case 16:
        case 20: anchor = cell; break;
        case 17:
        case 21: anchor = cell - 1; break;
        case 18:
        case 22: anchor = cell - 8; break;
        case 19: anchor = cell - 9; break;
        case 24: anchor = cell + 9; break;
        case 25: anchor = cell + 8; break;
        case 26: anchor = cell + 7; break;
        case 27: anchor = cell - 7; break;
        case 23:
            // The left cell of a 3 by 3 block, or the bottom-right one.
            anchor = cell != kBoardCells - 1 && model.cubes[cell + 1].m_iType == ElementColorObstacleBig ? cell + 1
                                                                                                      : cell - 9;
            break;
        default: return -1;
    }
    return IsBoardCell(anchor) ? anchor : -1;
}

// The anchor is the top left of a small block but the centre of a big one: anchor 20 gives 20, 21,
// 28, 29, and a big block adds 11, 12, 13, 19, 27.
std::vector<int> BlockFootprint(int anchor, bool big) {
    std::vector<int> cells;
    const std::array<int, 4> small{0, 1, 8, 9};
    const std::array<int, 5> rest{-9, -8, -7, -1, 7};
    for (int d : small)
        if (IsBoardCell(anchor + d)) cells.push_back(anchor + d);
    if (big)
        for (int d : rest)
            if (IsBoardCell(anchor + d)) cells.push_back(anchor + d);
    return cells;
}

engine::Vec2 ColourSlotOffset(int colour, bool big) {
    static constexpr float kSmall[6][2] = {{20, 20}, {20, -20}, {-20, -20}, {-20, 20}, {-20, 10}, {0, 20}};
    static constexpr float kBig[6][2] = {{20, 20}, {20, -10}, {0, -20}, {-20, -20}, {-20, 10}, {0, 20}};
    if (colour < 1 || colour > 6) return engine::Vec2();
    const float* at = big ? kBig[colour - 1] : kSmall[colour - 1];
    return engine::Vec2(at[0], at[1]);
}

int NextBowInChain(const BoardModel& model, int cell, const std::function<bool(int)>& available) {
    if (!IsBoardCell(cell)) return -1;
    const std::array<int, 4> around = HitNeighbours(cell);
    // Above, below, left, right.
    for (int next : {around[1], around[2], around[0], around[3]}) {
        if (next < 0 || model.cubes[next].m_iType != ElementBow) continue;
        // An empty `available` accepts every bow; calling it without this test would throw.
        if (!available || available(next)) return next;
    }
    return -1;
}

MachineFacing MachineFacingOf(int param) {
    switch (param) {
        case 2: return MachineFacing::Down;
        case 3: return MachineFacing::Left;
        case 4: return MachineFacing::Right;
        default: return MachineFacing::Up;
    }
}

std::vector<int> MachineWalk(int cell, int param) {
    std::vector<int> cells;
    if (!IsBoardCell(cell)) return cells;
    const MachineFacing facing = MachineFacingOf(param);
    const int step = facing == MachineFacing::Up     ? -kBoardColumns
                     : facing == MachineFacing::Down ? kBoardColumns
                     : facing == MachineFacing::Left ? -1
                                                     : 1;
    const bool vertical = facing == MachineFacing::Up || facing == MachineFacing::Down;
    for (int c = cell + step, k = 0; k < 9; c += step, ++k) {
        // Vertical walks end by leaving the index range, but a sideways step past a row's end is
        // still a valid index and needs the row comparison. Facing left from 10 gives 9 and 8,
        // then stops at 7.
        if (!IsBoardCell(c) || (!vertical && CellRow(c) != CellRow(cell))) break;
        cells.push_back(c);
    }
    return cells;
}

int MachineProgressPercent(int collected, int needed) {
    // A need of zero counts as complete and avoids the division. Otherwise the percent is rounded
    // down: 5 of 8 gives 62.
    if (needed <= 0) return 100;
    return std::min(100, collected * 100 / needed);
}

int FruitTreeNextCode(int code) {
    if (code == ElementFruitTree) return ElementFruitTree - 1;
    if (code == ElementFruitTree - 1) return ElementFruitTree - 2;
    return ElementFruitTree;
}

int ThrownFruitLanding(int cell, const std::function<bool(int)>& hasPiece) {
    // The board test comes first, so `hasPiece` is never asked about an off-board index.
    const auto holds = [&hasPiece](int c) { return IsBoardCell(c) && hasPiece(c); };
    if (holds(cell)) return cell;
    if (holds(cell + 1)) return cell + 1;
    const int other = CellRow(cell) == 0 ? cell + kBoardColumns : cell - kBoardColumns;
    return holds(other) ? other : -1;
}

float ThrowFlightTime(engine::Vec2 from, engine::Vec2 to) {
    const float dx = std::trunc(to.x - from.x);
    const float dy = std::trunc(to.y - from.y);
    const float d = std::sqrt(dx * dx + dy * dy) / 230.0f;
    // Flights under 115 pixels take 0.5 seconds and those over 276 take 1.2.
    return d < 0.5f ? 0.5f : std::min(d, 1.2f);
}

int EnergyDrinkFlyerTag(int moves) {
    // Any worth above 10 flies with the tag for 5, while 10 itself keeps its own.
    return board_tag::kMovesBadge + (moves > 10 ? 5 : moves);
}

int TargetSlotOfKind(const std::vector<int>& targets, int ints, int low, int high) {
    // An odd value at the end is ignored: 5 usable values make 2 pairs. The result is the pair's
    // number, so its kind sits at twice that index.
    const int pairs = std::min(ints, static_cast<int>(targets.size())) / 2;
    for (int j = 0; j < pairs; ++j) {
        const int kind = targets[static_cast<std::size_t>(2 * j)];
        if (kind >= low && kind <= high) return j;
    }
    return -1;
}
