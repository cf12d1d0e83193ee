// Where bees and rockets go, on boards written as snapshots: the candidate lists of the target
// rule, the order in which they are drawn from, the cells a rocket falls back to, the cross it
// blasts, and the paths bees and rockets fly.
#include "game/board/bee_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace {

// Every cell on the board holding a plain fruit of colour 1, nothing aimed anywhere, no targets.
FlySnapshot FullBoard() {
    FlySnapshot board;
    for (FlyCell& cell : board.cells) {
        // These three fields are what lets a random draw accept a cell: later cases show it
        // refused with state 0, with a code outside 1..14 or with no sprite. Everything else keeps
        // its default, so a case sets just what it is about.
        cell.state = 1;
        cell.code = 1;
        cell.sprite = true;
    }
    return board;
}

// Gives a reference into the board itself, so cases can write through it. The cell number must be
// on the board, from 0 to kBoardCells - 1.
FlyCell& At(FlySnapshot& board, int c) {
    return board.cells[static_cast<std::size_t>(c)];
}

// Kind and count live in parallel arrays that share the index targetSlots, so both are written
// before the slot count goes up. The first target added has index 0.
void AddTarget(FlySnapshot& board, int kind, int left) {
    board.targetKind[static_cast<std::size_t>(board.targetSlots)] = kind;
    board.targetLeft[static_cast<std::size_t>(board.targetSlots)] = left;
    ++board.targetSlots;
}

// Draws that give the values listed, in order, and count how many were asked for.
struct ScriptedDraws {
    std::vector<int> values;
    std::size_t next = 0;
    // The function returned captures this, so the ScriptedDraws object has to outlive it and stay
    // where it is. Once the list is used up, draws give 0 and next stays put, so next counts the
    // scripted values handed out.
    FlyDraw draw() {
        return [this] { return next < values.size() ? values[next++] : 0; };
    }
};

using BoardChange = std::function<void(FlySnapshot&)>;

}  // namespace

// The lists are compared as whole vectors, so order counts too: cells are visited from the highest
// number down to 0, and expected values are written in that order.
TEST(FlyTargetLists, EachCellGoesIntoTheListOfTheFirstRuleThatTakesIt) {
    struct Case {
        const char* what;
        BoardChange setup;
        std::vector<int> bombs, priority, targets, obstacles;
    } cases[] = {
        {"plain fruits no target needs: no list", [](FlySnapshot&) {}, {}, {}, {}, {}},
        {"bombs at 2 to 4 in visiting order, highest cell first",
         [](FlySnapshot& b) {
             // Place on the board decides the order, not the count left: 65 (at 2), 30 (at 3), 3
             // (at 4).
             At(b, 3).bombCount = 4;
             At(b, 65).bombCount = 2;
             At(b, 30).bombCount = 3;
             At(b, 40).bombCount = 5;  // beyond 4: not a bomb to the rule
         },
         {65, 30, 3}, {}, {}, {}},
        {"a bomb at 1 ends the visit and is the only bomb",
         [](FlySnapshot& b) {
             // The visit goes 60, 50, 40. Cell 60 enters the bombs, 50 enters the priorities, then
             // the bomb at 1 in cell 40 replaces the bombs found so far and stops the visit. Cells
             // 20 and 10 are not reached, but 50 stays listed.
             At(b, 60).bombCount = 3;
             At(b, 50).ice = true;
             At(b, 40).bombCount = 1;
             At(b, 20).bombCount = 2;
             At(b, 10).ice = true;
         },
         {40}, {50}, {}, {}},
        {"a bomb outranks its own ice", [](FlySnapshot& b) {
             // Both rules would match this cell; it must appear once, under bombs, and not again
             // under priority.
             At(b, 12).bombCount = 2;
             At(b, 12).ice = true;
         },
         {12}, {}, {}, {}},
        {"ice, locks, cracks, butterflies, ore, honey, honey monsters and coconuts come first",
         [](FlySnapshot& b) {
             // One cell for each rule, numbered in the order of the case's title, so a number
             // absent from the result tells which rule stopped working.
             At(b, 1).ice = true;
             At(b, 2).lock = true;
             At(b, 3).crackedCoconut = true;
             At(b, 4).code = 53;
             At(b, 5).code = ElementOre;
             At(b, 6).code = ElementHoney;
             At(b, 7).code = ElementHoneyMonster;
             At(b, 8).code = ElementCoconut;
         },
         {}, {8, 7, 6, 5, 4, 3, 2, 1}, {}, {}},
        {"an obstacle a target still needs comes first, a met one is only an obstacle",
         [](FlySnapshot& b) {
             // The target for -5 has 2 left, so cell 20 is a priority. The one for -1 has 0 left
             // and -11 has no target at all, so 21 and 22 fall through to the obstacles.
             AddTarget(b, -5, 2);
             AddTarget(b, -1, 0);
             At(b, 20).code = -5;
             At(b, 21).code = -1;
             At(b, 22).code = -11;
         },
         {}, {20}, {}, {22, 21}},
        {"a fruit colour a target needs is a target, not a priority",
         [](FlySnapshot& b) {
             // The rest of the board is colour 1, which no target asks for, so just the two cells
             // of colour 3 are listed.
             AddTarget(b, 3, 5);
             At(b, 33).code = 3;
             At(b, 34).code = 3;
         },
         {}, {}, {34, 33}, {}},
        {"a level won by its score sends nothing to its fruits",
         [](FlySnapshot& b) {
             AddTarget(b, 3, 5);
             // Target and fruit are set as in the case before; this flag alone empties the target
             // list.
             b.scoreGoal = true;
             At(b, 33).code = 3;
         },
         {}, {}, {}, {}},
        {"a wrapped piece is an obstacle, unless it is highlighted",
         [](FlySnapshot& b) {
             AddTarget(b, 2, 1);
             // Cell 44 keeps colour 1, which no target needs, so its wrapper alone makes it an
             // obstacle. In cell 45 the highlight switches the wrapper rule off, and the colour
             // rule then takes it because colour 2 still has 1 left.
             At(b, 44).wrapper = true;
             At(b, 45).wrapper = true;
             At(b, 45).highlight = true;
             At(b, 45).code = 2;
         },
         {}, {}, {45}, {44}},
        {"cells passed over: empty, aimed at, carried, a juice cup, a colour ball, a dark street light",
         [](FlySnapshot& b) {
             // Ice alone would make each of these cells a priority. An empty list therefore proves
             // that the checks for passing a cell over come before the ice rule.
             for (int c : {10, 11, 12, 13, 14, 15}) At(b, c).ice = true;
             At(b, 10).sprite = false;
             At(b, 11).aimed = true;
             At(b, 12).carried = true;
             At(b, 13).code = ElementJuiceCup;
             At(b, 14).code = ElementColorBall;
             At(b, 15).code = ElementStreetLight;
         },
         {}, {}, {}, {}},
        {"a shining street light is an obstacle, or a priority when a target counts it",
         [](FlySnapshot& b) {
             AddTarget(b, ElementStreetLight, 1);
             At(b, 15).code = ElementStreetLight;
             At(b, 15).highlight = true;
             At(b, 16).code = ElementStreetLight;
             At(b, 16).highlight = true;
             // Slot 0 is the street light target added above. With nothing left to count it no
             // longer raises the lights to priorities, so both end up as obstacles.
             b.targetLeft[0] = 0;
         },
         {}, {}, {}, {16, 15}},
        {"a locked or wrapped key carrier is aimed at itself",
         [](FlySnapshot& b) {
             // A free carrier would pass its hit on to the cell below, 10 for cell 2 and 11 for
             // cell 3. The lock and the wrapper must keep the aim on 2 and 3.
             At(b, 2).code = ElementKeyCarrier;
             At(b, 2).lock = true;
             At(b, 3).code = ElementKeyCarrier;
             At(b, 3).wrapper = true;
         },
         {}, {3, 2}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case changes its board, so each starts from a new one.
        FlySnapshot board = FullBoard();
        c.setup(board);
        const FlyTargetLists lists = BuildFlyTargetLists(board);
        EXPECT_EQ(lists.bombs, c.bombs);
        EXPECT_EQ(lists.priority, c.priority);
        EXPECT_EQ(lists.targets, c.targets);
        EXPECT_EQ(lists.obstacles, c.obstacles);
    }
}

// A free key carrier sends what flies to it to the first cell of 8, 24 and 48 below that can take
// the hit, so that its way down opens.
TEST(FlyTargetLists, AFreeKeyCarrierIsAimedAtACellBelowIt) {
    struct Case {
        const char* what;
        // With rows of 8 cells, the cells tried are 2 + 8 = 10, 2 + 24 = 26 and 2 + 48 = 50, in
        // that order.
        BoardChange below;  // changes to the cells under the carrier at 2
        std::vector<int> priority;
    } cases[] = {
        {"the cell right below", [](FlySnapshot&) {}, {10}},
        {"a highlighted fruit below is passed", [](FlySnapshot& b) { At(b, 10).highlight = true; }, {26}},
        {"a cell aimed at is passed", [](FlySnapshot& b) { At(b, 10).aimed = true; }, {26}},
        {"an obstacle's body is passed",
         [](FlySnapshot& b) {
             At(b, 10).code = 17;
             At(b, 26).code = 29;
         },
         {50}},
        {"another carrier, a colour ball and a juice cup are passed (the carrier below, locked, is listed itself)",
         [](FlySnapshot& b) {
             // The free carrier at 2 finds all three cells refused and adds nothing. The single 10
             // in the result comes from the visit to cell 10 itself, through its lock.
             At(b, 10).code = ElementKeyCarrier;
             At(b, 10).lock = true;
             At(b, 26).code = ElementColorBall;
             At(b, 50).code = ElementJuiceCup;
         },
         {10}},
        {"an obstacle below is hit even without a picture",
         [](FlySnapshot& b) {
             // The highlight makes 10 fail, so 26 is tried. Without a sprite cell 26 is passed
             // over on its own visit, so its place in the list comes from the carrier above it.
             At(b, 10).highlight = true;
             At(b, 26).code = -7;
             At(b, 26).sprite = false;
         },
         {26}},
        {"a dark street light is passed, a shining one taken",
         [](FlySnapshot& b) {
             At(b, 10).code = ElementStreetLight;
             At(b, 26).code = ElementStreetLight;
             At(b, 26).highlight = true;
         },
         {26}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlySnapshot board = FullBoard();
        At(board, 2).code = ElementKeyCarrier;
        c.below(board);
        const FlyTargetLists lists = BuildFlyTargetLists(board);
        EXPECT_EQ(lists.priority, c.priority);
    }
    // A carrier in the bottom rows has nothing on the board below it.
    FlySnapshot board = FullBoard();
    // The first step already leaves the board: 66 + 8 = 74, past the last cell, 71.
    At(board, 66).code = ElementKeyCarrier;
    EXPECT_TRUE(BuildFlyTargetLists(board).priority.empty());
}

// Each case fixes both the cell chosen and the number of draws spent, since a choice made at once
// must not use up a random number.
TEST(ChooseFlyTarget, BombsFirstThenPriorityTargetsAndObstacles) {
    struct Case {
        const char* what;
        BoardChange setup;
        std::vector<int> draws;
        int expected;
        std::size_t drawsUsed;
    } cases[] = {
        {"a bomb at 1 at once, wherever it lies",
         [](FlySnapshot& b) {
             At(b, 70).bombCount = 4;
             At(b, 5).bombCount = 1;
             At(b, 50).ice = true;
         },
         {}, 5, 0},
        {"the highest-numbered bomb at 2 at once",
         [](FlySnapshot& b) {
             // The bomb list is {50, 20}, and its first entry is at 2, so it is taken without a
             // draw. In the next case the list starts with a bomb at 4, and one is drawn.
             At(b, 50).bombCount = 2;
             At(b, 20).bombCount = 4;
         },
         {}, 50, 0},
        {"bombs at 3 or 4 first: one is drawn, even before a bomb at 2",
         [](FlySnapshot& b) {
             // The list is {50, 30, 20}. The draw 5 gives index 5 % 3 = 2, which is cell 20.
             At(b, 50).bombCount = 4;
             At(b, 30).bombCount = 3;
             At(b, 20).bombCount = 2;
         },
         {5}, 20, 1},
        {"a priority cell before a target fruit",
         [](FlySnapshot& b) {
             // The priorities are {9, 8}, so the draw 3 gives index 3 % 2 = 1, cell 8. The needed
             // fruit at 40 is not looked at while a priority exists.
             AddTarget(b, 2, 3);
             At(b, 40).code = 2;
             At(b, 9).lock = true;
             At(b, 8).ice = true;
         },
         {3}, 8, 1},
        {"a target fruit before an obstacle",
         [](FlySnapshot& b) {
             AddTarget(b, 2, 3);
             At(b, 40).code = 2;
             At(b, 41).code = -1;
         },
         {0}, 40, 1},
        {"an obstacle when nothing else is listed", [](FlySnapshot& b) { At(b, 41).code = -1; }, {7}, 41, 1},
        {"with no list, a plain piece drawn at random",
         [](FlySnapshot& b) {
             // Here a draw is a cell number modulo the 72 cells. Draws 5 to 8 each hit a piece
             // refused for a different reason, and 72 + 9 = 81 wraps to cell 9, which is accepted
             // on the fifth draw.
             At(b, 5).lineMark = true;
             At(b, 6).highlight = true;
             At(b, 7).state = 0;
             At(b, 8).code = ElementKeyCarrier + 72;  // not a piece code 1..14
         },
         {5, 6, 7, 8, 72 + 9}, 9, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlySnapshot board = FullBoard();
        c.setup(board);
        ScriptedDraws draws{c.draws};
        EXPECT_EQ(ChooseFlyTarget(board, draws.draw()), c.expected);
        EXPECT_EQ(draws.next, c.drawsUsed);
    }
}

TEST(ChooseFlyTarget, TenRefusedDrawsGiveNone) {
    FlySnapshot board = FullBoard();
    for (FlyCell& cell : board.cells) cell.highlight = true;  // every piece is in a chain
    // Twenty values are scripted so that next stopping at 10 shows the limit on tries, not the end
    // of the script. The answer kBoardCells, one past the last cell, means no target.
    ScriptedDraws draws{std::vector<int>(20, 3)};
    EXPECT_EQ(ChooseFlyTarget(board, draws.draw()), kBoardCells);
    EXPECT_EQ(draws.next, 10u);
    // Nothing the random draw may take: street lights, carried pieces, cells aimed at, empty cells.
    FlySnapshot lights = FullBoard();
    // Every cell gets one of the four reasons for refusal, so the result does not depend on the
    // numbers drawn and the real random source can be used below.
    for (int c = 0; c < kBoardCells; ++c) {
        FlyCell& cell = lights.cells[static_cast<std::size_t>(c)];
        switch (c % 4) {
            case 0: cell.code = ElementStreetLight; break;
            case 1: cell.carried = true; break;
            case 2: cell.aimed = true; break;
            default: cell.sprite = false; break;
        }
    }
    EXPECT_EQ(ChooseFlyTarget(lights, CRandDraw), kBoardCells);
}

TEST(RocketTargetCell, ACellWithoutAPieceFallsBackBelowOnTheBoardThenToTheDiagonal) {
    struct Case {
        const char* what;
        int t;
        BoardChange setup;
        std::vector<int> draws;
        int expected;
    } cases[] = {
        {"the chosen cell with its piece", 12, [](FlySnapshot&) {}, {}, 12},
        {"8 below", 12, [](FlySnapshot& b) { At(b, 12).sprite = false; }, {}, 20},
        {"24 below when a rocket is on its way to 8 below",
         12,
         [](FlySnapshot& b) {
             // Cell 12 has no piece, 12 + 8 = 20 already has a rocket coming, so 12 + 24 = 36 is
             // taken.
             At(b, 12).sprite = false;
             At(b, 20).rocketAimed = true;
         },
         {}, 36},
        {"48 below when the others have no piece",
         12,
         [](FlySnapshot& b) {
             for (int c : {12, 20, 36}) At(b, c).sprite = false;
         },
         {}, 60},
        {"cells past the board's end are never taken: the diagonal is drawn",
         50,
         [](FlySnapshot& b) {
             // After 50 and 58 come 50 + 24 = 74 and 50 + 48 = 98, both past cell 71. The diagonal
             // is then drawn, draw n meaning cell 9 * n: 0 to 45 are each refused for a different
             // reason, and draw 6 gives 54.
             for (int c : {50, 58}) At(b, c).sprite = false;
             At(b, 0).bee = true;
             At(b, 9).lineMark = true;
             At(b, 18).highlight = true;
             At(b, 27).code = ElementKeyCarrier;
             At(b, 36).aimed = true;
             At(b, 45).state = 0;
         },
         {0, 1, 2, 3, 4, 5, 6}, 54},
        {"no cell at all: the diagonal is drawn", kBoardCells, [](FlySnapshot&) {}, {3}, 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlySnapshot board = FullBoard();
        c.setup(board);
        ScriptedDraws draws{c.draws};
        EXPECT_EQ(RocketTargetCell(board, c.t, draws.draw()), c.expected);
    }
    // Twenty refused draws: no rocket.
    FlySnapshot board = FullBoard();
    // The diagonal is the eight cells 0, 9, ... 63. With a bee on each, any draw is refused. No
    // rocket is reported as -1, unlike the kBoardCells of ChooseFlyTarget, which this function
    // takes as "no cell".
    for (int c = 0; c < kBoardCells; c += 9) At(board, c).bee = true;
    EXPECT_EQ(RocketTargetCell(board, kBoardCells, CRandDraw), -1);
}

// The neighbours are c - 8, c - 1, c + 1 and c + 8, in rising order, dropped only when outside
// 0..71. Columns are not checked: 7 reaches 8 in the next row, and 8 reaches back to 7.
TEST(RocketCrossCells, IndexNeighboursOnTheBoardSoARowsEndReachesTheNextRow) {
    struct Case {
        int c;
        std::vector<int> cells;
    } cases[] = {
        {36, {28, 35, 37, 44}}, {0, {1, 8}},       {7, {6, 8, 15}},
        {8, {0, 7, 9, 16}},     {71, {63, 70}},    {64, {56, 63, 65}},
    };
    for (const Case& c : cases) EXPECT_EQ(RocketCrossCells(c.c), c.cells) << "cell " << c.c;
}

// The hop is 50 units sideways toward the target and 70 units vertically away from it: from (200,
// 400) to a target at (100, 600) it goes to (150, 330). With no sideways difference the bee goes
// left.
TEST(BeePaths, TheFirstHopTurnsTowardTheTargetsSideAndAwayFromItsHeight) {
    const engine::Vec2 from(200, 400);
    struct Case {
        const char* what;
        engine::Vec2 target;
        engine::Vec2 hop;
        bool facesRight;
    } cases[] = {
        {"a target up and to the left", {100, 600}, {150, 330}, false},
        {"a target up and to the right", {300, 600}, {250, 330}, true},
        {"a target down and to the left", {100, 100}, {150, 470}, false},
        {"a target down and to the right", {300, 100}, {250, 470}, true},
        {"a target straight above", {200, 600}, {150, 330}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BeeHop hop = BeeFirstHop(from, c.target);
        EXPECT_FLOAT_EQ(hop.point.x, c.hop.x);
        EXPECT_FLOAT_EQ(hop.point.y, c.hop.y);
        EXPECT_EQ(hop.facesRight, c.facesRight);
    }
}

// The curve takes distance / 170 seconds, held within 0.5 and 1.6; the retry takes distance / 300,
// held within 0.8 and 1.8. So 255 units give 1.5 and 0.85, while 300 units give 1.76, cut to 1.6,
// and 1.0.
TEST(BeePaths, FlightTimesFollowTheDistanceWithinTheirBounds) {
    struct Case {
        float distance, curve, retry;
    } cases[] = {
        {0, 0.5f, 0.8f},     {170, 1.0f, 0.8f},  {255, 1.5f, 0.85f},
        {300, 1.6f, 1.0f},   {540, 1.6f, 1.8f},  {1000, 1.6f, 1.8f},
    };
    for (const Case& c : cases) {
        const engine::Vec2 a(10.7f, 20.2f);
        // Adding a whole distance leaves the same fraction on both ends, so cutting the
        // coordinates to whole numbers does not change the distance: 20.2 and 190.2 become 20 and
        // 190, still 170 apart.
        const engine::Vec2 b(a.x, a.y + c.distance);
        EXPECT_NEAR(BeeCurveSeconds(a, b), c.curve, 1e-5) << c.distance;
        EXPECT_NEAR(BeeRetrySeconds(a, b), c.retry, 1e-5) << c.distance;
    }
    // The curve counts whole units between truncated points: 169.9 units take 169 / 170 s.
    EXPECT_NEAR(BeeCurveSeconds({0.9f, 0}, {0.9f, 169.9f}), 169.0f / 170, 1e-5);
    // The points are cut to (0, 0) and (3, 4) before measuring, which gives exactly 5.
    EXPECT_EQ(WholeUnitDistance({0.9f, 0.9f}, {3.2f, 4.1f}), 5);
    // The hover is 0.4 s plus 0.15 s for each unit of draw % 3, so 3 gives 0.4 again and 7 gives
    // 0.55.
    const std::pair<int, float> hovers[] = {{0, 0.4f}, {1, 0.55f}, {2, 0.7f}, {3, 0.4f}, {7, 0.55f}};
    for (const auto& [draw, seconds] : hovers) EXPECT_NEAR(BeeHoverSeconds(draw), seconds, 1e-5) << draw;
}

TEST(RocketPaths, TheCurveRisesAboveBothEndsAndTurnsTowardItsLanding) {
    // Angles clockwise from straight up, with the game's pi of 3.1415.
    const auto degrees = [](double dx, double dy) { return static_cast<float>(std::atan2(dx, dy) * 180 / 3.1415); };
    struct Case {
        const char* what;
        engine::Vec2 from, to;
        int lift;
        // The heights fit the higher end plus 320 plus 20 * (lift % 3): 200 + 320 + 0 = 520, 0 +
        // 320 + 40 = 360, 300 + 320 + 20 = 640. The angle is that of the line from the first
        // control point, at this height, to the landing.
        float height, angle;
    } cases[] = {
        {"straight down onto a cell above the start", {100, 100}, {100, 200}, 0, 520, degrees(0, -320)},
        {"to the right", {0, 0}, {320, 0}, 2, 360, degrees(320, -360)},
        {"to the left", {200, 300}, {100, 100}, 4, 640, degrees(-100, -540)},
    };
    // These three check the helper's own signs before it serves as the expected value: down is
    // 180, right is positive, left is negative. The shortened pi makes straight down about
    // 180.005, hence the tolerance of 0.01.
    EXPECT_NEAR(degrees(0, -320), 180, 0.01);
    EXPECT_GT(degrees(320, -360), 90);
    EXPECT_LT(degrees(-100, -540), -90);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RocketCurve curve = RocketCurveOf(c.from, c.to, c.lift);
        EXPECT_FLOAT_EQ(curve.control1.x, c.from.x);
        EXPECT_FLOAT_EQ(curve.control1.y, c.height);
        EXPECT_FLOAT_EQ(curve.control2.x, c.to.x);
        // The second control point stands over the landing, halfway between it and the curve's
        // height: (200 + 520) / 2 = 360 in the first case.
        EXPECT_FLOAT_EQ(curve.control2.y, (c.to.y + c.height) / 2);
        EXPECT_FLOAT_EQ(curve.end.x, c.to.x);
        EXPECT_FLOAT_EQ(curve.end.y, c.to.y);
        EXPECT_NEAR(curve.angle, c.angle, 1e-3);
    }
}
