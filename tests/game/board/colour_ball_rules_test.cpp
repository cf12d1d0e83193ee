// The colour ball's rules without a scene: the cells a ball recolours (with the wrap at the
// board's edges), its wait for busy neighbours, what its rays reach and how they are laid, when
// two balls meet, the order of the whole-board clear, the finale's timings and what a pair
// ending takes off the colour-ball targets.
#include "game/board/colour_ball_rules.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/board/board_model.h"

using namespace colour_ball;

TEST(ColourBallRules, TheCellsABallRecoloursWrapAtTheEdgesButNotInItsRow) {
    struct Case {
        const char* name;
        int cell;
        std::vector<int> cells;
    } cases[] = {
        {"inside the board: below, own row, above", 27, {34, 35, 36, 26, 27, 28, 18, 19, 20}},
        // Row 3, column 0: the diagonals to the left reach the right end of rows 3 and 1.
        {"left edge", 24, {31, 32, 33, 24, 25, 15, 16, 17}},
        // Row 3, column 7: the diagonals to the right reach the left end of rows 5 and 3.
        {"right edge", 31, {38, 39, 40, 30, 31, 22, 23, 24}},
        {"top left corner", 0, {7, 8, 9, 0, 1}},
        {"bottom right corner", 71, {70, 71, 62, 63, 64}},
        {"off the board", 72, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(RecolourCells(c.cell), c.cells) << c.name;
}

TEST(ColourBallRules, TheBallWaitsForEveryNeighbourThatHoldsAPositiveCode) {
    struct Case {
        const char* name;
        int cell;
        std::vector<std::pair<int, int>> codes;  // cell, code; every other cell holds 0
        int busy;
    } cases[] = {
        {"an empty board", 27, {}, 0},
        {"all eight neighbours", 27, {{18, 1}, {19, 2}, {20, 3}, {26, 4}, {28, 5}, {34, 6}, {35, 13}, {36, 14}}, 8},
        {"obstacles and the ball itself do not count", 27, {{18, -5}, {19, -10}, {27, 13}, {28, 1}}, 1},
        {"cells two away do not count", 27, {{9, 1}, {29, 1}, {43, 1}}, 0},
        // By index alone: cell 24's offsets -1 and +7 are cells 23 and 31, at the ends of rows.
        {"the index wraps at the left edge", 24, {{23, 1}, {31, 1}, {15, 1}}, 3},
        {"a corner has four", 0, {{1, 1}, {7, 1}, {8, 1}, {9, 1}}, 4},
    };
    for (const Case& c : cases) {
        BoardModel model;
        for (auto [cell, code] : c.codes) model.cubes[cell].m_iType = code;
        EXPECT_EQ(BusyNeighbours(model, c.cell), c.busy) << c.name;
    }
}

TEST(ColourBallRules, RaysReachTheBallsColourOrEveryColourForThePairsBall) {
    struct Case {
        int code, ballColour;
        bool pair, target;
        int colourIndex;  // -1: the board draws one
    } cases[] = {
        {3, 3, false, true, 2},     {4, 3, false, false, 3},    {4, 3, true, true, 3},
        {43, 3, false, true, -1},   // a chameleon of colour 3
        {63, 3, false, true, -1},   // a painted egg
        {93, 3, false, true, -1},   // a countdown bomb
        {103, 3, false, true, -1},  // a wrapped fruit
        {13, 3, true, false, -1},   // another ball is no target
        {14, 3, true, false, -1},   // nor a coconut
        {-5, 3, true, false, -1},   // nor an obstacle
        {41, 1, false, true, -1},   // a chameleon of colour 1
        {6, 6, false, true, 5},     {1, 0, false, false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsRayTarget(c.code, c.ballColour, c.pair), c.target)
            << "code " << c.code << " ball " << c.ballColour << " pair " << c.pair;
        EXPECT_EQ(RayColourIndex(c.code), c.colourIndex) << "code " << c.code;
    }
}

TEST(ColourBallRules, ARayTurnsToItsPieceAndStretchesToItsDistance) {
    const float degree = kDegreesPerRadian / 57.29578f;  // the game's own degrees per radian
    struct Case {
        engine::Vec2 to;
        float rotation, scaleX;
    } cases[] = {
        {{284, 0}, 0, 1},
        {{0, 142}, -90 * degree, 0.5f},     // up: a counter-clockwise angle, turned clockwise
        {{0, -568}, 90 * degree, 2},        // down
        {{-58, 0}, -180 * degree, 58 / 284.0f},
        {{58, 58}, -45 * degree, 82.0244f / 284.0f},
    };
    const engine::Vec2 ball(100, 200);
    for (const Case& c : cases) {
        const RayShape shape = RayShapeBetween(ball, ball + c.to);
        EXPECT_NEAR(shape.rotation, c.rotation, 1e-3) << c.to.x << "," << c.to.y;
        EXPECT_NEAR(shape.scaleX, c.scaleX, 1e-4) << c.to.x << "," << c.to.y;
    }
}

TEST(ColourBallRules, BallsMeetWhenCloserThanNinetyUnits) {
    struct Case {
        float dx, dy;
        bool meet;
    } cases[] = {{58, 0, true}, {58, 58, true}, {0, 89.9f, true}, {0, 90, false}, {116, 0, false}, {0, 0, true}};
    for (const Case& c : cases)
        EXPECT_EQ(BallsMeet(engine::Vec2(10, 10), engine::Vec2(10 + c.dx, 10 + c.dy)), c.meet) << c.dx << "," << c.dy;
}

TEST(ColourBallRules, TheWholeBoardClearsInTwoRunsAwayFromThePairCell) {
    std::array<bool, kBoardCells> full{};
    full.fill(true);
    const WholeBoardClear all = WholeBoardClearFrom(35, full);
    ASSERT_EQ(all.order.size(), 72u);
    EXPECT_EQ(all.longestRun, 36);
    for (int k = 0; k <= 35; ++k) {
        EXPECT_EQ(all.order[k].cell, 35 - k);
        EXPECT_EQ(all.order[k].step, k);
    }
    for (int k = 0; k < 36; ++k) {
        EXPECT_EQ(all.order[36 + k].cell, 36 + k);
        EXPECT_EQ(all.order[36 + k].step, k);
    }

    // Empty cells take no step; a pair at the last cell leaves the second run empty.
    std::array<bool, kBoardCells> some{};
    for (int cell : {0, 10, 40, 41}) some[cell] = true;
    struct Case {
        int pair;
        std::vector<std::pair<int, int>> order;
        int longest;
    } cases[] = {
        {20, {{10, 0}, {0, 1}, {40, 0}, {41, 1}}, 2},
        {71, {{41, 0}, {40, 1}, {10, 2}, {0, 3}}, 4},
        {0, {{0, 0}, {10, 0}, {40, 1}, {41, 2}}, 3},
    };
    for (const Case& c : cases) {
        const WholeBoardClear clear = WholeBoardClearFrom(c.pair, some);
        std::vector<std::pair<int, int>> order;
        for (const auto& e : clear.order) order.emplace_back(e.cell, e.step);
        EXPECT_EQ(order, c.order) << "pair " << c.pair;
        EXPECT_EQ(clear.longestRun, c.longest) << "pair " << c.pair;
    }
}

TEST(ColourBallRules, FinaleTimesGrowWithThePiecesCleared) {
    struct Case {
        FinaleTimes times;
        float reset, turnEnd;
    } cases[] = {
        {RayFinaleTimes(0), 0.4f, 0.6f},    {RayFinaleTimes(5), 0.5f, 0.7f},
        {RayFinaleTimes(55), 1.5f, 1.7f},   {RayFinaleTimes(56), 1.52f, 1.82f},  // a full board waits longer
        {WholeBoardTimes(36), 1.48f, 2.08f}, {WholeBoardTimes(0), 0.4f, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.times.reset, c.reset, 1e-5);
        EXPECT_NEAR(c.times.turnEnd, c.turnEnd, 1e-5);
    }
}

// A met colour-ball target ends the level: the count never goes below 0, and reaching 0 asks
// for the decision.
TEST(ColourBallRules, APairEndingLowersTheColourBallTargetsToZeroAtMost) {
    struct Case {
        const char* name;
        std::vector<int> kinds, counts;
        int balls;
        std::vector<int> after;
        std::vector<bool> changed, met;
    } cases[] = {
        {"two balls of three", {13}, {3}, 2, {1}, {true}, {false}},
        {"two balls of two", {13}, {2}, 2, {0}, {true}, {true}},
        {"two balls of one stop at zero", {13}, {1}, 2, {0}, {true}, {true}},
        {"a met slot stays", {13}, {0}, 2, {0}, {false}, {false}},
        {"no ball recorded", {13}, {2}, 0, {2}, {false}, {false}},
        {"a double rainbow counts once", {14}, {2}, 3, {1}, {true}, {false}},
        {"the last double rainbow", {14}, {1}, 2, {0}, {true}, {true}},
        {"other kinds are left alone", {1, 13, 14}, {5, 1, 1}, 2, {5, 0, 0}, {false, true, true},
         {false, true, true}},
        {"four recorded balls", {13, 13}, {9, 4}, 4, {5, 0}, {true, true}, {false, true}},
    };
    for (const Case& c : cases) {
        std::vector<int> counts = c.counts;
        const PairTally tally =
            LowerPairTargets(c.kinds.data(), counts.data(), static_cast<int>(c.kinds.size()), c.balls);
        EXPECT_EQ(counts, c.after) << c.name;
        bool anyMet = false;
        for (std::size_t j = 0; j < c.kinds.size(); ++j) {
            EXPECT_EQ(tally.changed[j], c.changed[j]) << c.name << " slot " << j;
            EXPECT_EQ(tally.met[j], c.met[j]) << c.name << " slot " << j;
            anyMet = anyMet || c.met[j];
        }
        EXPECT_EQ(tally.anyMet(), anyMet) << c.name;
    }
}

TEST(ColourBallRules, RecordedBallsAreTheOccupiedSlots) {
    EXPECT_EQ(RecordedBalls({-1, -1, -1, -1}), 0);
    EXPECT_EQ(RecordedBalls({0, -1, -1, -1}), 1);  // cell 0 is a ball too
    EXPECT_EQ(RecordedBalls({27, 35, -1, -1}), 2);
    EXPECT_EQ(RecordedBalls({1, 2, 3, 4}), 4);
}
