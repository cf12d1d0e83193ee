#pragma once
// The two shipped lists.
#include <string>
#include <vector>

#include "tools/level_gen/level_design.h"

namespace level_gen {

constexpr int kNormalLevels = 660;
constexpr int kChallengeLevels = 72;

// One line per level of what was made and how often the bot won it on the real board.
struct LevelNote {
    int index = 0;
    int winPermille = 0;  // -1: not played
    std::string what;
};

// How the levels are made: the shipped assets the board plays them with, and how many levels
// are made at once (each in a process of its own).
struct BuildOptions {
    std::string assetDir = "assets";
    int jobs = 1;
};

std::vector<LevelDesign> makeNormalList(std::vector<LevelNote>* notes, const BuildOptions& options);
std::vector<LevelDesign> makeChallengeList(std::vector<LevelNote>* notes, const BuildOptions& options);
// The levels `indices` (0-based) of the normal list, made as makeNormalList makes them.
std::vector<LevelDesign> remakeNormalLevels(const std::vector<int>& indices, std::vector<LevelNote>* notes,
                                            const BuildOptions& options);
// The levels `indices` (0-based) of the challenge list, made as makeChallengeList makes them.
std::vector<LevelDesign> remakeChallengeLevels(const std::vector<int>& indices, std::vector<LevelNote>* notes,
                                               const BuildOptions& options);

// ---- shared by the hand-made and the generated levels

// A board drawn as 9 rows of 8 characters: '.' no cell, '#' a cell to fill at random, '0' an
// empty cell, '1'..'6' a fruit, 'a'..'f' a countdown bomb of colour 1..6.
// '#' cells are filled with the colours at random (each colour at least once, cells in `keep`
// left as drawn).
LevelDesign fromRows(const char* const rows[kRows], const std::vector<int>& colors, std::uint64_t seed);
// Moves the board gives the level (the normal list takes some from rich players).
int playedMoves(const LevelDesign& level, int index, bool challenge);

// The hand-made opening levels (index 0 .. count-1).
std::vector<LevelDesign> handMadeLevels();

}  // namespace level_gen
