// The obstacle rules that need no scene: the hit table code by code and hit by hit, the cells a
// cleared piece hits, the anchors and footprints of 2 by 2 and 3 by 3 obstacles, the bow chain,
// the colour machine's walk and the fruit tree's throw.
#include "game/board/obstacle_hits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The codes a run of identical hits walks an obstacle through; 0 once it is destroyed, and the
// walk stops there or at the first hit that changes nothing.
std::vector<int> CodesAfterHits(int code, int hit, int hits, HitConditions when = {}) {
    std::vector<int> codes;
    for (int k = 0; k < hits; ++k) {
        const ObstacleHit result = HitObstacleCode(code, hit == 0 ? code : hit, when);
        if (result.result == HitResult::Nothing) break;
        codes.push_back(result.next);
        if (result.result == HitResult::Destroyed) break;
        code = result.next;
    }
    return codes;
}

}  // namespace

// Each layered obstacle steps down one code a hit, whatever the colour, and a blast (its own
// code) counts the same; its last layer destroys it.
TEST(HitTable, LayeredObstaclesStepDownOneCodeAHit) {
    struct Case {
        const char* name;
        int code;
        std::vector<int> codes;
    } cases[] = {
        {"three-layer radish box", -17, {-16, -15, 0}},
        {"three-layer gem box", -13, {-12, -11, 0}},
        {"two-layer gem box", -12, {-11, 0}},
        {"stone of three layers", -7, {-6, -5, 0}},
        {"stone of one layer", -5, {0}},
        {"drop obstacle of three layers", -3, {-2, -1, 0}},
        {"honey", ElementHoney, {0}},
        {"ore broken once", -19, {0}},
        {"snail", ElementSnail, {ElementSnailOut, 0}},
        {"energy drink", ElementEnergyDrink, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CodesAfterHits(c.code, 3, 5), c.codes) << "by a colour";
        EXPECT_EQ(CodesAfterHits(c.code, 0, 5), c.codes) << "by blasts";
    }
}

// Codes the table leaves alone: fruits and pieces, an unbroken ore (a blast breaks it in the
// clear), gems, the stone code without layers, and codes without a meaning.
TEST(HitTable, CodesWithoutAnEntryStayAsTheyAre) {
    for (int code : {-4, -8, -14, -18, -20, -27, -38, -31, 0, 1, 6, 13, 14, 15}) {
        for (int hit : {1, 6, code}) {
            const ObstacleHit result = HitObstacleCode(code, hit);
            EXPECT_EQ(result.result, HitResult::Nothing) << code << " hit by " << hit;
            EXPECT_EQ(result.next, code) << code;
        }
    }
}

// A fruit tree cycles -41, -42, -43 and back, throwing fruit on the third hit only.
TEST(HitTable, AFruitTreeCyclesAndThrowsOnItsThirdHit) {
    int code = ElementFruitTree;
    const int expected[] = {-42, -43, -41, -42, -43, -41};
    for (int k = 0; k < 6; ++k) {
        const ObstacleHit result = HitObstacleCode(code, 2);
        EXPECT_EQ(result.result, HitResult::Changed);
        EXPECT_EQ(result.next, expected[k]) << "hit " << k + 1;
        EXPECT_EQ(result.throwsFruit, code == -43) << "hit " << k + 1;
        code = result.next;
    }
}

// A mushroom goes only to a hit of its own colour, a blast or any hit while a storm knife is out.
TEST(HitTable, AMushroomTakesOnlyItsColourABlastOrAStorm) {
    const int mushroom3 = -23;  // colour 3
    EXPECT_EQ(HitObstacleCode(mushroom3, 4).result, HitResult::Nothing);
    EXPECT_EQ(HitObstacleCode(mushroom3, 3).result, HitResult::Destroyed);
    EXPECT_EQ(HitObstacleCode(mushroom3, mushroom3).result, HitResult::Destroyed);
    HitConditions storm;
    storm.stormKnife = true;
    EXPECT_EQ(HitObstacleCode(mushroom3, 4, storm).result, HitResult::Destroyed);
    for (int code = -26; code <= -21; ++code)
        EXPECT_EQ(HitObstacleCode(code, -20 - code).result, HitResult::Destroyed) << code;
}

// An empty cup is filled by a colour (never by a blast); a filled cup is emptied by its colour or
// a blast, only once its juice has shown.
TEST(HitTable, AJuiceCupFillsWithAColourAndEmptiesOnceItsJuiceShows) {
    for (int c = 1; c <= 6; ++c) {
        const ObstacleHit fill = HitObstacleCode(ElementJuiceCup, c);
        EXPECT_EQ(fill.result, HitResult::Changed);
        EXPECT_EQ(fill.next, ElementJuiceCup - c);
    }
    EXPECT_EQ(HitObstacleCode(ElementJuiceCup, ElementJuiceCup).result, HitResult::Nothing);
    const int filled2 = -52;
    HitConditions fading;
    fading.juiceShown = false;
    EXPECT_EQ(HitObstacleCode(filled2, 2, fading).result, HitResult::Nothing);
    EXPECT_EQ(HitObstacleCode(filled2, 3).result, HitResult::Nothing);
    EXPECT_EQ(HitObstacleCode(filled2, 2).result, HitResult::Destroyed);
    EXPECT_EQ(HitObstacleCode(filled2, filled2).result, HitResult::Destroyed);
}

// Obstacles whose state lives beside the code: a bow by its ribbons and its set-off, a fishbowl
// by its fish, a honey monster by its counter, a street light by its cover.
TEST(HitTable, StateBesideTheCodeDecides) {
    struct Case {
        const char* name;
        int code;
        HitConditions when;
        HitResult result;
    };
    HitConditions ribbon, ribbonSetOff, bare, fish3, fish1, monster1, monster0, lightOn, lightOff;
    ribbon.bowHasLayer = true;
    ribbonSetOff.bowHasLayer = true;
    ribbonSetOff.bowSetOff = true;
    fish3.fish = 3;
    fish1.fish = 1;
    monster1.monsterLeft = -1;
    monster0.monsterLeft = 0;
    lightOn.lightCovered = true;
    lightOff.lightCovered = false;
    const Case cases[] = {
        {"bow with a ribbon", ElementBow, ribbon, HitResult::Layer},
        {"bow with a ribbon set to go off", ElementBow, ribbonSetOff, HitResult::Destroyed},
        {"bare bow", ElementBow, bare, HitResult::Destroyed},
        {"fishbowl of 3 fish", ElementFishbowl, fish3, HitResult::Changed},
        {"fishbowl of 1 fish", ElementFishbowl, fish1, HitResult::Destroyed},
        {"honey monster with hits left", ElementHoneyMonster, monster1, HitResult::Changed},
        {"honey monster at 0", ElementHoneyMonster, monster0, HitResult::Destroyed},
        {"street light covered", ElementStreetLight, lightOn, HitResult::Layer},
        {"street light switched", ElementStreetLight, lightOff, HitResult::Nothing},
    };
    for (const Case& c : cases) EXPECT_EQ(HitObstacleCode(c.code, 1, c.when).result, c.result) << c.name;
}

TEST(HitNeighbours, LeftUpDownRightOnTheBoardOnly) {
    EXPECT_EQ(HitNeighbours(27), (std::array<int, 4>{26, 19, 35, 28}));
    EXPECT_EQ(HitNeighbours(0), (std::array<int, 4>{-1, -1, 8, 1}));
    EXPECT_EQ(HitNeighbours(71), (std::array<int, 4>{70, 63, -1, -1}));
    EXPECT_EQ(HitNeighbours(8), (std::array<int, 4>{-1, 0, 16, 9})) << "no wrap to the row above";
    EXPECT_EQ(HitNeighbours(15), (std::array<int, 4>{14, 7, 23, -1}));
    EXPECT_EQ(HitNeighbours(72), (std::array<int, 4>{-1, -1, -1, -1}));
}

// Every cell of a block finds its anchor from its own code.
TEST(MultiCell, EveryCellOfABlockFindsItsAnchor) {
    BoardModel model;
    // A 2 by 2 block anchored at 9 and a 3 by 3 one anchored at 45 (centre).
    const int small[][2] = {{9, 16}, {10, 17}, {17, 18}, {18, 19}};
    const int big[][2] = {{45, 20}, {36, 24}, {37, 25}, {38, 26}, {44, 23}, {46, 21}, {52, 27}, {53, 22}, {54, 19}};
    for (const auto& c : small) model.cubes[c[0]].m_iType = c[1];
    for (const auto& c : big) model.cubes[c[0]].m_iType = c[1];
    for (const auto& c : small) EXPECT_EQ(MultiCellAnchor(model, c[0]), 9) << "cell " << c[0];
    for (const auto& c : big) EXPECT_EQ(MultiCellAnchor(model, c[0]), 45) << "cell " << c[0];
    // 23 as the bottom-right cell of a block: its right neighbour is no anchor.
    model.cubes[54].m_iType = 23;
    EXPECT_EQ(MultiCellAnchor(model, 54), 45);
    // Codes outside the blocks, and anchors that would lie off the board.
    model.cubes[60].m_iType = 28;
    EXPECT_EQ(MultiCellAnchor(model, 60), -1);
    model.cubes[3].m_iType = 18;
    EXPECT_EQ(MultiCellAnchor(model, 3), -1);
    model.cubes[70].m_iType = 24;
    EXPECT_EQ(MultiCellAnchor(model, 70), -1);
    EXPECT_EQ(MultiCellAnchor(model, -1), -1);
}

TEST(MultiCell, FootprintsClearTheBlockInOrderAndStayOnTheBoard) {
    EXPECT_EQ(BlockFootprint(9, false), (std::vector<int>{9, 10, 17, 18}));
    EXPECT_EQ(BlockFootprint(45, true), (std::vector<int>{45, 46, 53, 54, 36, 37, 38, 44, 52}));
    EXPECT_EQ(BlockFootprint(4, true), (std::vector<int>{4, 5, 12, 13, 3, 11})) << "the row above is off the board";
    EXPECT_EQ(BlockFootprint(66, false), (std::vector<int>{66, 67}));
    EXPECT_EQ(BlockColours(false), 4);
    EXPECT_EQ(BlockColours(true), 6);
    EXPECT_EQ(ColourSlotOffset(3, false), engine::Vec2(-20, -20));
    EXPECT_EQ(ColourSlotOffset(3, true), engine::Vec2(0, -20));
    EXPECT_EQ(ColourSlotOffset(7, true), engine::Vec2());
}

// A bow chain walks above, below, left, right (same row) from each bow that went off.
TEST(BowChain, TheWalkTakesTheFirstFreeBowAboveBelowLeftRight) {
    BoardModel model;
    for (int c : {20, 28, 27, 19, 24}) model.cubes[c].m_iType = ElementBow;
    const auto any = [](int) { return true; };
    EXPECT_EQ(NextBowInChain(model, 28, any), 20) << "above first";
    EXPECT_EQ(NextBowInChain(model, 28, [](int c) { return c != 20; }), 27) << "then left";
    EXPECT_EQ(NextBowInChain(model, 23, any), -1) << "24 is the next row's first cell";
    // The whole chain from 28, each bow taken once.
    std::vector<int> order;
    std::vector<bool> gone(kBoardCells, false);
    gone[28] = true;
    const auto free = [&gone](int c) { return !gone[static_cast<std::size_t>(c)]; };
    for (int at = NextBowInChain(model, 28, free); at >= 0; at = NextBowInChain(model, at, free)) {
        gone[static_cast<std::size_t>(at)] = true;
        order.push_back(at);
    }
    EXPECT_EQ(order, (std::vector<int>{20, 19, 27}));
}

TEST(ColourMachine, TheWalkGoesNineCellsAtMostAndStaysOnItsLineAndTheBoard) {
    EXPECT_EQ(MachineWalk(67, 0), (std::vector<int>{59, 51, 43, 35, 27, 19, 11, 3})) << "up";
    EXPECT_EQ(MachineWalk(3, 2), (std::vector<int>{11, 19, 27, 35, 43, 51, 59, 67})) << "down";
    EXPECT_EQ(MachineWalk(20, 3), (std::vector<int>{19, 18, 17, 16})) << "left, within the row";
    EXPECT_EQ(MachineWalk(20, 4), (std::vector<int>{21, 22, 23})) << "right, within the row";
    EXPECT_TRUE(MachineWalk(5, 1).empty()) << "a top-row machine facing up";
    EXPECT_TRUE(MachineWalk(72, 2).empty());
    EXPECT_EQ(MachineFacingOf(7), MachineFacing::Up);
    EXPECT_EQ(MachineColour(-34), 4);
    EXPECT_EQ(MachineProgressPercent(5, 20), 25);
    EXPECT_EQ(MachineProgressPercent(25, 20), 100);
}

TEST(FruitTree, AThrownFruitLandsOnItsTargetOrBeside) {
    const auto holds = [](std::vector<int> cells) {
        return [cells](int c) { return std::find(cells.begin(), cells.end(), c) != cells.end(); };
    };
    EXPECT_EQ(ThrownFruitLanding(20, holds({20, 21})), 20);
    EXPECT_EQ(ThrownFruitLanding(20, holds({21, 12})), 21);
    EXPECT_EQ(ThrownFruitLanding(20, holds({12, 28})), 12) << "the cell above";
    EXPECT_EQ(ThrownFruitLanding(3, holds({11})), 11) << "the top row looks below";
    EXPECT_EQ(ThrownFruitLanding(20, holds({})), -1);
    EXPECT_FLOAT_EQ(ThrowFlightTime({0, 0}, {58, 0}), 0.5f);
    EXPECT_FLOAT_EQ(ThrowFlightTime({0, 0}, {0, 230}), 1.0f);
    EXPECT_FLOAT_EQ(ThrowFlightTime({0, 0}, {0, 500}), 1.2f);
    EXPECT_TRUE(FruitTreeTarget(5));
    EXPECT_FALSE(FruitTreeTarget(6));
}

TEST(EnergyDrink, ItsFlyerCarriesItsMovesAboveTheBadgeBase) {
    EXPECT_EQ(EnergyDrinkFlyerTag(3), 1503);
    EXPECT_EQ(EnergyDrinkFlyerTag(10), 1510);
    EXPECT_EQ(EnergyDrinkFlyerTag(11), 1505);
}

TEST(TargetSlots, TheFirstPairOfTheKindsCounts) {
    const std::vector<int> targets{1, 20, -45, 5, -52, 3};
    EXPECT_EQ(TargetSlotOfKind(targets, 6, -45, -45), 1);
    EXPECT_EQ(TargetSlotOfKind(targets, 6, -56, -50), 2);
    EXPECT_EQ(TargetSlotOfKind(targets, 4, -56, -50), -1) << "only the ints the level uses";
    EXPECT_EQ(TargetSlotOfKind(targets, 6, 13, 13), -1);
}
