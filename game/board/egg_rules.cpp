/*
 * Answers what a hatching egg produces, using a fixed table of looks and small calculations on
 * numbers the caller has drawn. DrawGenerateKind gives the kind, which then selects among the
 * other functions: a colour, a bomb countdown, a bear's block or a table entry. Nothing is stored
 * between calls. BearBody relies on an anchor that BearAnchor has already moved inward.
 */
#include "game/board/egg_rules.h"

#include <algorithm>
#include <cstddef>

#include "game/board/board_codes.h"

namespace {

// Several kinds may share a code and differ only in their layers, as 39, 40 and 41 do, so a code
// does not lead back to one kind. An inner layer is given only where there is a layer to hold it.
constexpr HatchLook kLooks[] = {
    {8, -1, "obstacleDrop1.png", nullptr, nullptr},
    {9, -5, "obstale1.png", nullptr, nullptr},
    {10, -18, "Ore_2.png", "Ore_1.png", nullptr},
    {11, -10, "Diffuse.png", nullptr, nullptr},
    {12, -2, "obstacleDrop1.png", "obstacleDrop2.png", nullptr},
    {13, -3, "obstacleDrop1.png", "obstacleDrop2.png", "obstacleDrop3.png"},
    {14, -6, "obstale1.png", "obstale2.png", nullptr},
    {15, -7, "obstale1.png", "obstale2.png", "obstale3.png"},
    {16, -19, "Ore_2.png", nullptr, nullptr},
    {24, 14, "Coconut_1.png", nullptr, nullptr},
    {25, 15, "special15.png", nullptr, nullptr},
    {28, -11, "DropGem_1.png", nullptr, nullptr},
    {29, -12, "DropGem_1.png", "DropGem_2.png", nullptr},
    {30, -13, "DropGem_1.png", "DropGem_2.png", "DropGem_3.png"},
    {31, -15, "DropGem_4.png", nullptr, nullptr},
    {32, -16, "DropGem_4.png", "DropGem_2.png", nullptr},
    {33, -17, "DropGem_4.png", "DropGem_2.png", "DropGem_3.png"},
    {38, -50, "JuiceCup_0.png", nullptr, nullptr},
    {39, -38, "PlantStatue_3.png", "PlantStatue_2.png", "PlantStatue_1.png"},
    {40, -38, "PlantStatue_3.png", "PlantStatue_2.png", nullptr},
    {41, -38, "PlantStatue_3.png", nullptr, nullptr},
    {42, -44, "StreetLight_0.png", "StreetLight_1.png", nullptr},
};

}  // namespace

int DrawGenerateKind(const std::vector<int>& generate, const int (&weights)[10], int random) {
    // Halving drops an unpaired last number, and the cap keeps weights[n] within its ten entries.
    const int n = std::min(static_cast<int>(generate.size() / 2), kMaxGeneratePairs);
    if (n <= 0) return 0;
    const int total = weights[n];
    const int r = total != 0 ? random % total : random;
    // Going down from the last pair finds the highest one reached. Weights 3, 0, 2 give sums 0, 3,
    // 3, 5: r = 2 picks the first pair and r = 3 the third, passing over the one of weight 0.
    for (int j = n - 1; j >= 0; --j)
        if (weights[j] <= r) return generate[static_cast<std::size_t>(2 * j)];
    return 0;
}

bool HatchNeedsColour(int kind) {
    return (kind >= 1 && kind <= 6) || kind == 34 || kind == 43 || kind == 44;
}

int HatchColour(int kind, const int (&levelColors)[6], int levelColorNum, int random) {
    const int count = std::clamp(levelColorNum, 0, 6);
    // `random` must not be negative, or the remainder could index before the array. With no level
    // colours, 0 leads into the fallback below.
    int colour = count > 0 ? levelColors[random % count] : 0;
    if (colour < 1) colour = (kind == 34 || kind == 43) ? levelColors[0] : levelColors[1];
    return colour >= 1 && colour <= 6 ? colour : 1;
}

int HatchBombCountdown(int movesLeft, int k) {
    // For k = 2 the countdown is 7; with 5 moves left it becomes 4, but with 3 left it stays 7.
    int m = k + 5;
    if (movesLeft < m && movesLeft > 3) m = movesLeft - 1;
    return m;
}

int BearAnchor(int cell, bool big) {
    if (!IsBoardCell(cell)) return -1;
    int row = CellRow(cell);
    int col = CellColumn(cell);
    // In the corner cell 7, a big bear moves to row 1, column 6, which is cell 14, and a small one
    // to cell 5.
    if (big) {
        col = std::clamp(col, 1, kBoardColumns - 2);
        row = std::clamp(row, 1, kBoardRows - 2);
    } else {
        col = std::min(col, kBoardColumns - 3);
        row = std::min(row, kBoardRows - 2);
    }
    return row * kBoardColumns + col;
}

std::vector<std::pair<int, int>> BearBody(int anchor, bool big) {
    // Checks only the anchor itself. The offsets go by index, so an anchor too near an edge would
    // put parts of the body in another row or off the board.
    if (!IsBoardCell(anchor)) return {};
    if (!big) return {{anchor + 1, 17}, {anchor + 8, 18}, {anchor + 9, 19}};
    return {{anchor + 1, 21}, {anchor + 8, 22}, {anchor + 9, 23}, {anchor - 9, 24},
            {anchor - 8, 25}, {anchor - 7, 26}, {anchor - 1, 23}, {anchor + 7, 27}};
}

// The pointer refers to the constant table, so it stays valid and the caller must not free it.
const HatchLook* HatchLookOf(int kind) {
    for (const HatchLook& look : kLooks)
        if (look.kind == kind) return &look;
    return nullptr;
}

// Having a look does not imply the flag: kinds 10, 24 and 25 are in the table but answer false
// here.
bool HatchSetsObstacleFlag(int kind) {
    return kind == 8 || kind == 9 || (kind >= 11 && kind <= 16) || (kind >= 28 && kind <= 33) ||
           (kind >= 35 && kind <= 43);
}
