#pragma once
// One level as the generator builds it, before it becomes a dictionary of strings.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace level_gen {

constexpr int kColumns = 8;
constexpr int kRows = 9;
constexpr int kCells = kColumns * kRows;

// Cell contents the generator writes itself; every other code comes from the kinds table
// (kinds.cpp).
// Not an element code: -1 is a drop obstacle.
constexpr int kNoCell = -1000;
constexpr int kEmptyCell = 0;
constexpr int kBombBase = 90;

struct LevelDesign {
    // Per cell: kNoCell (not on the board), kEmptyCell (refilled at the start), or an element
    // code (a fruit colour 1..6, a countdown bomb 91..96, an obstacle ...).
    std::array<int, kCells> cells{};
    std::array<int, kCells> ground{};  // ground code under the cell's piece
    std::array<int, kCells> cover{};   // cover code over it
    std::array<int, kCells> param{};   // the element parameter
    int moves = 20;
    std::vector<std::pair<int, int>> targets;  // (target kind, count)
    std::array<int, 3> scores{100, 200, 300};
    int bombChance = -1;  // "Bomb": 1 in N, below 1 never
    int difficult = 3;
    int hardLevel = 0;
    std::array<int, 6> reward{};  // three (material id, amount) pairs
    std::vector<int> tips[3];     // "Tips", "Tips2", "Tips3"; empty: key absent
    std::vector<int> energy;      // "NumOfEnergy"; empty: key absent
    // Chances (1 in N) of what the refill makes; "never" unless a kind of the level asks.
    int fruitLock = 0;
    int coconut = -1;
    int chameleon = 0;
    int eggGenerate = -1;
    std::vector<int> generate;  // "Generate": (kind, weight) pairs; empty: key absent
    int colorMachine = 0;

    LevelDesign() { cells.fill(kNoCell); }
};

// The design as a flat list of ints and back, to hand a level from one process to another.
std::vector<int> flatten(const LevelDesign& level);
LevelDesign unflatten(const std::vector<int>& flat);

// The level's record as the game reads it: every value a string, lists comma-separated.
std::map<std::string, std::string> toRecord(const LevelDesign& level);
// The list file: root dictionary, "LevelDataList", entry i = array holding level i's dictionary.
std::string toPlist(const std::vector<LevelDesign>& levels);
// One entry of the list file as toPlist writes it, and the file from such entries.
std::string toPlistEntry(const LevelDesign& level);
std::string plistFromEntries(const std::vector<std::string>& entries);
// The entries of a list file that toPlist wrote, each as toPlistEntry writes it; nothing for a
// file in another form.
std::optional<std::vector<std::string>> plistEntries(const std::string& text);

// Colour of a cell's piece as the board links it (fruits, bombs, locked and wrapped fruits,
// chameleons, butterflies, eggs), 0 for none.
inline int cellColor(int code) {
    if (code >= 1 && code <= 6) return code;
    if (code >= 7 && code <= 12) return code - 6;
    if ((code > 40 && code < 70) || (code > kBombBase && code <= kBombBase + 6) || (code > 100 && code <= 106))
        return code % 10 >= 1 && code % 10 <= 6 ? code % 10 : 0;
    return 0;
}
// A plain fruit, which the kinds may turn into something else.
inline bool isPlainFruit(int code) {
    return code >= 1 && code <= 6;
}

// Moves the board gives a level in the normal list for a player without a win streak; `coins`
// is the coin total at loading (the rule takes more moves from rich players on some levels).
int normalModeMoves(int moves, int index, int coins);

}  // namespace level_gen
