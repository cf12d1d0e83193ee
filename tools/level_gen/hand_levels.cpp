// The opening levels, made by hand: the tutorial boards put the pieces of each lesson where the
// finger will trace them, and the next few levels bring in one new thing at a time.
#include <array>
#include <cstdio>
#include <iterator>
#include <cstdlib>

#include "tools/level_gen/levels.h"
#include "tools/level_gen/rng.h"

namespace level_gen {

namespace {

struct HandLevel {
    const char* rows[kRows];
    std::vector<int> colors;
    int moves;
    std::vector<std::pair<int, int>> targets;
    std::vector<int> tips[3];
    std::vector<int> energy;
};

// Index 0..11. Drawn cells: '#' a random fruit of the level's colours, digits fixed fruits.
// clang-format off
const HandLevel kHandLevels[] = {
    // 1: one chain traced by the finger, a second one low on the board, then the target.
    {{"........",
      ".123321.",
      ".231132.",
      ".312213.",
      ".211112.",
      ".332233.",
      ".323233.",
      ".132311.",
      "........"},
     {1, 2, 3},
     18,
     {{1, 15}},
     {{34, 35, 36, 37}, {50, 59, 52}, {0}},
     {}},
    // 2: a longer chain that turns a corner; two targets.
    {{".######.",
      "########",
      "########",
      "##333###",
      "####3###",
      "####3###",
      "########",
      "########",
      ".######."},
     {1, 2, 3},
     20,
     {{2, 15}, {3, 15}},
     {{26, 27, 28, 36, 44}, {0}, {}},
     {}},
    // 3: the energy circle; its ball lands on cell 51, inside the second traced chain.
    {{".######.",
      ".######.",
      ".1111##.",
      ".######.",
      ".######.",
      ".######.",
      ".#222##.",
      ".######.",
      ".######."},
     {1, 2, 3},
     20,
     {{1, 15}, {2, 15}},
     {{17, 18, 19, 20}, {50, 51, 52}, {}},
     {1, 15}},
    // 4: the moves counter.
    {{"........",
      "#######.",
      "#######.",
      "#######.",
      "#######.",
      "#4444##.",
      "#######.",
      "#######.",
      "........"},
     {2, 4, 5},
     20,
     {{4, 15}, {5, 15}},
     {{41, 42, 43, 44}, {0}, {}},
     {}},
    // 5: a long chain of the energy colour fills the circle; two notes follow.
    {{"########",
      "#333333#",
      "########",
      "########",
      "########",
      "########",
      "########",
      "########",
      "########"},
     {1, 3, 6},
     22,
     {{1, 20}, {6, 20}},
     {{9, 10, 11, 12, 13, 14}, {0}, {0}},
     {3, 15}},
    // 6: the first booster.
    {{"########",
      "########",
      "########",
      "########",
      "########",
      "########",
      "########",
      "########",
      "########"},
     {1, 2, 4, 5},
     22,
     {{2, 18}, {4, 18}},
     {{35}, {35}, {}},
     {}},
    // 7 to 12: four colours, narrower boards, three targets.
    {{".######.",
      "########",
      "########",
      "########",
      "########",
      "########",
      "########",
      "########",
      ".######."},
     {1, 2, 3, 4},
     22,
     {{1, 18}, {3, 18}},
     {},
     {}},
    {{".######.",
      ".######.",
      ".######.",
      ".######.",
      ".######.",
      ".######.",
      ".######.",
      ".######.",
      ".######."},
     {2, 3, 5},
     20,
     {{5, 25}},
     {},
     {}},
    {{"########",
      "########",
      "########",
      "########",
      "########",
      "########",
      "########",
      "########",
      "########"},
     {1, 3, 4, 6},
     24,
     {{3, 18}, {6, 18}},
     {},
     {}},
    {{"........",
      "#######.",
      "#######.",
      "#######.",
      "#######.",
      "#######.",
      "#######.",
      "#######.",
      "........"},
     {1, 2, 5, 6},
     22,
     {{2, 15}, {5, 15}},
     {},
     {}},
    {{"........",
      "########",
      "########",
      "########",
      "########",
      "########",
      "########",
      "########",
      "........"},
     {3, 4, 5},
     20,
     {{3, 25}, {4, 25}},
     {},
     {}},
    {{".######.",
      "########",
      "########",
      "########",
      "########",
      "########",
      "########",
      "########",
      ".######."},
     {1, 2, 4, 6},
     24,
     {{1, 15}, {2, 15}, {4, 12}},
     {},
     {}},
};

// clang-format on
bool adjacent(int a, int b) {
    return a != b && std::abs(a / kColumns - b / kColumns) <= 1 && std::abs(a % kColumns - b % kColumns) <= 1;
}

// A traced step must be a chain the player can draw on the board as built.
void checkTracedSteps(const LevelDesign& level, int index) {
    for (int t = 0; t < 3; ++t) {
        const std::vector<int>& cells = level.tips[t];
        if (cells.size() < 3) continue;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const int c = cells[i];
            const bool ok = c >= 0 && c < kCells && cellColor(level.cells[c]) > 0 &&
                            cellColor(level.cells[c]) == cellColor(level.cells[cells[0]]) &&
                            (i == 0 || adjacent(cells[i - 1], c));
            if (!ok) {
                std::fprintf(stderr,
                             "level_gen: level %d, tip step %d: cell %d does not continue the chain\n",
                             index + 1, t + 1, c);
                std::exit(1);
            }
        }
    }
}

// The star scores of the opening levels, set by hand from plays of them.
const std::array<int, 3> kHandScores[] = {
    {250, 450, 750},  {650, 1150, 1800}, {300, 550, 850},   {250, 450, 700},
    {850, 1500, 2350}, {550, 1000, 1550}, {450, 800, 1250},  {550, 950, 1550},
    {550, 1000, 1600}, {400, 700, 1150},  {600, 1050, 1700}, {550, 1000, 1600},
};
static_assert(std::size(kHandScores) == std::size(kHandLevels));

}  // namespace

std::vector<LevelDesign> handMadeLevels() {
    std::vector<LevelDesign> levels;
    int index = 0;
    for (const HandLevel& h : kHandLevels) {
        LevelDesign level = fromRows(h.rows, h.colors, levelSeed(3, index));
        level.moves = h.moves;
        level.scores = kHandScores[index];
        level.targets = h.targets;
        for (int t = 0; t < 3; ++t) level.tips[t] = h.tips[t];
        level.energy = h.energy;
        checkTracedSteps(level, index);
        levels.push_back(level);
        ++index;
    }
    return levels;
}

}  // namespace level_gen
