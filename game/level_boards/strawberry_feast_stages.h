#pragma once
// The strawberry feast's stages: the points at which each of its twenty stages begins, and the
// rule that turns a points value into its stage. The table is never read past its end: from
// the last threshold on the feast is over and a stage has no progress or goal.
#include <array>

inline constexpr int kStrawberryLastStage = 20;

inline constexpr std::array<int, kStrawberryLastStage + 1> StrawberryFeastThresholds = {
    0,    20,   55,   125,  405,  475,  675,  1095, 1235, 1585, 2155,
    2435, 3135, 3415, 4195, 4615, 6315, 6885, 8285, 9285, 11285};

struct StrawberryStage {
    int stage = 0;     // 0..20: the thresholds T1..T20 that the points reach
    int progress = 0;  // points past the stage's start; 0 at the last stage
    int goal = 0;      // the stage's size; 0 at the last stage, which has no next threshold
};

// The stage of `points`. A value below 0 (no level event runs) is in stage 0, with its progress
// below 0 as well.
StrawberryStage StrawberryStageOf(int points);
