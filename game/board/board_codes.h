#pragma once
// Codes of what stands in a board cell (ElementType), what lies under it (GroundType), what lies
// over it (CoverType), and the kinds of level targets (TargetType). They are the integers of the
// level files and are compared as plain ints, so the enums are unscoped. A range of codes is
// named by its first code; the helpers below answer range questions.

#include <array>
#include <cstddef>

// Board geometry: 8 columns by 9 rows, cell index = row * 8 + column, row 0 at the top.
inline constexpr int kBoardColumns = 8;
inline constexpr int kBoardRows = 9;
inline constexpr int kBoardCells = kBoardColumns * kBoardRows;
inline constexpr int kCellSpan = 58;
// The level index of each in-play booster's tutorial (boosters 1..3), played as the newest level.
inline constexpr int kBoosterTutorialLevel[3] = {5, 18, 26};

enum ElementType {
    ElementEmpty = 0,
    ElementFruit = 1,        // 1..6, the colour
    ElementLockedFruit = 7,  // 7..12, colour code - 6
    ElementColorBall = 13,
    ElementCoconut = 14,
    ElementKeyCarrier = 15,
    ElementBearSmall = 16,           // on a louver
    ElementColorObstacleSmall = 16,  // without a louver
    ElementObstacleBody = 17,        // 17..19 and 21..27: the other cells of a block
    ElementBearBig = 20,             // on a louver
    ElementColorObstacleBig = 20,    // without a louver
    ElementChameleon = 41,           // 41..49
    ElementPest = 51,                // 51..59, butterflies
    ElementPaintedEgg = 61,          // 61..69
    ElementCountdownBomb = 91,       // 91..99, colour code - 90
    ElementWrappedFruit = 101,       // 101..106, colour code - 100
    ElementDropObstacle = -1,        // -1..-3, layers
    ElementStone = -5,               // -5..-8
    ElementHoneyMonster = -9,
    ElementHoney = -10,
    ElementGemBox = -11,  // -11..-13
    ElementGem = -14,
    ElementRadishBox = -15,  // -15..-17
    ElementOre = -18,
    ElementMushroom = -21,      // -21..-26
    ElementColorMachine = -31,  // -31..-36, colour -30 - code
    ElementPlantStatue = -38,
    ElementBow = -40,
    ElementFruitTree = -41,  // -41..-43
    ElementStreetLight = -44,
    ElementFishbowl = -45,
    ElementSnail = -46,
    ElementSnailOut = -47,
    ElementEnergyDrink = -48,
    ElementJuiceCup = -50,  // -50 empty, -51..-56 filled
};

enum GroundType {
    GroundPlain = 0,  // also 4, 7, 8, 9
    GroundIce = 1,
    GroundKeyGate = 2,
    GroundDoubleIce = 3,
    GroundStickIce = 5,
    GroundStickDoubleIce = 6,
    GroundBramble = 10,
    GroundRoad = 11,       // 11..14 moving roads, 15..20 and 100 still road pictures
    GroundPortalIn = 21,   // 21..39, portal code - 20
    GroundPortalOut = 41,  // 41..59, portal code - 40
    GroundRoadIce = 101,   // 101..199, a road carrying a ground
};

enum CoverType {
    CoverNone = 0,
    CoverLouver = 1,
    CoverCrossbar1 = 2,  // a bar on the cell's right edge
    CoverCrossbar2 = 3,  // a bar on the cell's bottom edge
    CoverSpawner = 4,
};

enum TargetType {
    TargetFruit = 1,  // 1..6, the colour
    TargetBramble = 10,
    TargetCoconut = 11,
    TargetColorBall = 13,
    TargetDoubleRainbow = 14,
    TargetKey = 15,
    TargetStick = 16,
    TargetColorObstacle = 17,  // 17 and 18
    TargetBear = 19,
    TargetIce = 20,
    TargetArrow = 21,
    TargetPest = 51,
    TargetBomb = 200,
    TargetDropObstacle = -1,  // -1..-3
    TargetStone = -5,         // -5..-7
    TargetHoney = -10,
    TargetGemBox = -11,
    TargetGem = -14,
    TargetOre = -18,
    TargetMushroom = -21,
    TargetPlantStatue = -38,
    TargetStreetLight = -44,
    TargetFishbowl = -45,
    TargetSnail = -46,
    TargetJuiceCup = -50,  // -56..-50
};

// The colour a piece links by: its own code up to 40, else the code mod 10 (chameleons,
// butterflies, eggs, countdown bombs and wrapped fruits link by their colour).
inline constexpr int FruitLinkColor(int code) {
    return code <= 40 ? code : code % 10;
}

inline constexpr bool IsBoardCell(int cell) {
    return cell >= 0 && cell < kBoardCells;
}
inline constexpr int CellRow(int cell) {
    return cell / kBoardColumns;
}
inline constexpr int CellColumn(int cell) {
    return cell % kBoardColumns;
}

// The ranges of the element table, by the name of their first code.
inline constexpr bool CodeIn(int code, int low, int high) {
    return code >= low && code <= high;
}
inline constexpr bool IsPlainFruit(int code) {
    return CodeIn(code, ElementFruit, ElementFruit + 5);
}
inline constexpr bool IsLockedFruit(int code) {
    return CodeIn(code, ElementLockedFruit, ElementLockedFruit + 5);
}
// The other cells of a colour obstacle's or a bear's block, the block's first cell included.
inline constexpr bool IsObstacleBlock(int code) {
    return CodeIn(code, ElementColorObstacleSmall, 27);
}
inline constexpr bool IsChameleon(int code) {
    return CodeIn(code, ElementChameleon, ElementChameleon + 8);
}
inline constexpr bool IsPest(int code) {
    return CodeIn(code, ElementPest, ElementPest + 8);
}
inline constexpr bool IsPaintedEgg(int code) {
    return CodeIn(code, ElementPaintedEgg, ElementPaintedEgg + 8);
}
inline constexpr bool IsCountdownBomb(int code) {
    return CodeIn(code, ElementCountdownBomb, ElementCountdownBomb + 8);
}
inline constexpr bool IsWrappedFruit(int code) {
    return CodeIn(code, ElementWrappedFruit, ElementWrappedFruit + 5);
}
inline constexpr bool IsDropObstacle(int code) {
    return CodeIn(code, ElementDropObstacle - 2, ElementDropObstacle);
}
inline constexpr bool IsStone(int code) {
    return CodeIn(code, ElementStone - 3, ElementStone);
}
inline constexpr bool IsGemBox(int code) {
    return CodeIn(code, ElementGemBox - 2, ElementGemBox);
}
inline constexpr bool IsRadishBox(int code) {
    return CodeIn(code, ElementRadishBox - 2, ElementRadishBox);
}
inline constexpr bool IsMushroom(int code) {
    return CodeIn(code, ElementMushroom - 5, ElementMushroom);
}
inline constexpr bool IsColorMachine(int code) {
    return CodeIn(code, ElementColorMachine - 5, ElementColorMachine);
}
inline constexpr bool IsFruitTree(int code) {
    return CodeIn(code, ElementFruitTree - 2, ElementFruitTree);
}

// Opacity marks a piece picture carries: a bee piece, a piece that was switched or has landed,
// and a refilled piece still on its way in (any opacity up to the fresh mark).
inline constexpr unsigned char kBeeOpacity = 254;
inline constexpr unsigned char kLandedOpacity = 253;
inline constexpr unsigned char kFreshOpacity = 251;
inline constexpr bool IsFreshOpacity(int opacity) {
    return opacity <= kFreshOpacity;
}

// Ground codes 21..59 are the two ends of space portals.
inline constexpr bool IsPortalGround(int ground) {
    return ground >= 21 && ground <= 59;
}
inline constexpr bool IsPortalEntrance(int ground) {
    return ground >= 21 && ground <= 39;
}
inline constexpr bool IsPortalExit(int ground) {
    return ground >= 41 && ground <= 59;
}

// A per-cell list whose every entry starts as the "none" marker.
template <std::size_t N>
constexpr std::array<int, N> FilledCells(int value) {
    std::array<int, N> cells{};
    cells.fill(value);
    return cells;
}
