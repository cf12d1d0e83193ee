/*
 * Picks target cells for flyers, decides where they land and works out what their arrival does to
 * the energy circle and the bee board. Nothing is kept between calls, so the caller has to store
 * each returned energy, count or cell and pass it back in. Where a cell code is judged, the
 * offsets of 40 and 60 are taken off first and the rest must be a colour from 1 to 6. The choice
 * and landing functions report failure through their result (kBoardCells, Retarget or -1), which
 * must be tested before it is used as an index.
 */
#include "game/board/energy_rules.h"

#include <algorithm>
#include <cmath>

namespace {

bool NearFinger(int c, int finger) {
    // Both -1 and cell 0 switch the finger rule off; finger 10, for example, blocks 1 to 3, 9 to
    // 11 and 17 to 19.
    if (finger <= 0) return false;
    for (int d : {-9, -8, -7, -1, 0, 1, 7, 8, 9}) {
        if (c == finger + d) return true;
    }
    return false;
}

bool InColours(int code) {
    return code >= 1 && code <= 6;
}

}  // namespace

int ChooseFlyDot(const FlyDotBoard& board, const std::function<int()>& draw) {
    const bool onePair = board.generateSize == 2;

    // Draws favour the middle of the board.
    for (int attempt = 0; attempt < 70; ++attempt) {
        // Two draws are averaged, which makes middle indices likelier than the ends. `draw` must
        // not return a negative number, because c indexes the array unchecked.
        const int first = draw() % kBoardCells;
        const int c = (first + draw() % kBoardCells) / 2;
        const FlyDotCell& cell = board.cells[static_cast<std::size_t>(c)];
        if (!cell.piece || !cell.record) continue;
        int code = cell.fruitCode;
        if (IsChameleon(code)) {
            code -= 40;
        } else if (IsPaintedEgg(code)) {
            // With a single pair the draws refuse every painted egg, while the scan below refuses
            // them only when generateFirst is above 5.
            if (onePair) continue;
            code -= 60;
        }
        if (!InColours(code) || cell.aimedAt || cell.startFlyerAimed) continue;
        // Only the draws hold colour 6 back for the fruit tree; the scan may still return it.
        if (code == 6 && board.fruitTree) continue;
        if (cell.bee || NearFinger(c, board.fingerCell) || cell.marked || cell.moving) continue;
        return c;
    }

    // This extra draw is taken only after all 70 attempts failed, so the number of draws used
    // varies with the board.
    const bool ascending = draw() % 2 != 0;
    bool passOver = false;
    for (int k = 0; k < kBoardCells; ++k) {
        const int c = ascending ? k : kBoardCells - 1 - k;
        if (passOver) {
            // The skipped cell is not tested at all, so it cannot cause another skip: if 10 is
            // empty in an ascending scan, 11 is ignored and 12 is examined.
            passOver = false;
            continue;
        }
        const FlyDotCell& cell = board.cells[static_cast<std::size_t>(c)];
        // The tests run in the order of the draws above; only a cell off the board or a marked
        // piece makes the scan pass over its neighbour, so a piece rejected earlier (a colour
        // ball, say) does not, even when it also carries a mark.
        if (cell.cubeState != 1 || !cell.piece) {
            passOver = true;
            continue;
        }
        int code = cell.cubeCode;
        if (IsChameleon(code)) {
            code -= 40;
        } else if (IsPaintedEgg(code)) {
            if (onePair && board.generateFirst > 5) continue;
            code -= 60;
        }
        if (!InColours(code) || cell.aimedAt) continue;
        if (cell.bee || NearFinger(c, board.fingerCell)) continue;
        if (cell.marked) {
            passOver = true;
            continue;
        }
        if (cell.moving) continue;
        return c;
    }
    return kBoardCells;
}

// A flyer of 5 in a turn with 3 blasts gives 5 + 20 = 25; with 0 or 1 blasts it gives just 5.
int EnergyFlyerGain(int value, int turnBlasts) {
    return value + (turnBlasts >= 2 ? 10 * (turnBlasts - 1) : 0);
}

EnergyArrival ArriveAtEnergyCircle(int energy, int value, int turnBlasts, bool tutorialHold) {
    const int reached = energy + EnergyFlyerGain(value, turnBlasts);
    if (reached < 100) return {reached, EnergyFill::Rising};
    if (tutorialHold) return {reached, EnergyFill::HeldForTutorial};
    // Energy beyond 100 is dropped, not carried over: 90 plus a gain of 15 returns 0. A held
    // circle returns the full 105 instead.
    return {0, EnergyFill::Full};
}

float ColorBallFlyDelay(int colorBallCount, int colorBallPair) {
    // Two balls with a pair value of 99 wait 3 seconds; with 100 they wait 2.2.
    if (colorBallCount >= 2 && colorBallPair <= 99) return 3.0f;
    return static_cast<float>(colorBallCount) + 0.2f;
}

float EnergyFlyerDuration(engine::Vec2 from, engine::Vec2 to) {
    const int dx = static_cast<int>(to.x) - static_cast<int>(from.x);
    const int dy = static_cast<int>(to.y) - static_cast<int>(from.y);
    const int d = static_cast<int>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
    // The limits apply below 120 and above 480 pixels; 300 pixels take one second.
    return std::clamp(static_cast<float>(d) / 300.0f, 0.4f, 1.6f);
}

BeeBoardCount CountBeeLight(int count, int need) {
    // The reset comes before the count, so a full board is reported once as 100 percent and
    // restarts on the next fruit: with need 10, 9 becomes 10, then 10 becomes 1. It also turns a
    // need of 0 into count 1.
    if (count >= need) count = 0;
    ++count;
    return {count, need == 0 ? 0 : count * 100 / need};
}

int SwarmFlyers(int swarmSize) {
    return swarmSize > 3 ? swarmSize : 3;
}

int BeeMakerColourOf(int code) {
    if (code >= 41 && code <= 49) return code - 40;
    // The result may still lie outside 1 to 6 (47 gives 7), so callers check it with InColours.
    if (code > 60) return code - 60;
    return code;
}

BeeMakerCell BeeMakerLandingAt(int c, const std::array<int, kBoardCells>& codes,
                               const std::array<bool, kBoardCells>& pictures, bool onePairGenerate) {
    if (!IsBoardCell(c)) return {};
    const auto at = [&](int cell) { return static_cast<std::size_t>(cell); };
    const int k = codes[at(c)];
    if (k > 60 && onePairGenerate) return {};
    int cell = c;
    int colour = BeeMakerColourOf(k);
    if (k < 1) {
        // An empty or obstacle cell hands the flyer to a neighbour with a fruit.
        cell = -1;
        for (int next : {c - 1, c + 1, c - 8}) {
            if (!IsBoardCell(next) || !pictures[at(next)]) continue;
            const int reduced = BeeMakerColourOf(codes[at(next)]);
            if (InColours(reduced)) {
                cell = next;
                colour = reduced;
                break;
            }
        }
        // The cell below is a last resort taken without a test; the check at the end rejects it if
        // it has no picture or no plain colour.
        if (cell < 0 && IsBoardCell(c + 8)) {
            cell = c + 8;
            colour = BeeMakerColourOf(codes[at(cell)]);
        }
        if (cell < 0) return {};
    }
    if (!InColours(colour) || !pictures[at(cell)]) return {};
    return {BeeMakerLanding::Turn, cell, colour};
}

int MarkFlyerLandingCell(int c, bool rowMark, const std::array<bool, kBoardCells>& pictures) {
    if (!IsBoardCell(c)) return -1;
    const auto present = [&](int cell) {
        return IsBoardCell(cell) && pictures[static_cast<std::size_t>(cell)];
    };
    if (present(c)) return c;
    const auto sameRow = [c](int other) { return CellRow(other) == CellRow(c); };
    // The order is the priority. Entries may hold off-board cells, since `present` checks the
    // board before it reads a picture.
    const struct {
        int cell;
        bool allowed;
    } fallbacks[] = {
        {c + 8, c <= 61},
        {c + 1, c <= 70 && (rowMark || sameRow(c + 1))},
        {c - 1, c >= 1 && (rowMark || sameRow(c - 1))},
        {c - 8, c >= 9},
        {c - 7, c >= 9},
    };
    for (const auto& next : fallbacks) {
        if (next.allowed && present(next.cell)) return next.cell;
    }
    return -1;
}

FlyerPath RetargetPath(engine::Vec2 from, engine::Vec2 target, bool swarmLaunched) {
    engine::Vec2 aim = target;
    // With equal x there is no sideways shift, only the 10 added to y.
    if (from.x < target.x) {
        aim.x -= 10;
    } else if (from.x > target.x) {
        aim.x += 10;
    }
    aim.y += 10;
    const int dx = static_cast<int>(from.x - aim.x);
    const int dy = static_cast<int>(from.y - aim.y);
    FlyerPath path;
    path.aim = aim;
    // The angle is that of the line from the aim back to the flyer. From (100, 0) to a target at
    // (100, 190) the aim is (100, 200), the angle -90 and the rotation 360; the 200 pixels take
    // 0.36 seconds, or 0.26 after the swarm launch.
    path.rotation = static_cast<float>(
        270 - static_cast<int>(std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * 180.0 / 3.14));
    const float k = swarmLaunched ? 0.0013f : 0.0018f;
    path.duration = k * static_cast<float>(static_cast<int>(
                            std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy)));
    return path;
}
