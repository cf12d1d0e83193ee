#include "tools/level_gen/kinds.h"

#include <algorithm>
#include <iterator>

namespace level_gen {

namespace {

// Rows lo..hi, or with kFixed the lowest cell of each column: a piece that stays where it is
// stops the pieces above it, and the refill does not reach past it, so it goes where nothing
// lies below it.
constexpr int kFixed = -1;

bool columnBottom(const LevelDesign& level, int c) {
    return c + kColumns >= kCells || level.cells[c + kColumns] == kNoCell;
}

// No board cell below c in its column: a piece that stays here holds up no cell.
bool lowestInColumn(const LevelDesign& level, int c) {
    for (int b = c + kColumns; b < kCells; b += kColumns)
        if (level.cells[b] != kNoCell) return false;
    return true;
}

// Plain-fruit cells with nothing under or over them in the rows asked for, shuffled.
std::vector<int> freeCells(const LevelDesign& level, Rng& rng, int lo = 0, int hi = kRows - 1) {
    std::vector<int> cells;
    const bool fixed = lo == kFixed;
    for (int c = (fixed ? 0 : lo) * kColumns; c < (hi + 1) * kColumns && c < kCells; ++c)
        if (isPlainFruit(level.cells[c]) && level.ground[c] == 0 && level.cover[c] == 0 && level.param[c] == 0 &&
            (!fixed || columnBottom(level, c)))
            cells.push_back(c);
    for (int i = static_cast<int>(cells.size()) - 1; i > 0; --i)
        std::swap(cells[static_cast<std::size_t>(i)], cells[static_cast<std::size_t>(rng.below(i + 1))]);
    return cells;
}

// Takes up to n free cells and hands each to `put`; returns how many were taken.
template <class Put>
int scatter(LevelDesign& level, Rng& rng, int n, int lo, int hi, Put&& put) {
    std::vector<int> cells = freeCells(level, rng, lo, hi);
    const int taken = std::min(n, static_cast<int>(cells.size()));
    for (int i = 0; i < taken; ++i) put(cells[static_cast<std::size_t>(i)]);
    return taken;
}

// Colours on the board, in cell order.
std::vector<int> boardColours(const LevelDesign& level) {
    std::vector<int> colours;
    for (int c = 0; c < kCells; ++c) {
        const int col = cellColor(level.cells[c]);
        if (col && std::find(colours.begin(), colours.end(), col) == colours.end()) colours.push_back(col);
    }
    return colours;
}

int anyColour(const LevelDesign& level, Rng& rng) {
    std::vector<int> colours = boardColours(level);
    return colours.empty() ? 1 : colours[static_cast<std::size_t>(rng.below(static_cast<int>(colours.size())))];
}


int placeIce(LevelDesign& level, Rng& rng, int size) {
    int layers = 0;
    scatter(level, rng, 4 + 4 * size, 0, kRows - 1, [&](int c) {
        const bool twice = size >= 2 && rng.permille(300 * (size - 1));
        level.ground[c] = twice ? 3 : 1;
        layers += twice ? 2 : 1;
    });
    return layers;
}

int placeLockedFruit(LevelDesign& level, Rng& rng, int size) {
    const int n = scatter(level, rng, 3 + 2 * size, kFixed, kRows - 1, [&](int c) { level.cells[c] += 6; });
    return n > 0 ? kUncapped : 0;
}

int placeWrappedFruit(LevelDesign& level, Rng& rng, int size) {
    const int n = scatter(level, rng, 2 + 2 * size, 0, kRows - 1, [&](int c) { level.cells[c] += 100; });
    level.fruitLock = 45 - 10 * size;
    return n > 0 ? kUncapped : 0;
}

int placeBombs(LevelDesign& level, Rng& rng, int size) {
    const int n = scatter(level, rng, 1 + size, 0, kRows - 1, [&](int c) { level.cells[c] += kBombBase; });
    if (level.bombChance < 1) level.bombChance = 40 - 5 * size;
    return n > 0 ? kUncapped : 0;
}

// Obstacles of 1..`layers` layers from the one-layer code `first` (the next layers count down).
int placeLayered(LevelDesign& level, Rng& rng, int size, int first, int maxLayers, bool falls) {
    return scatter(level, rng, 3 + 2 * size, falls ? 0 : kFixed, kRows - 1, [&](int c) {
        level.cells[c] = first - rng.below(std::min(maxLayers, size));
    });
}

int placeDrops(LevelDesign& level, Rng& rng, int size) {
    return placeLayered(level, rng, size, -1, 3, true);
}
int placeStones(LevelDesign& level, Rng& rng, int size) {
    return placeLayered(level, rng, size, -5, 3, false);
}
int placeGemBoxes(LevelDesign& level, Rng& rng, int size) {
    return placeLayered(level, rng, size, -11, 3, true);
}
int placeRadishBoxes(LevelDesign& level, Rng& rng, int size) {
    return placeLayered(level, rng, size, -15, 3, true);
}

// Obstacles of two or three layers, counted by the target of their two-layer code: each of
// them is hit once while it has exactly two layers.
int placeThick(LevelDesign& level, Rng& rng, int size, int first, bool falls) {
    return scatter(level, rng, 2 + 2 * size, falls ? 0 : kFixed, kRows - 1,
                   [&](int c) { level.cells[c] = first - 1 - rng.below(2); });
}
int placeThickDrops(LevelDesign& level, Rng& rng, int size) {
    return placeThick(level, rng, size, -1, true);
}
int placeThickStones(LevelDesign& level, Rng& rng, int size) {
    return placeThick(level, rng, size, -5, false);
}

int placeMushrooms(LevelDesign& level, Rng& rng, int size) {
    return scatter(level, rng, 3 + 2 * size, kFixed, kRows - 1,
                   [&](int c) { level.cells[c] = -20 - anyColour(level, rng); });
}

int placeJuiceCups(LevelDesign& level, Rng& rng, int size) {
    return scatter(level, rng, 2 + 2 * size, 0, kRows - 1, [&](int c) { level.cells[c] = -50; });
}

int placeStreetLights(LevelDesign& level, Rng& rng, int size) {
    return scatter(level, rng, 2 + 2 * size, kFixed, kRows - 1, [&](int c) { level.cells[c] = -44; });
}

int placeFishbowls(LevelDesign& level, Rng& rng, int size) {
    int fish = 0;
    scatter(level, rng, size, kFixed, kRows - 1, [&](int c) {
        level.cells[c] = -45;
        level.param[c] = rng.range(2, 2 + size);
        fish += level.param[c];
    });
    return fish;
}

int placeBows(LevelDesign& level, Rng& rng, int size) {
    const int n = scatter(level, rng, 1 + size, kFixed, kRows - 1, [&](int c) {
        level.cells[c] = -40;
        level.param[c] = rng.range(1, 1 + size);
    });
    return n > 0 ? kUncapped : 0;
}

int placeFruitTrees(LevelDesign& level, Rng& rng, int size) {
    const int n = scatter(level, rng, 1 + size / 2, kFixed, kRows - 1, [&](int c) { level.cells[c] = -41; });
    return n > 0 ? kUncapped : 0;
}

int placeEnergyDrinks(LevelDesign& level, Rng& rng, int size) {
    const int n = scatter(level, rng, 1 + size / 2, 0, kRows - 1, [&](int c) {
        level.cells[c] = -48;
        level.param[c] = rng.range(1, 3);
        // A parameter of 1 also locks the piece, and a locked drink does not fall: worth 1 only
        // where nothing lies below, so that no cell under it waits for it to go.
        if (level.param[c] == 1 && !lowestInColumn(level, c)) level.param[c] = 2;
    });
    return n > 0 ? kUncapped : 0;
}

int placeCrossbars(LevelDesign& level, Rng& rng, int size) {
    // Bars on the right edge of a cell: the chains go round them. A bar on the bottom edge also
    // stops the pieces falling, and the refill does not reach past it: those go only under the
    // foot of a column, where chains may not go down across them (a column blast takes them).
    int n = 0;
    for (int c : freeCells(level, rng)) {
        if (n >= 3 + 3 * size) break;
        if (columnBottom(level, c) && rng.permille(400)) {
            level.cover[c] = 3;
            ++n;
        } else if (c % kColumns < kColumns - 1 && level.cells[c + 1] != kNoCell) {
            level.cover[c] = 2;
            ++n;
        }
    }
    return n > 0 ? kUncapped : 0;
}

// Whether all cells of a block around `cell` are free plain fruits.
bool blockFree(const LevelDesign& level, const std::vector<int>& cells) {
    for (int c : cells)
        if (c < 0 || c >= kCells || !isPlainFruit(level.cells[c]) || level.ground[c] || level.cover[c] ||
            level.param[c])
            return false;
    return true;
}

// 2 by 2 blocks by their top-left cell (codes 16, 17 right, 18 below, 19 below-right) and
// 3 by 3 blocks by their middle (20, with 24 25 26 / 23 . 21 / 27 22 19 around it).
bool putBlock(LevelDesign& level, int cell, bool big, int louver) {
    const int r = cell / kColumns, col = cell % kColumns;
    std::vector<std::pair<int, int>> parts;
    if (!big) {
        if (col > kColumns - 2 || r > kRows - 2) return false;
        parts = {{cell, 16}, {cell + 1, 17}, {cell + 8, 18}, {cell + 9, 19}};
    } else {
        if (col < 1 || col > kColumns - 2 || r < 1 || r > kRows - 2) return false;
        parts = {{cell - 9, 24}, {cell - 8, 25}, {cell - 7, 26}, {cell - 1, 23}, {cell, 20},
                 {cell + 1, 21}, {cell + 7, 27}, {cell + 8, 22}, {cell + 9, 19}};
    }
    std::vector<int> cells;
    for (const auto& p : parts) cells.push_back(p.first);
    if (!blockFree(level, cells)) return false;
    // A block stays where it is: nothing may lie below it (see freeCells).
    for (int c : cells)
        if (std::find(cells.begin(), cells.end(), c + kColumns) == cells.end() && !columnBottom(level, c))
            return false;
    for (const auto& [c, code] : parts) level.cells[c] = code;
    if (louver) level.cover[parts[big ? 4 : 0].first] = 1;
    return true;
}

int placeBlocks(LevelDesign& level, Rng& rng, int size, bool louver) {
    int placed = 0;
    const int want = size >= 3 ? 2 : 1;
    for (int tries = 0; tries < 200 && placed < want; ++tries) {
        const bool big = size >= 2 && rng.permille(500);
        const int cell = rng.range(kColumns, kCells - 1);
        placed += putBlock(level, cell, big, louver);
    }
    return placed;
}

int placeColourObstacles(LevelDesign& level, Rng& rng, int size) {
    // A colour obstacle goes once it has been fed every colour of its slots (1..4 on a 2 by 2,
    // 1..6 on a 3 by 3): the board must have them all.
    std::vector<int> colours = boardColours(level);
    std::sort(colours.begin(), colours.end());
    const bool small = colours.size() >= 4 && colours[3] == 4;
    const bool big = colours.size() == 6;
    if (!small) return 0;
    return placeBlocks(level, rng, big ? size : 1, 0);
}
// 3 by 3 colour obstacles only: their six slots need all six colours on the board.
int placeBigColourObstacles(LevelDesign& level, Rng& rng, int size) {
    if (boardColours(level).size() < 6) return 0;
    int placed = 0;
    for (int tries = 0; tries < 200 && placed < (size >= 3 ? 2 : 1); ++tries)
        placed += putBlock(level, rng.range(kColumns, kCells - 1), true, 0);
    return placed;
}
int placeBears(LevelDesign& level, Rng& rng, int size) {
    return placeBlocks(level, rng, size, 1);
}

int placeColourMachines(LevelDesign& level, Rng& rng, int size) {
    // At the foot of a column, facing up: its walk runs up the column. The board keeps one
    // machine per colour (the fruits of a colour fly to one of them), so each has its own.
    std::vector<int> used;
    const int n = scatter(level, rng, 1 + size / 2, kFixed, kRows - 1, [&](int c) {
        int colour = anyColour(level, rng);
        for (int tries = 0; tries < 20 && std::find(used.begin(), used.end(), colour) != used.end(); ++tries)
            colour = anyColour(level, rng);
        used.push_back(colour);
        level.cells[c] = -30 - colour;
    });
    level.colorMachine = 20 - 3 * size;
    return n > 0 ? kUncapped : 0;
}

int placeKeys(LevelDesign& level, Rng& rng, int size) {
    // A carrier falls straight down: each starts at the top of a column whose foot is a gate.
    std::vector<int> gates = freeCells(level, rng, kFixed, kRows - 1);
    int placed = 0;
    for (int g : gates) {
        if (placed == 1 + size / 2) break;
        int top = g % kColumns;
        while (top < g && level.cells[top] == kNoCell) top += kColumns;
        bool through = top < g;
        for (int c = top; c < g; c += kColumns) through = through && level.cells[c] != kNoCell;
        if (!through || !isPlainFruit(level.cells[top]) || level.ground[top] || level.cover[top] || level.param[top])
            continue;
        level.ground[g] = 2;
        level.cells[top] = 15;
        ++placed;
    }
    return placed;
}

// Counted by the blasts they make: a fruit with both marks makes two.
int placeLineMarks(LevelDesign& level, Rng& rng, int size) {
    int blasts = 0;
    scatter(level, rng, 1 + size, 0, kRows - 1, [&](int c) {
        level.param[c] = rng.range(5, 7);
        blasts += level.param[c] == 7 ? 2 : 1;
    });
    return blasts;
}

// The turn-end dig-out looks for sticks off the board's outer ring only.
bool stickComesOut(int c) {
    const int row = c / kColumns, col = c % kColumns;
    return row >= 1 && row <= kRows - 2 && col >= 1 && col <= kColumns - 2;
}

int placeSticks(LevelDesign& level, Rng& rng, int size) {
    int n = scatter(level, rng, 2 + 2 * size, 0, kRows - 1,
                    [&](int c) { level.ground[c] = size >= 2 && rng.permille(400) ? 6 : 5; });
    // A stick on the outer ring would never come out: it moves to a free cell inside. Its
    // draws come only then, so boards without such a stick stay as they were.
    for (int c = 0; c < kCells; ++c) {
        const int stick = level.ground[c];
        if ((stick != 5 && stick != 6) || stickComesOut(c)) continue;
        level.ground[c] = 0;
        std::vector<int> inside;
        for (int d : freeCells(level, rng, 1, kRows - 2))
            if (stickComesOut(d)) inside.push_back(d);
        if (inside.empty()) {
            --n;
            continue;
        }
        level.ground[inside.front()] = stick;
    }
    return n;
}

// Balls in pairs, one above the other (they fall together and stay side by side): a chain that
// takes both sets off the pair, and the colour-ball target counts the balls of a pair.
int placeColourBalls(LevelDesign& level, Rng& rng, int size) {
    int balls = 0;
    for (int c : freeCells(level, rng, 0, kRows - 2)) {
        if (balls >= 2 * size) break;
        const int below = c + kColumns;
        if (level.cells[c] == 13 || !isPlainFruit(level.cells[below]) || level.ground[below] || level.cover[below] ||
            level.param[below])
            continue;
        level.cells[c] = level.cells[below] = 13;
        balls += 2;
    }
    return balls;
}

int placeBrambles(LevelDesign& level, Rng& rng, int size) {
    return scatter(level, rng, 3 + 2 * size, 0, kRows - 1, [&](int c) { level.ground[c] = 10; });
}

int placeHoney(LevelDesign& level, Rng& rng, int size) {
    scatter(level, rng, 1, kFixed, kRows - 1, [&](int c) { level.cells[c] = -9; });
    const int n = scatter(level, rng, 2 + 2 * size, kFixed, kRows - 1, [&](int c) { level.cells[c] = -10; });
    return n > 0 ? kUncapped : 0;
}

int placeSnails(LevelDesign& level, Rng& rng, int size) {
    return scatter(level, rng, 1 + size, 0, kRows - 1, [&](int c) { level.cells[c] = -46; });
}

int placeChameleons(LevelDesign& level, Rng& rng, int size) {
    const int n = scatter(level, rng, 2 + size, 0, kRows - 1, [&](int c) { level.cells[c] += 40; });
    level.chameleon = 40 - 8 * size;
    return n > 0 ? kUncapped : 0;
}

int placeButterflies(LevelDesign& level, Rng& rng, int size) {
    return scatter(level, rng, 2 + size, 2, kRows - 1, [&](int c) { level.cells[c] += 50; });
}

int placeEggs(LevelDesign& level, Rng& rng, int size) {
    const int n = scatter(level, rng, 2 + size, 0, kRows - 1, [&](int c) { level.cells[c] += 60; });
    level.eggGenerate = 30 - 5 * size;
    // Hatches, by weight: a line-marked fruit (1), a bee piece (3), a wrapped fruit (4) or a
    // colour ball (17).
    level.generate = {1, 4, 3, 3, 4, 2, 17, 1};
    return n > 0 ? kUncapped : 0;
}

int placeOre(LevelDesign& level, Rng& rng, int size) {
    return scatter(level, rng, 2 + size, kFixed, kRows - 1, [&](int c) { level.cells[c] = -18; });
}

int placePlantStatues(LevelDesign& level, Rng& rng, int size) {
    return scatter(level, rng, 1 + size, kFixed, kRows - 1, [&](int c) { level.cells[c] = -38; });
}

// A closed conveyor loop round a band of two rows: right along the top, down at the right end,
// left along the bottom, up at the left end, so that every piece comes round again.
int placeRoads(LevelDesign& level, Rng& rng, int size) {
    for (int tries = 0; tries < 100; ++tries) {
        const int width = rng.range(3, std::min(kColumns, 3 + size * 2));
        const int left = rng.range(0, kColumns - width);
        const int top = rng.range(1, kRows - 2);
        std::vector<int> cells;
        for (int r = top; r <= top + 1; ++r)
            for (int col = left; col < left + width; ++col) cells.push_back(r * kColumns + col);
        if (!blockFree(level, cells)) continue;
        const int right = left + width - 1;
        for (int col = left; col < right; ++col) level.ground[top * kColumns + col] = 12;
        level.ground[top * kColumns + right] = 14;
        for (int col = right; col > left; --col) level.ground[(top + 1) * kColumns + col] = 11;
        level.ground[(top + 1) * kColumns + left] = 13;
        return kUncapped;
    }
    return 0;
}

// The same loop with ice on some of its cells: the ice rides round with the road.
int placeIcedRoads(LevelDesign& level, Rng& rng, int size) {
    if (placeRoads(level, rng, size) == 0) return 0;
    int layers = 0;
    for (int c = 0; c < kCells; ++c) {
        const int road = level.ground[c];
        if (road < 11 || road > 14 || !rng.permille(300 + 150 * size)) continue;
        level.ground[c] = 100 + (road - 11) * 10 + 1;
        ++layers;
    }
    return layers;
}

// A cell with no board cell above it: where a column takes its new pieces.
bool columnTop(const LevelDesign& level, int c) {
    return level.cells[c] != kNoCell && (c < kColumns || level.cells[c - kColumns] == kNoCell);
}

// The highest portal number on the board (0: none).
int portalPairsOn(const LevelDesign& level) {
    int most = 0;
    for (int g : level.ground)
        if (g >= 21 && g <= 39) most = std::max(most, g - 20);
    return most;
}

// Space portals: the foot of one column feeds the top of another, so that the pieces of the
// entrance's column come out at the exit in place of new ones. A column takes an entrance or an
// exit, never both: portals that fed each other round in a ring would let no new piece in.
int placePortals(LevelDesign& level, Rng& rng, int size) {
    std::vector<int> entrances, exits;
    for (int c = 0; c < kCells; ++c) {
        if (!isPlainFruit(level.cells[c]) || level.ground[c] || level.cover[c] || level.param[c]) continue;
        if (columnBottom(level, c)) entrances.push_back(c);
        if (columnTop(level, c)) exits.push_back(c);
    }
    // Pairs already on the board keep their numbers.
    const int before = portalPairsOn(level);
    int pairs = 0;
    for (int tries = 0; tries < 50 && pairs < 1 + size / 2 && !entrances.empty() && !exits.empty(); ++tries) {
        const int in = entrances[static_cast<std::size_t>(rng.below(static_cast<int>(entrances.size())))];
        const int out = exits[static_cast<std::size_t>(rng.below(static_cast<int>(exits.size())))];
        bool apart = in % kColumns != out % kColumns && !level.ground[in] && !level.ground[out];
        for (int c = in % kColumns; c < kCells && apart; c += kColumns)
            apart = !(level.ground[c] >= 41 && level.ground[c] <= 59);
        for (int c = out % kColumns; c < kCells && apart; c += kColumns)
            apart = !(level.ground[c] >= 21 && level.ground[c] <= 39);
        if (!apart) continue;
        ++pairs;
        level.ground[in] = 20 + before + pairs;
        level.ground[out] = 40 + before + pairs;
    }
    return pairs > 0 ? kUncapped : 0;
}

// Spawners on the top cell of every column: with any spawner on the board only those cells
// make new pieces, so each column needs one.
int placeSpawners(LevelDesign& level, Rng&, int) {
    int n = 0;
    for (int c = 0; c < kCells; ++c)
        if (columnTop(level, c) && level.cover[c] == 0) {
            level.cover[c] = 4;
            ++n;
        }
    return n > 0 ? kUncapped : 0;
}

int placeCoconuts(LevelDesign& level, Rng& rng, int size) {
    const int n = scatter(level, rng, 2 + size, 0, 2, [&](int c) { level.cells[c] = 14; });
    level.coconut = 20;
    return n > 0 ? kUncapped : 0;
}

// ---- showcases: codes, facings and parameter values that no taught kind makes ---------------

// No board cell above c in its column: the refill reaches c first.
bool highestInColumn(const LevelDesign& level, int c) {
    for (int a = c - kColumns; a >= 0; a -= kColumns)
        if (level.cells[a] != kNoCell) return false;
    return true;
}

bool freePlain(const LevelDesign& level, int c) {
    return c >= 0 && c < kCells && isPlainFruit(level.cells[c]) && !level.ground[c] && !level.cover[c] &&
           !level.param[c];
}

bool columnHasPortal(const LevelDesign& level, int column) {
    for (int c = column; c < kCells; c += kColumns)
        if ((level.ground[c] >= 21 && level.ground[c] <= 39) || (level.ground[c] >= 41 && level.ground[c] <= 59))
            return true;
    return false;
}

// The top and the foot cell of a column (-1 when it has no cell).
std::pair<int, int> columnEnds(const LevelDesign& level, int column) {
    int top = -1, foot = -1;
    for (int c = column; c < kCells; c += kColumns)
        if (level.cells[c] != kNoCell) {
            if (top < 0) top = c;
            foot = c;
        }
    return {top, foot};
}

template <class T>
void shuffle(std::vector<T>& v, Rng& rng) {
    for (int i = static_cast<int>(v.size()) - 1; i > 0; --i)
        std::swap(v[static_cast<std::size_t>(i)], v[static_cast<std::size_t>(rng.below(i + 1))]);
}

// Up to `pairs` portal pairs over whole columns: each entrance at the foot of a column, its exit
// at the top of another, no column with two ends. Returns the pairs made.
int addPortalPairs(LevelDesign& level, Rng& rng, int pairs) {
    std::vector<int> columns;
    for (int col = 0; col < kColumns; ++col) {
        const auto [top, foot] = columnEnds(level, col);
        if (top >= 0 && top != foot && freePlain(level, top) && freePlain(level, foot) && !columnHasPortal(level, col))
            columns.push_back(col);
    }
    shuffle(columns, rng);
    const int n = std::min(pairs, static_cast<int>(columns.size()) / 2);
    const int first = portalPairsOn(level) + 1;
    for (int i = 0; i < n; ++i) {
        level.ground[columnEnds(level, columns[static_cast<std::size_t>(i)]).second] = 20 + first + i;
        level.ground[columnEnds(level, columns[static_cast<std::size_t>(n + i)]).first] = 40 + first + i;
    }
    return n;
}

// Board colours in a random order.
std::vector<int> shuffledColours(const LevelDesign& level, Rng& rng) {
    std::vector<int> colours = boardColours(level);
    shuffle(colours, rng);
    return colours;
}

// Two colour machines on the lowest row, where nothing lies below them: one near the left end
// facing right and one near the right end facing left, each sweeping the row when it fires.
bool showSideMachines(LevelDesign& level, Rng& rng, ShowTargets&) {
    std::vector<int> feet;
    for (int c = 0; c < kCells; ++c)
        if (freePlain(level, c) && lowestInColumn(level, c)) feet.push_back(c);
    if (feet.empty()) return false;
    const int row = feet.back() / kColumns;
    std::vector<int> inRow;
    for (int c : feet)
        if (c / kColumns == row) inRow.push_back(c);
    const std::vector<int> colours = shuffledColours(level, rng);
    if (inRow.size() < 4 || colours.size() < 2 || inRow.back() - inRow.front() < 3) return false;
    level.cells[inRow.front()] = -30 - colours[0];
    level.param[inRow.front()] = 4;
    level.cells[inRow.back()] = -30 - colours[1];
    level.param[inRow.back()] = 3;
    level.colorMachine = 16;
    return true;
}

// A colour machine at the top of a column facing down, sweeping the whole column when it fires.
// The column under it is fed through a portal whose exit lies right below the machine, from the
// foot of another column; two more portal pairs join it.
bool showDownMachineAndPortals(LevelDesign& level, Rng& rng, ShowTargets&) {
    std::vector<int> tops;
    for (int c = 0; c + kColumns < kCells; ++c)
        if (freePlain(level, c) && highestInColumn(level, c) && freePlain(level, c + kColumns) &&
            !lowestInColumn(level, c + kColumns))
            tops.push_back(c);
    shuffle(tops, rng);
    const std::vector<int> colours = shuffledColours(level, rng);
    for (int top : tops) {
        std::vector<int> feet;
        for (int col = 0; col < kColumns; ++col) {
            const int foot = columnEnds(level, col).second;
            if (col != top % kColumns && foot >= 0 && freePlain(level, foot) && !columnHasPortal(level, col))
                feet.push_back(foot);
        }
        if (feet.empty() || colours.empty()) continue;
        const int number = portalPairsOn(level) + 1;
        level.cells[top] = -30 - colours[0];
        level.param[top] = 2;
        level.ground[top + kColumns] = 40 + number;
        level.ground[feet[static_cast<std::size_t>(rng.below(static_cast<int>(feet.size())))]] = 20 + number;
        level.colorMachine = 16;
        return addPortalPairs(level, rng, 2) == 2;
    }
    return false;
}

// Locks given by the piece's parameter: a plain lock (1) and locks over line marks (8 a row mark,
// 9 a column mark, 10 both). A locked piece stays where it is, so they go where nothing lies
// below. Energy drinks worth 4 and 5 moves, and one whose worth above 5 the board takes as 3.
bool showLocksAndDrinks(LevelDesign& level, Rng& rng, ShowTargets&) {
    std::vector<int> feet, cells;
    for (int c = 0; c < kCells; ++c)
        if (freePlain(level, c)) (lowestInColumn(level, c) ? feet : cells).push_back(c);
    shuffle(feet, rng);
    shuffle(cells, rng);
    const int locks[] = {1, 8, 9, 10};
    const int drinks[] = {4, 5, 7};
    if (feet.size() < std::size(locks) || cells.size() < std::size(drinks)) return false;
    for (std::size_t i = 0; i < std::size(locks); ++i) level.param[feet[i]] = locks[i];
    for (std::size_t i = 0; i < std::size(drinks); ++i) {
        level.cells[cells[i]] = -48;
        level.param[cells[i]] = drinks[i];
    }
    return true;
}

// A conveyor loop carrying every ground a road takes but ice alone: double ice, and buried
// sticks under ice and under double ice. The sticks lie off the board's outer ring, where the
// dig-out looks for them. (A key gate on a road is drawn but never takes a key: not shown.)
bool showLoadedRoad(LevelDesign& level, Rng& rng, ShowTargets& targets) {
    if (placeRoads(level, rng, 3) == 0) return false;
    std::vector<int> inner, outer;
    for (int c = 0; c < kCells; ++c) {
        if (level.ground[c] < 11 || level.ground[c] > 14) continue;
        (stickComesOut(c) ? inner : outer).push_back(c);
    }
    if (inner.size() < 3) return false;
    shuffle(inner, rng);
    // Sticks first, then double ice on at least one cell, and ice or nothing on the rest.
    std::vector<int> order = inner;
    order.insert(order.end(), outer.begin(), outer.end());
    int layers = 0, sticks = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int k = i == 0 ? 5 : i == 1 ? 6 : i == 2 ? 3 : rng.permille(500) ? (rng.permille(500) ? 3 : 1) : 0;
        if (k == 0) continue;
        const int c = order[i];
        level.ground[c] = 100 + (level.ground[c] - 11) * 10 + k;
        layers += k == 3 || k == 6 ? 2 : 1;
        sticks += k == 5 || k == 6;
    }
    targets.push_back({20, layers});
    targets.push_back({16, sticks});
    return true;
}

// Drop obstacles and stones of three layers, with the targets that count a hit on exactly three
// layers: each of them takes one such hit. Stones stay where they are, so they go where nothing
// lies below.
bool showThreeLayerTargets(LevelDesign& level, Rng& rng, ShowTargets& targets) {
    std::vector<int> feet, cells;
    for (int c = 0; c < kCells; ++c)
        if (freePlain(level, c)) (lowestInColumn(level, c) ? feet : cells).push_back(c);
    shuffle(feet, rng);
    shuffle(cells, rng);
    const std::size_t n = 3;
    if (feet.size() < n || cells.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        level.cells[feet[i]] = -7;
        level.cells[cells[i]] = -3;
    }
    targets.push_back({-3, static_cast<int>(n)});
    targets.push_back({-7, static_cast<int>(n)});
    return true;
}

// Colour balls in pairs (as the colour-ball kind places them), counted by the target of pairs
// set off together.
bool showDoubleRainbows(LevelDesign& level, Rng& rng, ShowTargets& targets) {
    const int balls = placeColourBalls(level, rng, 3);
    if (balls < 6) return false;
    targets.push_back({14, balls / 2});
    return true;
}

bool showFourPortalPairs(LevelDesign& level, Rng& rng, ShowTargets&) {
    return addPortalPairs(level, rng, 4) == 4;
}

}  // namespace

const std::vector<Kind>& allKinds() {
    // Teaching order: the simple kinds first, those that move or spread later. Turn a kind on
    // (playable = true) once the board plays it, then remake the lists.
    static const std::vector<Kind> kinds = {
        {"ice", true, 20, placeIce},
        {"locked fruits", true, 0, placeLockedFruit},
        {"drop obstacles", true, -1, placeDrops},
        {"line marks", true, 21, placeLineMarks},
        {"stones", true, -5, placeStones},
        {"juice cups", true, -50, placeJuiceCups},
        {"countdown bombs", true, 200, placeBombs},
        {"colour obstacles", true, 17, placeColourObstacles, 4},
        {"crossbars", true, 0, placeCrossbars},
        {"gem boxes", true, -11, placeGemBoxes},
        {"colour balls", true, 13, placeColourBalls},
        {"mushrooms", true, -21, placeMushrooms},
        {"wrapped fruits", true, 0, placeWrappedFruit},
        {"buried sticks", true, 16, placeSticks},
        {"bows", true, 0, placeBows},
        {"energy drinks", true, 0, placeEnergyDrinks},
        {"honey", true, -10, placeHoney},
        {"radish boxes", true, -14, placeRadishBoxes},
        {"street lights", true, -44, placeStreetLights},
        {"painted eggs", true, 0, placeEggs},
        {"fishbowls", true, -45, placeFishbowls},
        {"thick drop obstacles", true, -2, placeThickDrops},
        {"brambles", true, 10, placeBrambles},
        {"colour machines", true, 0, placeColourMachines},
        {"thick stones", true, -6, placeThickStones},
        {"snails", true, -46, placeSnails},
        {"fruit trees", true, 0, placeFruitTrees},
        {"conveyor roads", true, 0, placeRoads},
        {"chameleons", true, 0, placeChameleons},
        {"ore", true, -18, placeOre},
        {"key carriers", true, 15, placeKeys},
        {"butterflies", true, 51, placeButterflies},
        {"plant statues", true, -38, placePlantStatues},
        {"bears", true, 19, placeBears},
        {"coconuts", true, 11, placeCoconuts},
        {"big colour obstacles", true, 17, placeBigColourObstacles, 6},
        {"space portals", true, 0, placePortals},
        {"spawners", true, 0, placeSpawners},
        {"iced roads", true, 20, placeIcedRoads},
    };
    return kinds;
}

const std::vector<Showcase>& showcases() {
    // Levels past the first 200, plain or nearly so before, so that the levels a new player
    // meets first stay as they are.
    static const std::vector<Showcase> list = {
        {227, "colour machines facing left and right", showSideMachines},
        {260, "a colour machine facing down over a portal, three portal pairs", showDownMachineAndPortals},
        {270, "locks by parameter, energy drinks worth 4, 5 and over 5", showLocksAndDrinks},
        {287, "four portal pairs", showFourPortalPairs},
        {302, "targets of three-layer drop obstacles and stones", showThreeLayerTargets},
        {341, "colour-ball pairs counted as double rainbows", showDoubleRainbows},
        {357, "a road carrying double ice and buried sticks", showLoadedRoad},
    };
    return list;
}

const Showcase* showcaseFor(int index) {
    for (const Showcase& s : showcases())
        if (s.index == index) return &s;
    return nullptr;
}

std::vector<const Kind*> playableKinds() {
    std::vector<const Kind*> out;
    for (const Kind& k : allKinds())
        if (k.playable) out.push_back(&k);
    return out;
}

void keepColours(LevelDesign& level, const std::vector<int>& colors, Rng& rng) {
    for (int col : colors) {
        bool present = false;
        for (int c = 0; c < kCells; ++c) present = present || cellColor(level.cells[c]) == col;
        if (present) continue;
        std::vector<int> cells = freeCells(level, rng);
        if (!cells.empty()) level.cells[cells.front()] = col;
    }
}

}  // namespace level_gen
