#pragma once
// The rules of the tutorial steps that need no scene: which cell list a step reads, whether it
// traces a chain with the finger, the cells the finger passes, the one cell that may start a
// chain while the finger shows, and the order of the steps.
#include <vector>

namespace tutorial_tips {

// The longest list that is still a text step; a longer one is a finger step.
inline constexpr int kTextStepMaxCells = 2;
// Seconds the finger takes per listed cell.
inline constexpr float kFingerSecondsPerCell = 0.4f;

// The cells of step type 1 ("Tips"), 2 ("Tips2") or 3 ("Tips3"); any other type has none.
const std::vector<int>& StepCells(int type, const std::vector<int>& tips, const std::vector<int>& tips2,
                                  const std::vector<int>& tips3);

// A list of three or more values traces a chain with the finger; a shorter one shows the text,
// and so does a list whose first value is off the board: no cell could start its chain.
bool IsFingerStep(const std::vector<int>& cells);

// The cells the finger passes: the listed ones up to the first value off the board.
std::vector<int> FingerPath(const std::vector<int>& cells);

// Seconds of one pass of the finger over the path: 0.4 s per listed value, on or off the board.
float FingerTraceSeconds(const std::vector<int>& cells);

// While a finger step waits for its chain, only the first listed cell may start one.
bool StartsTheAskedChain(const std::vector<int>& cells, int cell);

// The step type the next step shows: the last step left is the level's last type, any other the
// count left, so that the steps run 1, 2, 3 in order.
int NextStepType(int stepsLeft, int stepsTotal);

}  // namespace tutorial_tips
