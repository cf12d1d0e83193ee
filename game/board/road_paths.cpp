/*
 * Reads road codes out of the cells' grounds and follows them from cell to cell to find the paths
 * that pieces travel. FindRoadPaths tries the cells in ascending order; RoadPathFrom walks from
 * each with WalkRoad and keeps the result only if the cell is a proper start or the walk closed a
 * loop. Nothing is kept between calls, and only RollRoadPaths changes the model. It takes the
 * paths from its caller, so they must match the board's present grounds.
 */
#include "game/board/road_paths.h"

#include <algorithm>

#include "game/board/board_model.h"

namespace {

// A missing neighbour arrives as -1 and reads as 0, no road, so callers need no edge checks.
int RoadAt(const BoardModel& model, int cell) {
    return IsBoardCell(cell) ? RoadOfGround(model.cubes[cell].m_iGround) : 0;
}

// The neighbours of a cell as the road rules see them: left and right in the same row only.
int LeftOf(int cell) {
    // Without the column test, the step left from a row's first cell would land on the end of the
    // row above.
    return CellColumn(cell) > 0 ? cell - 1 : -1;
}
int RightOf(int cell) {
    return CellColumn(cell) < kBoardColumns - 1 ? cell + 1 : -1;
}
int AboveOf(int cell) {
    return CellRow(cell) > 0 ? cell - kBoardColumns : -1;
}
int BelowOf(int cell) {
    return CellRow(cell) < kBoardRows - 1 ? cell + kBoardColumns : -1;
}

// A moving road that another road runs into from behind, along its own direction.
bool FedFromBehind(const BoardModel& model, int cell, int road) {
    // Behind means opposite to the movement: road 11 moves left, so its feeder is the right
    // neighbour.
    switch (road) {
        case 11:
            return RoadAt(model, RightOf(cell)) == 11;
        case 12:
            return RoadAt(model, LeftOf(cell)) == 12;
        case 13:
            return RoadAt(model, BelowOf(cell)) == 13;
        case 14:
            return RoadAt(model, AboveOf(cell)) == 14;
        default:
            return false;
    }
}

}  // namespace

int RoadOfGround(int ground) {
    if (ground >= 11 && ground <= 20) return ground;
    // The tens choose the road: 137 gives 11 + 3 = 14, and 101 to 109 give 11.
    if (ground > 100 && ground <= 199) return 11 + (ground - 100) / 10;
    return 0;
}

int RoadNextCell(int road, int cell) {
    if (!IsBoardCell(cell)) return -1;
    switch (road) {
        case 11:
            return LeftOf(cell);
        case 12:
            return RightOf(cell);
        case 13:
            return AboveOf(cell);
        case 14:
            return BelowOf(cell);
        default:
            return IsPathRoad(road) ? cell : -1;
    }
}

std::pair<int, int> SplitRoadGround(int ground) {
    if (ground <= 100 || ground > 199) return {ground, 0};
    // The units are the ground underneath: 137 splits into road 14 and ground 7.
    return {11 + (ground - 100) / 10, (ground - 100) % 10};
}

int RoadPictureNumber(const BoardModel& model, int cell) {
    if (!IsBoardCell(cell)) return 0;
    const int ground = model.cubes[cell].m_iGround;
    // Tested first because RoadOfGround gives 0 for 100, which would end as no picture.
    if (ground == 100) return 90;
    const int code = RoadOfGround(ground);
    if (code >= 15 && code <= 20) return code - 10;
    if (code < 11 || code > 14) return 0;
    const int row = CellRow(cell);
    const int L = RoadAt(model, LeftOf(cell));
    const int R = RoadAt(model, RightOf(cell));
    const int U = RoadAt(model, AboveOf(cell));
    const int D = RoadAt(model, BelowOf(cell));
    switch (code) {
        case 11:
            // A bend is drawn when the road leads on to another and a vertical road enters from
            // the side. A cell between two roads of its own direction stays straight, and a feeder
            // from above wins over one from below.
            if (IsPathRoad(L) && !(L == 11 && R == 11)) {
                if (U == 14) return 8;
                if (D == 13) return 5;
            }
            return 1;
        case 12:
            if (IsPathRoad(R) && !(L == 12 && R == 12)) {
                if (row >= 1 && U == 14) return 9;
                if (row <= 7 && D == 13) return 12;
            }
            return 2;
        case 13:
            // Vertical roads differ from horizontal ones: a feeder straight from behind is enough
            // to keep the straight picture, whatever lies ahead.
            if (row >= 1 && IsPathRoad(U) && (row == 8 || D != 13)) {
                if (R == 11) return 10;
                if (L == 12) return 7;
            }
            return 3;
        default:
            if (row <= 7 && IsPathRoad(D) && (row == 0 || U != 14)) {
                if (R == 11) return 11;
                if (L == 12) return 6;
            }
            return 4;
    }
}

bool WalkRoad(const BoardModel& model, int start, RoadPath& path) {
    int i = start;
    for (;;) {
        const int road = RoadAt(model, i);
        if (!IsPathRoad(road)) return false;
        const int next = RoadNextCell(road, i);
        // A still road names its own cell as the next one, so the walk stops there.
        if (next < 0 || next == i) return false;
        const int nextRoad = RoadAt(model, next);
        if (!IsPathRoad(nextRoad) || model.cubes[next].m_iState == -1) return false;
        // At a turn into a road that already has a straight feeder, this path ends and the cell is
        // left to the other one.
        if (nextRoad != road && FedFromBehind(model, next, nextRoad)) return false;
        // Must come before the search below: the start is already in the path, so a closed loop
        // would otherwise be reported as open.
        if (next == start) return true;
        if (std::find(path.begin(), path.end(), next) != path.end()) return false;
        path.push_back(next);
        i = next;
    }
}

// Only neighbours whose movement points into the cell count as feeders; the side the road moves
// towards is not looked at.
bool IsRoadStart(const BoardModel& model, int cell) {
    const int L = RoadAt(model, LeftOf(cell));
    const int R = RoadAt(model, RightOf(cell));
    const int U = RoadAt(model, AboveOf(cell));
    const int D = RoadAt(model, BelowOf(cell));
    switch (RoadAt(model, cell)) {
        case 11:
            return R != 11 && U != 14 && D != 13;
        case 12:
            return L != 12 && U != 14 && D != 13;
        case 13:
            return L != 12 && R != 11 && D != 13;
        case 14:
            return U != 14 && R != 11 && L != 12;
        default:
            return true;
    }
}

RoadPath RoadPathFrom(const BoardModel& model, int cell, const std::vector<RoadPath>& found, bool* loop) {
    if (loop) *loop = false;
    if (!IsPathRoad(RoadAt(model, cell))) return {};
    // Keeps a loop from being found again from each of its other cells.
    for (const RoadPath& path : found)
        if (std::find(path.begin(), path.end(), cell) != path.end()) return {};
    RoadPath path{cell};
    const bool closed = WalkRoad(model, cell, path);
    // Set before the path can be rejected, so the caller learns of a loop either way.
    if (loop) *loop = closed;
    if (path.size() < 2) return {};
    // A loop has no unfed cell, so it is accepted from whichever cell is tried first.
    if (!closed && !IsRoadStart(model, cell)) return {};
    return path;
}

std::vector<RoadPath> FindRoadPaths(const BoardModel& model) {
    std::vector<RoadPath> paths;
    for (int c = 0; c < kBoardCells; ++c) {
        if (model.cubes[c].m_iState < 0) continue;
        RoadPath path = RoadPathFrom(model, c, paths);
        if (!path.empty()) paths.push_back(std::move(path));
    }
    return paths;
}

std::pair<int, int> RoadExitOffset(int road) {
    switch (road) {
        case 11:
            return {-25, 0};
        case 12:
            return {25, 0};
        case 13:
            return {0, 25};
        case 14:
            return {0, -25};
        default:
            return {0, 0};
    }
}

void RollRoadPaths(BoardModel& model, const std::vector<RoadPath>& paths) {
    // Paths past the limit are left alone, so the order of the list decides which ones roll.
    const std::size_t count = std::min(paths.size(), static_cast<std::size_t>(kMaxRoadPaths));
    for (std::size_t p = 0; p < count; ++p) {
        const RoadPath& path = paths[p];
        // Only the leading run of board cells is passed on.
        std::size_t length = 0;
        while (length < path.size() && IsBoardCell(path[length])) ++length;
        model.RollCells(path.data(), length);
    }
}
