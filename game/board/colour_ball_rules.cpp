/*
 * Computes the colour ball's effects as plain values: cell lists, ray geometry, clear order,
 * timings and target counts. The functions share no state and can be called in any order.
 * LowerPairTargets alone writes to its caller's data, the counts array.
 */
#include "game/board/colour_ball_rules.h"

#include <algorithm>
#include <cmath>

#include "game/board/board_model.h"

namespace colour_ball {

std::vector<int> RecolourCells(int cell) {
    std::vector<int> cells;
    if (!IsBoardCell(cell)) return cells;
    for (int offset : {7, 8, 9, -1, 0, 1, -9, -8, -7}) {
        const int n = cell + offset;
        if (!IsBoardCell(n)) continue;
        // From cell 8, offset -1 gives cell 7, which lies in the row before and is skipped.
        if ((offset == -1 || offset == 1) && CellRow(n) != CellRow(cell)) continue;
        cells.push_back(n);
    }
    return cells;
}

int BusyNeighbours(const BoardModel& model, int cell) {
    int busy = 0;
    for (int offset : {-9, -8, -7, -1, 1, 7, 8, 9}) {
        const int n = cell + offset;
        if (IsBoardCell(n) && model.cubes[n].m_iType > 0) ++busy;
    }
    return busy;
}

RayShape RayShapeBetween(engine::Vec2 ball, engine::Vec2 piece) {
    const engine::Vec2 d = piece - ball;
    RayShape shape;
    // A piece 284 units straight up the y axis gives rotation -90 and scale 1.
    shape.rotation = -std::atan2(d.y, d.x) * kDegreesPerRadian;
    shape.scaleX = d.length() / kRayLength;
    return shape;
}

WholeBoardClear WholeBoardClearFrom(int pairCell, const std::array<bool, kBoardCells>& present) {
    WholeBoardClear clear;
    // A pair cell of -1 or less puts the whole board in the second run, and one past the end puts
    // it all in the first.
    const int p = std::clamp(pairCell, -1, kBoardCells - 1);
    int c = 0;
    for (int cell = p; cell >= 0; --cell)
        if (present[static_cast<std::size_t>(cell)]) clear.order.push_back({cell, c++});
    // The second run counts from 0 again, so both spread out at once. On a full board with p = 10
    // the runs hold 11 and 61 pieces, and longestRun is 61.
    int d = 0;
    for (int cell = p + 1; cell < kBoardCells; ++cell)
        if (present[static_cast<std::size_t>(cell)]) clear.order.push_back({cell, d++});
    clear.longestRun = std::max(c, d);
    return clear;
}

FinaleTimes RayFinaleTimes(int marked) {
    const float t = 0.4f + 0.02f * static_cast<float>(marked);
    return {t, t + (marked >= 56 ? 0.3f : 0.2f)};
}

FinaleTimes WholeBoardTimes(int longestRun) {
    const float t = 0.4f + 0.03f * static_cast<float>(longestRun);
    return {t, t + 0.6f};
}

int RecordedBalls(const BallCells& cells) {
    return static_cast<int>(std::count_if(cells.begin(), cells.end(), [](int cell) { return cell >= 0; }));
}

PairTally LowerPairTargets(const int* kinds, int* counts, int slots, int balls) {
    PairTally tally;
    for (int j = 0; j < slots && j < 4; ++j) {
        int lower = 0;
        if (kinds[j] == TargetDoubleRainbow && counts[j] > 0) lower = 1;
        // With 2 balls, a count of 3 drops to 1 and is only changed, while a count of 1 drops to 0
        // and is met. A negative ball number takes nothing off.
        if (kinds[j] == TargetColorBall && counts[j] >= 1) lower = std::min(counts[j], std::max(balls, 0));
        // Leaving here keeps a slot that was already at 0 from being reported as met again.
        if (lower == 0) continue;
        counts[j] -= lower;
        tally.changed[static_cast<std::size_t>(j)] = true;
        tally.met[static_cast<std::size_t>(j)] = counts[j] == 0;
    }
    return tally;
}

}  // namespace colour_ball
