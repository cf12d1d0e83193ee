/*
 * Picks the cells bees and rockets go to and the paths they fly, from a board snapshot and numbers
 * drawn through a function. One pass over the snapshot sorts the candidates into lists; the
 * chooser then draws from the first list that is not empty, in priority order. A rocket's landing
 * cell is settled afterwards from the chosen one, which may be the off-board value kBoardCells.
 * The snapshot is read and never marked, so two choices made without a fresh snapshot between them
 * can give the same cell. The path helpers work on points alone.
 */
#include "game/board/bee_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// A pick among n (n above 0); a negative draw counts as its magnitude.
int Pick(const FlyDraw& draw, std::size_t n) {
    const int value = draw();
    // Adding one before negating keeps the smallest int in range: -1 becomes 0 and -5 becomes 4.
    const int positive = value < 0 ? -(value + 1) : value;
    return positive % static_cast<int>(n);
}

bool IsObstacleBodyCode(int code) {
    return CodeIn(code, 16, 29);
}

// A target slot of this kind still needs something.
bool TargetStillNeeds(const FlySnapshot& board, int code) {
    // The second bound keeps k inside the three-entry arrays whatever targetSlots says.
    for (int k = 0; k < board.targetSlots && k < 3; ++k)
        if (board.targetKind[static_cast<std::size_t>(k)] == code &&
            board.targetLeft[static_cast<std::size_t>(k)] > 0)
            return true;
    return false;
}

const FlyCell& CellOf(const FlySnapshot& board, int c) {
    return board.cells[static_cast<std::size_t>(c)];
}

// A cell that nothing may be sent to.
bool PassedOver(const FlyCell& cell) {
    if (!cell.sprite || cell.aimed || cell.carried) return true;
    if (cell.code == ElementJuiceCup || cell.code == ElementColorBall) return true;
    // A street light can be a target while it shines; one without its highlight is passed over.
    return cell.code == ElementStreetLight && !cell.highlight;
}

bool ShiningStreetLight(const FlyCell& cell) {
    return cell.code == ElementStreetLight && cell.sprite && cell.highlight;
}

// A cell below a key carrier that a bee may hit in its place, clearing the carrier's way down.
bool TakesKeyCarrierPlace(const FlyCell& cell) {
    if (cell.code == ElementKeyCarrier || cell.aimed) return false;
    if (cell.code == ElementJuiceCup || cell.code == ElementColorBall || IsObstacleBodyCode(cell.code))
        return false;
    if (cell.code == ElementStreetLight) return ShiningStreetLight(cell);
    // Negative codes are accepted without a look at the sprite or highlight; the remaining codes
    // need a sprite and no highlight.
    if (cell.code < 0) return true;
    return cell.sprite && !cell.highlight;
}

bool IsPriorityCell(const FlySnapshot& board, const FlyCell& cell) {
    const int code = cell.code;
    if (code == ElementKeyCarrier || cell.ice || cell.lock || cell.crackedCoconut) return true;
    if (IsPest(code) || code == ElementOre || code == ElementHoney || code == ElementHoneyMonster ||
        code == ElementCoconut)
        return true;
    // Codes 0 to 7 are left out here, so a needed plain fruit goes to the lower-ranked targets
    // list. Unlike that list, this test also applies on a level won by score.
    return (code >= 8 || code < 0) && TargetStillNeeds(board, code);
}

// A cell drawn at random when no list has a candidate.
bool RandomFlyCellTakes(const FlyCell& cell) {
    return cell.state == 1 && cell.sprite && !cell.aimed && !cell.carried && cell.code >= 1 &&
           cell.code <= 14 && !cell.lineMark && !cell.highlight;
}

// A cell of the diagonal a rocket without a target draws.
bool RocketDrawTakes(const FlyCell& cell) {
    // Differs from the random bee draw in two flags: a bee piece is refused here, while a carried
    // piece is accepted.
    return cell.state == 1 && cell.sprite && !cell.aimed && !cell.bee && cell.code >= 1 && cell.code <= 14 &&
           !cell.lineMark && !cell.highlight;
}

}  // namespace

int CRandDraw() {
    return std::rand();
}

FlyTargetLists BuildFlyTargetLists(const FlySnapshot& board) {
    FlyTargetLists lists;
    for (int c = kBoardCells - 1; c >= 0; --c) {
        const FlyCell& cell = CellOf(board, c);
        if (PassedOver(cell)) continue;
        if (cell.bombCount >= 1 && cell.bombCount <= 4) {
            if (cell.bombCount == 1) {
                // A bomb at 1 replaces the bombs listed so far and ends the pass. The other lists
                // may be incomplete then, which does no harm because the chooser looks at bombs
                // first.
                lists.bombs.assign(1, c);
                return lists;
            }
            lists.bombs.push_back(c);
            continue;
        }
        if (IsPriorityCell(board, cell)) {
            // A locked or wrapped key carrier is a target itself. A free one is not: a cell under
            // it is listed in its place, or nothing when no cell fits.
            if (cell.code != ElementKeyCarrier || cell.lock || cell.wrapper) {
                lists.priority.push_back(c);
                continue;
            }
            // One, three and six rows down in the same column: a carrier at 20 tries 28, 44 and
            // 68. A cell already listed in its own right is entered a second time, which doubles
            // its chance in the draw.
            for (int step : {8, 24, 48}) {
                const int below = c + step;
                if (IsBoardCell(below) && TakesKeyCarrierPlace(CellOf(board, below))) {
                    lists.priority.push_back(below);
                    break;
                }
            }
            continue;
        }
        if (cell.code < 0) {
            lists.obstacles.push_back(c);
            continue;
        }
        // A wrapped piece counts as an obstacle even if its colour is needed; when it is
        // highlighted and its code is not 0, it goes on to the target test instead.
        if (cell.wrapper && !(cell.code != 0 && cell.highlight)) {
            lists.obstacles.push_back(c);
        } else if (!board.scoreGoal && TargetStillNeeds(board, cell.code)) {
            lists.targets.push_back(c);
        }
    }
    return lists;
}

int ChooseFlyTarget(const FlySnapshot& board, const FlyDraw& draw) {
    const FlyTargetLists lists = BuildFlyTargetLists(board);
    for (int attempt = 0; attempt < 10; ++attempt) {
        const std::vector<int>* list = nullptr;
        if (!lists.bombs.empty()) {
            // The front is the bomb at 1 if there is one, since that bomb is listed alone. A front
            // at 2 is also returned without a draw.
            if (CellOf(board, lists.bombs.front()).bombCount < 3) return lists.bombs.front();
            list = &lists.bombs;
        } else {
            for (const std::vector<int>* candidates : {&lists.priority, &lists.targets, &lists.obstacles}) {
                if (!candidates->empty()) {
                    list = candidates;
                    break;
                }
            }
        }
        if (list) {
            // Listed cells are on the board and not aimed at, so a draw from a list settles the
            // choice in the first attempt. The repeated attempts serve the random draw over the
            // whole board below.
            const int c = (*list)[static_cast<std::size_t>(Pick(draw, list->size()))];
            if (IsBoardCell(c) && !CellOf(board, c).aimed) return c;
            continue;
        }
        const int c = Pick(draw, kBoardCells);
        if (RandomFlyCellTakes(CellOf(board, c))) return c;
    }
    return kBoardCells;
}

int RocketTargetCell(const FlySnapshot& board, int t, const FlyDraw& draw) {
    if (IsBoardCell(t) && CellOf(board, t).sprite) return t;
    // With t at kBoardCells (72) these steps are all off the board, so the search goes on to the
    // diagonal draw.
    for (int step : {8, 24, 48}) {
        const int c = t + step;
        if (IsBoardCell(c) && CellOf(board, c).sprite && !CellOf(board, c).rocketAimed) return c;
    }
    if (IsBoardCell(t + 80) && CellOf(board, t + 80).sprite) return t + 80;
    for (int n = 0; n < 20; ++n) {
        // Nine is one row down and one column right, so the draws 0 to 7 give the cells 0, 9, 18
        // up to 63.
        const int c = 9 * Pick(draw, 8);
        if (RocketDrawTakes(CellOf(board, c))) return c;
    }
    return -1;
}

std::vector<int> RocketCrossCells(int c) {
    std::vector<int> cells;
    for (int d : {-8, -1, 1, 8})
        if (IsBoardCell(c + d)) cells.push_back(c + d);
    return cells;
}

int WholeUnitDistance(engine::Vec2 a, engine::Vec2 b) {
    // Each coordinate is truncated before subtracting: (0.9, 0) and (3.2, 4.7) differ by 3 and 4,
    // giving 5.
    const double dx = std::trunc(a.x) - std::trunc(b.x);
    const double dy = std::trunc(a.y) - std::trunc(b.y);
    return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

BeeHop BeeFirstHop(engine::Vec2 from, engine::Vec2 target) {
    // Starts as a hop left and down, then each axis is turned on its own. From (100, 100) to a
    // target at (200, 50) the hop ends at (150, 170), facing right.
    BeeHop hop{from + engine::Vec2(-50, -70), false};
    if (target.x > from.x) {
        hop.point.x = from.x + 50;
        hop.facesRight = true;
    }
    if (target.y < from.y) hop.point.y = from.y + 70;
    return hop;
}

float BeeCurveSeconds(engine::Vec2 hop, engine::Vec2 target) {
    // The limits take hold below 85 units (0.5 s) and above 272 units (1.6 s).
    return std::clamp(static_cast<float>(WholeUnitDistance(hop, target)) / 170.0f, 0.5f, 1.6f);
}

float BeeRetrySeconds(engine::Vec2 from, engine::Vec2 target) {
    return std::clamp(from.distance(target) / 300.0f, 0.8f, 1.8f);
}

float BeeHoverSeconds(int draw) {
    return 0.4f + 0.15f * static_cast<float>((draw < 0 ? -(draw + 1) : draw) % 3);
}

RocketCurve RocketCurveOf(engine::Vec2 from, engine::Vec2 target, int lift) {
    const int jitter = (lift < 0 ? -(lift + 1) : lift) % 3;
    // With heights 100 and 200 and a lift of 4, jitter is 1 and h is 200 + 300 + 40 = 540; the
    // second control point then sits at 370, halfway between h and the target.
    const float h = std::max(from.y, target.y) + 300.0f + 20.0f * static_cast<float>(1 + jitter);
    RocketCurve curve;
    curve.control1 = engine::Vec2(from.x, h);
    curve.control2 = engine::Vec2(target.x, (target.y + h) / 2);
    curve.end = target;
    // The game's own value of pi.
    curve.angle = static_cast<float>(std::atan2(target.x - from.x, target.y - h) * 180.0 / 3.1415);
    return curve;
}
