/*
 * Answers questions about the board for the pieces that act by themselves, reading the BoardModel
 * and neither changing it nor keeping state between calls. Cells are numbered 0 to 71 in rows of
 * eight, so one row up is cell - 8. Honey and brambles work in two stages: a scan lists the cells
 * that can act, then a second call lists where a chosen one may go. Scans run from the last cell
 * down and neighbours come in a fixed order, so equal boards give equally ordered lists.
 */
#include "game/board/spreading_rules.h"

#include "game/board/board_tags.h"

namespace {

// Null means either an off-board cell or a cell without a picture; the index check comes first so
// that model.cubes is not read out of range.
engine::Node* PictureOf(const BoardModel& model, int cell) {
    return IsBoardCell(cell) ? model.cubes[cell].m_pSprite.get() : nullptr;
}

// A missing piece counts as having no child, so an empty cell passes the overlay tests.
bool HasChild(const engine::Node* piece, int tag) {
    return piece && piece->getChildByTag(tag) != nullptr;
}

// A piece that an overlay holds in place: a wrapper, a lock or a bomb number.
bool Overlaid(const engine::Node* piece) {
    return HasChild(piece, board_tag::kWrapper) || HasChild(piece, board_tag::kLock) ||
           HasChild(piece, board_tag::kBombNumber);
}

bool HoneyCode(int code) {
    return code == ElementHoney || code == ElementHoneyMonster;
}

// Honey, the honey monster and the stones, and the obstacles from the fishbowl to the ore.
bool FixedObstacleCode(int code) {
    return CodeIn(code, -10, -5) || CodeIn(code, -45, -18);
}

}  // namespace

std::array<int, 4> SpreadNeighbours(int cell) {
    std::array<int, 4> n{-1, -1, -1, -1};
    if (!IsBoardCell(cell)) return n;
    if (CellRow(cell) > 0) n[0] = cell - 8;
    // Cell 7, the right end of the top row, gives {-1, -1, 15, 6}: the column test stops the step
    // right from wrapping to cell 8 in the next row.
    if (CellColumn(cell) < kBoardColumns - 1) n[1] = cell + 1;
    if (CellRow(cell) < kBoardRows - 1) n[2] = cell + 8;
    if (CellColumn(cell) > 0) n[3] = cell - 1;
    return n;
}

bool HoneyMayTake(const BoardModel& model, int cell) {
    if (!IsBoardCell(cell)) return false;
    const CubeData& cube = model.cubes[cell];
    if (cube.m_iState < 1 || !IsPlainFruit(cube.m_iType)) return false;
    const engine::Node* piece = PictureOf(model, cell);
    if (!piece || Overlaid(piece)) return false;
    return piece->getActionByTag(board_tag::kCarryAction) == nullptr;
}

HoneyScan ScanHoney(const BoardModel& model) {
    HoneyScan scan;
    for (int c = kBoardCells - 1; c >= 0; --c) {
        const CubeData& cube = model.cubes[c];
        if (cube.m_iState != 1 || !HoneyCode(cube.m_iType)) continue;
        ++scan.honeyCells;
        // The cell has been counted already, so honeyCells may be above zero while sources is
        // empty.
        if (HasChild(PictureOf(model, c), board_tag::kLock)) continue;
        if (!HoneyTargets(model, c).empty()) scan.sources.push_back(c);
    }
    return scan;
}

std::vector<int> HoneyTargets(const BoardModel& model, int source) {
    std::vector<int> targets;
    for (int n : SpreadNeighbours(source))
        if (HoneyMayTake(model, n)) targets.push_back(n);
    return targets;
}

bool BrambleRefusesCode(int code) {
    return code == ElementKeyCarrier || FixedObstacleCode(code);
}

std::vector<int> BrambleCandidates(const BoardModel& model, const BrambleCells& brambles, int mode) {
    std::vector<int> candidates;
    for (int b = kBoardCells - 1; b >= 0; --b) {
        if (!brambles.test(static_cast<std::size_t>(b))) continue;
        if (mode == 0 && HasChild(PictureOf(model, b), board_tag::kKeyLock)) continue;
        for (int n : SpreadNeighbours(b)) {
            // The sign is tested first: -1 cast to size_t is a huge index, and bitset::test would
            // throw out_of_range.
            if (n < 0 || brambles.test(static_cast<std::size_t>(n))) continue;
            if (BrambleRefusesCode(model.cubes[n].m_iType)) continue;
            candidates.push_back(b);
            // One open neighbour is enough; leaving here lists a bramble once, however many open
            // sides it has.
            break;
        }
    }
    return candidates;
}

// Checks state and overlays, which BrambleCandidates does not, so a candidate may still yield an
// empty list here.
std::vector<int> BrambleGrowthCells(const BoardModel& model, const BrambleCells& brambles, int bramble) {
    std::vector<int> cells;
    for (int n : SpreadNeighbours(bramble)) {
        if (n < 0 || brambles.test(static_cast<std::size_t>(n))) continue;
        const CubeData& cube = model.cubes[n];
        if (cube.m_iState < 0 || FixedObstacleCode(cube.m_iType)) continue;
        if (Overlaid(PictureOf(model, n))) continue;
        cells.push_back(n);
    }
    return cells;
}

bool ButterflyMaySwapWith(const BoardModel& model, int cell) {
    if (!IsBoardCell(cell)) return false;
    const int code = model.cubes[cell].m_iType;
    if (FixedObstacleCode(code) || IsPest(code) || IsObstacleBlock(code) || code == 28) return false;
    const engine::Node* piece = PictureOf(model, cell);
    return !HasChild(piece, board_tag::kKeyLock) && !HasChild(piece, board_tag::kLock);
}

ButterflyStep ButterflyMove(const BoardModel& model, int cell) {
    if (!IsBoardCell(cell)) return {};
    const int row = CellRow(cell);
    if (row == 0) return {ButterflyStep::Escape, -1};
    for (int up = 1; up <= 3; ++up) {
        // The loop returns before j can drop below zero: with holes above, row 1 escapes at up = 1
        // and row 2 at up = 2. From row 3 down, three holes in a row end the loop and the
        // butterfly stays.
        const int j = cell - 8 * up;
        if (PictureOf(model, j)) {
            if (ButterflyMaySwapWith(model, j)) return {ButterflyStep::Swap, j};
            return {};
        }
        // A hole reaching the top row lets the butterfly out; three rows up it only waits.
        if (row == up && up < 3) return {ButterflyStep::Escape, -1};
    }
    return {};
}

int ChameleonNewColour(const int (&levelColors)[6], int current, const DrawAmong& draw) {
    int filled[6];
    int n = 0;
    for (int colour : levelColors)
        if (colour >= 1 && colour <= 6) filled[n++] = colour;
    if (n == 0) return current;
    int b = current;
    // Slots {2, 0, 5, 0, 0, 0} with current 2 give n = 2 and filled {2, 5}: draws 0, 1 end on 5,
    // while draws 0, 0 leave the colour at 2. A draw outside 0..n-1 takes the first filled slot.
    for (int k = 0; k < n; ++k) {
        const int at = draw(n);
        b = filled[at >= 0 && at < n ? at : 0];
        if (b != current) break;
    }
    return b;
}

std::vector<int> ButterflyEntryCells(const BoardModel& model) {
    std::vector<int> cells;
    for (int c = kBoardCells - 1; c >= 16 && cells.size() < 9; --c) {
        const CubeData& cube = model.cubes[c];
        const engine::Node* piece = PictureOf(model, c);
        if (cube.m_iState != 1 || !piece || cube.m_iGround != GroundKeyGate) continue;
        if (piece->getActionByTag(board_tag::kButterflyClimbAction)) continue;
        if (IsObstacleBlock(cube.m_iType) || cube.m_iType == 28) continue;
        cells.push_back(c);
    }
    return cells;
}

bool ButterflyInColumnAbove(const BoardModel& model, int cell) {
    for (int up = 0; up <= 3; ++up) {
        // Near the top the index goes negative, as cell 10 gives 10, 2, -6 and -14; IsBoardCell
        // skips those before the model is read.
        const int c = cell - 8 * up;
        if (IsBoardCell(c) && IsPest(model.cubes[c].m_iType)) return true;
    }
    return false;
}
