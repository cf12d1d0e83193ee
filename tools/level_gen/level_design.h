#pragma once
// One level as the generator builds it, before it becomes a dictionary of strings.
#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace level_gen {

constexpr int kColumns = 8;
constexpr int kRows = 9;
constexpr int kCells = kColumns * kRows;

// Element codes the main-road board plays: plain fruits 1..6 and countdown bombs 91..96.
constexpr int kNoCell = -1;
constexpr int kEmptyCell = 0;
constexpr int kBombBase = 90;

struct LevelDesign {
    // Per cell: kNoCell (not on the board), kEmptyCell (refilled at the start), a fruit colour
    // 1..6, or a countdown bomb 91..96.
    std::array<int, kCells> cells{};
    int moves = 20;
    std::vector<std::pair<int, int>> targets;  // (fruit colour, count)
    std::array<int, 3> scores{100, 200, 300};
    int bombChance = -1;  // "Bomb": 1 in N, below 1 never
    int difficult = 3;
    int hardLevel = 0;
    std::array<int, 6> reward{};  // three (material id, amount) pairs
    std::vector<int> tips[3];     // "Tips", "Tips2", "Tips3"; empty: key absent
    std::vector<int> energy;      // "NumOfEnergy"; empty: key absent
    // Chances of the playable new-piece kinds; kept at "never" until the board plays them.
    int fruitLock = 0;

    LevelDesign() { cells.fill(kNoCell); }
};

// The level's record as the game reads it: every value a string, lists comma-separated.
std::map<std::string, std::string> toRecord(const LevelDesign& level);
// The list file: root dictionary, "LevelDataList", entry i = array holding level i's dictionary.
std::string toPlist(const std::vector<LevelDesign>& levels);

// Colour of a cell's piece, 0 for none.
inline int cellColor(int code) {
    if (code >= 1 && code <= 6) return code;
    if (code > kBombBase && code <= kBombBase + 6) return code - kBombBase;
    return 0;
}

// Moves the board gives a level in the normal list for a player without a win streak; `coins`
// is the coin total at loading (the rule takes more moves from rich players on some levels).
int normalModeMoves(int moves, int index, int coins);

}  // namespace level_gen
