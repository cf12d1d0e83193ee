#include "tools/level_gen/kinds.h"

#include <algorithm>

namespace level_gen {

namespace {

// Rows lo..hi, or with kFixed the lowest cell of each column: a piece that stays where it is
// stops the pieces above it, and the refill does not reach past it, so it goes where nothing
// lies below it.
constexpr int kFixed = -1;

bool columnBottom(const LevelDesign& level, int c) {
    return c + kColumns >= kCells || level.cells[c + kColumns] == kNoCell;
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
    // At the foot of a column, facing up: its walk runs up the column.
    const int n = scatter(level, rng, 1 + size / 2, kFixed, kRows - 1,
                          [&](int c) { level.cells[c] = -30 - anyColour(level, rng); });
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

int placeSticks(LevelDesign& level, Rng& rng, int size) {
    return scatter(level, rng, 2 + 2 * size, 0, kRows - 1,
                   [&](int c) { level.ground[c] = size >= 2 && rng.permille(400) ? 6 : 5; });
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
        level.ground[in] = 20 + pairs;
        level.ground[out] = 40 + pairs;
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
