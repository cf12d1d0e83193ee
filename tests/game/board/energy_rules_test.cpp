// The meters' rules without a scene: which fruit a flyer chooses and what it passes over, the
// energy a flyer brings, the bee board's count, where a line-mark or bee-making flyer lands when
// its fruit has gone, and the way a flyer is sent on.
#include "game/board/energy_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// A random source that gives the listed values, then `rest` for ever.
std::function<int()> Draws(std::vector<int> values, int rest = 0) {
    // The position lives behind a shared pointer because std::function may be copied when it is
    // passed on: copies then go on through one sequence instead of each starting again at the
    // first value.
    auto next = std::make_shared<std::size_t>(0);
    return [values, rest, next]() { return *next < values.size() ? values[(*next)++] : rest; };
}

// Gives both codes of a cell the same value. The draws judge a cell by fruitCode and the scan by
// cubeCode, so a case that changes just one of them shows which is being read.
FlyDotCell Fruit(int code) {
    FlyDotCell cell;
    cell.piece = true;
    cell.record = true;
    cell.fruitCode = code;
    cell.cubeState = 1;
    cell.cubeCode = code;
    return cell;
}

// Two draws of the same cell land on it.
std::vector<int> DrawOf(int cell) {
    // A cell is the mean of two draws, so drawing the same number twice names the cell exactly: 30
    // and 30 give 30.
    return {cell, cell};
}

// Each case spoils cell 30, or the board around it, in one way. A refusal is not an error: the
// choice goes on to the next pair of draws, which names a good fruit at 60.
TEST(FlyDotChoice, ADrawnFruitIsTakenUnlessSomethingRulesItOut) {
    struct Case {
        const char* what;
        std::function<void(FlyDotBoard&, FlyDotCell&)> change;
        bool taken;
    };
    // For the finger cases, count 8 cells to a row: 30 is row 3, column 6. Cells 39 (row 4, column
    // 7) and 21 (row 2, column 5) both touch it at a corner, so a corner is near enough to refuse
    // the fruit.
    const Case cases[] = {
        {"a plain fruit", [](FlyDotBoard&, FlyDotCell&) {}, true},
        {"colour 6", [](FlyDotBoard&, FlyDotCell& c) { c.fruitCode = 6; }, true},
        {"a chameleon of colour 3", [](FlyDotBoard&, FlyDotCell& c) { c.fruitCode = 43; }, true},
        {"a painted egg", [](FlyDotBoard&, FlyDotCell& c) { c.fruitCode = 62; }, true},
        {"no picture", [](FlyDotBoard&, FlyDotCell& c) { c.piece = false; }, false},
        {"no piece record", [](FlyDotBoard&, FlyDotCell& c) { c.record = false; }, false},
        {"a colour ball", [](FlyDotBoard&, FlyDotCell& c) { c.fruitCode = ElementColorBall; }, false},
        {"an obstacle", [](FlyDotBoard&, FlyDotCell& c) { c.fruitCode = -5; }, false},
        {"a locked fruit", [](FlyDotBoard&, FlyDotCell& c) { c.fruitCode = 8; }, false},
        {"a butterfly", [](FlyDotBoard&, FlyDotCell& c) { c.fruitCode = 52; }, false},
        {"a painted egg of a one-pair list",
         [](FlyDotBoard& b, FlyDotCell& c) {
             // generateFirst keeps its default here. The scan's cases further down set it as well,
             // because there the egg's fate depends on it.
             c.fruitCode = 62;
             b.generateSize = 2;
         },
         false},
        {"a flyer aimed at it", [](FlyDotBoard&, FlyDotCell& c) { c.aimedAt = true; }, false},
        {"the level-start flyer aimed at it", [](FlyDotBoard&, FlyDotCell& c) { c.startFlyerAimed = true; },
         false},
        {"colour 6 beside a fruit tree",
         [](FlyDotBoard& b, FlyDotCell& c) {
             // It takes both together: colour 6 without a tree is accepted above. The scan has no
             // such rule, as its own test shows.
             c.fruitCode = 6;
             b.fruitTree = true;
         },
         false},
        {"a bee piece", [](FlyDotBoard&, FlyDotCell& c) { c.bee = true; }, false},
        {"a marked piece", [](FlyDotBoard&, FlyDotCell& c) { c.marked = true; }, false},
        {"a falling piece", [](FlyDotBoard&, FlyDotCell& c) { c.moving = true; }, false},
        {"under the finger", [](FlyDotBoard& b, FlyDotCell&) { b.fingerCell = 30; }, false},
        {"beside the finger", [](FlyDotBoard& b, FlyDotCell&) { b.fingerCell = 39; }, false},
        {"diagonal to the finger", [](FlyDotBoard& b, FlyDotCell&) { b.fingerCell = 21; }, false},
    };
    for (const Case& c : cases) {
        FlyDotBoard board;
        board.cells[30] = Fruit(2);
        board.cells[60] = Fruit(3);  // the second draw's fruit, far from every finger above
        c.change(board, board.cells[30]);
        // Four draws, 30 30 60 60. If the first pair is refused the second answers at once, so the
        // seventy tries never run out and the scan plays no part in this test.
        std::vector<int> draws = DrawOf(30);
        for (int v : DrawOf(60)) draws.push_back(v);
        EXPECT_EQ(ChooseFlyDot(board, Draws(draws)), c.taken ? 30 : 60) << c.what;
    }
}

// Averaging two draws makes middle sums far more frequent. Of the pairs of numbers from 0 to 71,
// 71 add up to 70 and so give cell 35, while just one adds up to 0.
TEST(FlyDotChoice, DrawsFavourTheMiddleOfTheBoard) {
    FlyDotBoard board;
    board.cells[35] = Fruit(1);
    EXPECT_EQ(ChooseFlyDot(board, Draws({70, 0})), 35);  // (70 + 0) / 2
    board.cells[71] = Fruit(1);
    // Each draw is brought into 0 to 71 before the mean is taken: 143 becomes 71, and (71 + 71) /
    // 2 is 71. Averaging first would give 107, which wraps to 35, and that cell holds a fruit too,
    // so the mistake would show.
    EXPECT_EQ(ChooseFlyDot(board, Draws({71 + 72, 71})), 71);
    // A finger recorded at cell 0 keeps no cell free.
    board.fingerCell = 0;
    // Cell 1 is right beside cell 0, so it would be refused if 0 counted as a real finger
    // position.
    board.cells[1] = Fruit(1);
    EXPECT_EQ(ChooseFlyDot(board, Draws(DrawOf(1))), 1);
    // Cell 10 (row 1, column 2) touches cell 1 at a corner. The pair 1, 1 is now refused, and 70,
    // 0 leads to cell 35.
    board.fingerCell = 10;
    EXPECT_EQ(ChooseFlyDot(board, Draws({1, 1, 70, 0})), 35);
}

TEST(FlyDotChoice, AfterSeventyMissesTheScanRunsInTheDirectionOfOneMoreDraw) {
    // Every draw lands on cell 1 (draws of 1) or 0 (draws of 0): both empty. The draw after the
    // seventy decides the scan: odd ascending, even descending. (Each empty cell makes the scan
    // pass over the next, so from 0 up it looks at even cells, from 71 down at odd ones.)
    FlyDotBoard board;
    // Going up, 0, 2, 4 and so on reach 10 before 20. Going down, 71, 69, 67 and so on reach 51
    // first.
    for (int c : {10, 20, 51}) board.cells[static_cast<std::size_t>(c)] = Fruit(4);
    EXPECT_EQ(ChooseFlyDot(board, Draws({}, 1)), 10);
    EXPECT_EQ(ChooseFlyDot(board, Draws({}, 0)), 51);
    // Seventy misses on a marked piece, then an even draw.
    board.cells[1] = Fruit(4);
    board.cells[1].marked = true;
    // Seventy tries of two draws use up 140 values, so the 2 is the draw that picks the direction.
    // With fewer tries that draw would be a 1, and the upward scan would answer 10 instead of 51.
    std::vector<int> draws(140, 1);
    draws.push_back(2);
    EXPECT_EQ(ChooseFlyDot(board, Draws(draws)), 51);
}

// The upward scan comes through empty cells in steps of two and so arrives exactly at 40. What it
// does there decides the answer: a plain refusal moves on to 41, a refusal that also passes over
// the next cell moves on to 42.
TEST(FlyDotChoice, TheScanPassesOverTheNextCellOnlyAfterAMissingOrMarkedPiece) {
    struct Case {
        const char* what;
        std::function<void(FlyDotCell&)> before;  // cell 40, just before the fruit at 41
        int found;
    };
    const Case cases[] = {
        {"a plain fruit before it is taken first", [](FlyDotCell&) {}, 40},
        {"off the board",
         [](FlyDotCell& c) {
             c = FlyDotCell{};
             c.cubeState = -1;
         },
         42},
        {"an empty cell", [](FlyDotCell& c) { c.piece = false; }, 42},
        {"a marked piece", [](FlyDotCell& c) { c.marked = true; }, 42},
        {"a colour ball", [](FlyDotCell& c) { c.cubeCode = ElementColorBall; }, 41},
        {"a marked colour ball (refused for its code first)",
         [](FlyDotCell& c) {
             // The order of the checks is visible here: the mark alone would lead to 42, but the
             // code is looked at first and refuses the piece without passing over 41.
             c.cubeCode = ElementColorBall;
             c.marked = true;
         },
         41},
        {"a bee piece", [](FlyDotCell& c) { c.bee = true; }, 41},
        {"a falling piece", [](FlyDotCell& c) { c.moving = true; }, 41},
        {"a flyer aimed at it", [](FlyDotCell& c) { c.aimedAt = true; }, 41},
    };
    for (const Case& c : cases) {
        FlyDotBoard board;
        for (int cell : {40, 41, 42}) board.cells[static_cast<std::size_t>(cell)] = Fruit(2);
        c.before(board.cells[40]);
        // Draws of 1 keep landing on the empty cell 1 until the tries are used up, and the
        // following 1 is odd, so the scan runs upward.
        EXPECT_EQ(ChooseFlyDot(board, Draws({}, 1)), c.found) << c.what;
    }
}

// The scan is not a repeat of the draws' checks. Several pieces that a draw refuses are taken
// here, so the two sets of rules must be changed separately.
TEST(FlyDotChoice, TheScanReadsTheCellRecordWithItsOwnExceptions) {
    struct Case {
        const char* what;
        std::function<void(FlyDotBoard&, FlyDotCell&)> change;
        bool taken;
    };
    const Case cases[] = {
        {"the cell record's code decides, not the piece record's",
         [](FlyDotBoard&, FlyDotCell& c) { c.fruitCode = -5; }, true},
        {"no piece record is needed", [](FlyDotBoard&, FlyDotCell& c) { c.record = false; }, true},
        {"the level-start flyer is not looked at",
         [](FlyDotBoard&, FlyDotCell& c) { c.startFlyerAimed = true; }, true},
        {"colour 6 beside a fruit tree",
         [](FlyDotBoard& b, FlyDotCell& c) {
             c.cubeCode = 6;
             b.fruitTree = true;
         },
         true},
        {"an egg of a one-pair list of a small kind",
         [](FlyDotBoard& b, FlyDotCell& c) {
             c.cubeCode = 63;
             b.generateSize = 2;
             // 5 and 6 sit on either side of the limit: with a two-entry list the egg is still
             // taken when the first entry is 5 and refused when it is 6.
             b.generateFirst = 5;
         },
         true},
        {"an egg of a one-pair list of a kind above 5",
         [](FlyDotBoard& b, FlyDotCell& c) {
             c.cubeCode = 63;
             b.generateSize = 2;
             b.generateFirst = 6;
         },
         false},
        {"the finger's cell", [](FlyDotBoard& b, FlyDotCell&) { b.fingerCell = 40; }, false},
    };
    for (const Case& c : cases) {
        FlyDotBoard board;
        board.cells[40] = Fruit(2);
        board.cells[40].fruitCode = 7;  // the draws never take it: only the scan can
        c.change(board, board.cells[40]);
        // Cell 40 holds the one fruit on the board, so a refusal leaves nothing to find and the
        // answer is kBoardCells.
        EXPECT_EQ(ChooseFlyDot(board, Draws({}, 1)), c.taken ? 40 : kBoardCells) << c.what;
    }
}

// The answer for "none" is one past the last cell, 71. A caller has to compare it with kBoardCells
// before using it as an index.
TEST(FlyDotChoice, ABoardWithNoFruitLeftAnswers72) {
    FlyDotBoard board;
    EXPECT_EQ(ChooseFlyDot(board, Draws({}, 1)), kBoardCells);
    // A full board of bee pieces must end the same way as an empty one, this time with the scan
    // running downward.
    for (auto& cell : board.cells) {
        cell = Fruit(1);
        cell.bee = true;
    }
    EXPECT_EQ(ChooseFlyDot(board, Draws({}, 0)), kBoardCells);
}

// The gain is the value plus 10 for each blast beyond the first: 15 in a turn of 3 brings 15 + 20
// = 35. Counts of 0 and 1 both add nothing extra, so the extra never goes below zero.
TEST(EnergyCircle, AFlyerAddsItsValueAndTenForEveryBigEffectAfterTheFirst) {
    struct Case {
        int energy, value, blasts;
        bool tutorial;
        int after;
        EnergyFill fill;
    };
    // The circle is full at exactly 100: 80 + 19 stays at 99, while 90 + 10 fills it and resets
    // the energy to 0. In the tutorial a full circle keeps its sum, 110 here, but below 100 the
    // tutorial changes nothing.
    const Case cases[] = {
        {0, 15, 0, false, 15, EnergyFill::Rising},  {0, 15, 1, false, 15, EnergyFill::Rising},
        {0, 15, 2, false, 25, EnergyFill::Rising},  {0, 15, 3, false, 35, EnergyFill::Rising},
        {80, 19, 1, false, 99, EnergyFill::Rising}, {90, 10, 1, false, 0, EnergyFill::Full},
        {95, 15, 1, false, 0, EnergyFill::Full},  // the 10 over is not carried over
        {85, 10, 2, false, 0, EnergyFill::Full},    {95, 15, 1, true, 110, EnergyFill::HeldForTutorial},
        {40, 30, 1, true, 70, EnergyFill::Rising},
    };
    for (const Case& c : cases) {
        const EnergyArrival a = ArriveAtEnergyCircle(c.energy, c.value, c.blasts, c.tutorial);
        EXPECT_EQ(a.energy, c.after) << c.energy << "+" << c.value << " in a turn of " << c.blasts;
        EXPECT_EQ(a.fill, c.fill) << c.energy << "+" << c.value << " in a turn of " << c.blasts;
    }
}

TEST(EnergyCircle, TheColourBallWaitsForAPairOfBallsAtWork) {
    struct Case {
        int balls, pair;
        float delay;
    };
    // With two or more balls the second argument matters: the delay is 3.0 at 0 and at 99, but 2.2
    // at 100.
    for (const Case& c :
         {Case{0, 0, 0.2f}, Case{1, 0, 1.2f}, Case{2, 0, 3.0f}, Case{3, 99, 3.0f}, Case{2, 100, 2.2f}}) {
        EXPECT_FLOAT_EQ(ColorBallFlyDelay(c.balls, c.pair), c.delay) << c.balls << " balls, pair " << c.pair;
    }
}

TEST(EnergyCircle, AnEnergyFlightTakesItsDistanceOver300WithinLimits) {
    // The distance is 50, and 50 / 300 is about 0.17, so the lower limit of 0.4 applies.
    EXPECT_FLOAT_EQ(EnergyFlyerDuration({0, 0}, {30, 40}), 0.4f);
    // Without dropping the fractions the distance would be about 301.3 and the result about 1.004,
    // which the comparison would reject.
    EXPECT_FLOAT_EQ(EnergyFlyerDuration({0, 0}, {180.9f, 240.9f}), 1.0f);  // whole pixels: 300
    // About 933 px would take 3.1, so the upper limit of 1.6 applies.
    EXPECT_FLOAT_EQ(EnergyFlyerDuration({0, 800}, {480, 0}), 1.6f);
}

// The count stays at the need once it is reached; it is the next light that finds it full and goes
// back to 1, not 0, since that light counts too. Percentages are cut to whole numbers: 2 of 3
// gives 66.
TEST(BeeBoard, TheCountRunsToTheNeedThenStartsAgainAtOne) {
    int count = 0;
    std::vector<int> counts, percents;
    for (int k = 0; k < 5; ++k) {
        // CountBeeLight gets the old count and returns the new one, so the caller has to store the
        // result before the next light.
        const BeeBoardCount step = CountBeeLight(count, 3);
        count = step.count;
        counts.push_back(step.count);
        percents.push_back(step.percent);
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 1, 2}));
    EXPECT_EQ(percents, (std::vector<int>{33, 66, 100, 33, 66}));
    // A need of 0 must be caught before the percentage is worked out, as it would be the divisor.
    EXPECT_EQ(CountBeeLight(0, 0).percent, 0) << "a level without a need never fills";
}

TEST(BeeBoard, ASwarmHasThreeFlyersOrTheEventsSize) {
    // Only the first entry names std::pair: it settles the element type of the list, and the bare
    // braces after it are converted to that type.
    for (auto [size, flyers] : {std::pair{0, 3}, {3, 3}, {5, 5}, {7, 7}, {9, 9}})
        EXPECT_EQ(SwarmFlyers(size), flyers) << size;
}

TEST(BeeMakerLanding, TheCellOrANeighbourWithAFruitBecomesABee) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> codes;  // cell, code (other cells empty)
        bool onePair;
        BeeMakerLanding landing;
        // Compared only when the landing is Turn; the -1 and 0 in the Retarget cases are fillers.
        int cell, colour;
    };
    // Cell 20 is row 2, column 4, away from every edge, so its four neighbours 19, 21, 12 and 28
    // all exist. The colour of a chameleon or egg is the last digit of its code: 43 gives 3, 65
    // gives 5.
    const int c = 20;
    const Case cases[] = {
        {"a plain fruit", {{c, 3}}, false, BeeMakerLanding::Turn, c, 3},
        {"a chameleon", {{c, 43}}, false, BeeMakerLanding::Turn, c, 3},
        {"a painted egg", {{c, 65}}, false, BeeMakerLanding::Turn, c, 5},
        {"a painted egg of a one-pair list", {{c, 65}}, true, BeeMakerLanding::Retarget, -1, 0},
        {"a colour ball", {{c, ElementColorBall}}, false, BeeMakerLanding::Retarget, -1, 0},
        {"a butterfly", {{c, 52}}, false, BeeMakerLanding::Retarget, -1, 0},
        {"empty: the fruit before", {{c - 1, 2}, {c + 1, 4}}, false, BeeMakerLanding::Turn, c - 1, 2},
        {"empty: an obstacle before, the fruit after",
         {{c - 1, -5}, {c + 1, 44}},
         false,
         BeeMakerLanding::Turn,
         c + 1,
         4},
        {"empty: the fruit above", {{c - 8, 6}, {c + 8, 1}}, false, BeeMakerLanding::Turn, c - 8, 6},
        {"empty: the cell below, whatever it holds", {{c + 8, 1}}, false, BeeMakerLanding::Turn, c + 8, 1},
        {"empty: an obstacle below", {{c + 8, -5}}, false, BeeMakerLanding::Retarget, -1, 0},
        {"an obstacle cell hands on as well", {{c, -12}, {c + 1, 2}}, false, BeeMakerLanding::Turn, c + 1, 2},
    };
    for (const Case& k : cases) {
        // Fresh arrays for each case: a cell that is not listed has code 0 and no picture.
        std::array<int, kBoardCells> codes{};
        std::array<bool, kBoardCells> pictures{};
        for (auto [cell, code] : k.codes) {
            codes[static_cast<std::size_t>(cell)] = code;
            pictures[static_cast<std::size_t>(cell)] = true;
        }
        const BeeMakerCell got = BeeMakerLandingAt(c, codes, pictures, k.onePair);
        EXPECT_EQ(got.landing, k.landing) << k.what;
        if (k.landing == BeeMakerLanding::Turn) {
            EXPECT_EQ(got.cell, k.cell) << k.what;
            EXPECT_EQ(got.colour, k.colour) << k.what;
        }
    }
    // On the bottom row the cell below is off the board.
    std::array<int, kBoardCells> codes{};
    std::array<bool, kBoardCells> pictures{};
    // Below 68 would be 76, past the end of both arrays, so the edge has to be checked before the
    // lookup. The other neighbours are empty, which leaves sending the flyer on.
    EXPECT_EQ(BeeMakerLandingAt(68, codes, pictures, false).landing, BeeMakerLanding::Retarget);
}

// The first cases fix the order of search by pairs: the winner stands beside the next candidate in
// line. From 20 the order is 20, 28, 21, 19, 12, 13, and -1 means that no place was found.
TEST(MarkFlyerLanding, AGoneFruitHandsTheMarkToTheFirstNeighbourPresent) {
    struct Case {
        const char* what;
        int c;
        bool row;
        std::vector<int> present;
        int landed;
    };
    // A row mark steps by plain index, so from 7 it takes 8, the start of the next row. A column
    // mark checks the row's ends: from 7 it passes over 8 for 6, and from 16 it does not take 15.
    // From 62, cell 70 has a picture, yet 63 is taken.
    const Case cases[] = {
        {"its own fruit", 20, true, {20, 28}, 20},
        {"the fruit below", 20, true, {28, 21}, 28},
        {"the next fruit", 20, true, {21, 19}, 21},
        {"the fruit before", 20, false, {19, 12}, 19},
        {"the fruit above", 20, false, {12, 13}, 12},
        {"up and right", 20, false, {13}, 13},
        {"a row mark at a row's end takes the next index", 7, true, {8}, 8},
        {"a column mark keeps to its row", 7, false, {8, 6}, 6},
        {"a column mark never takes the previous row's end", 16, false, {15}, -1},
        {"a row mark does", 16, true, {15}, 15},
        {"no cell below the bottom rows", 62, true, {70, 63}, 63},
        {"no cell above the top row", 3, true, {}, -1},
    };
    for (const Case& k : cases) {
        std::array<bool, kBoardCells> pictures{};
        for (int cell : k.present) pictures[static_cast<std::size_t>(cell)] = true;
        EXPECT_EQ(MarkFlyerLandingCell(k.c, k.row, pictures), k.landed) << k.what;
    }
}

// The time is the distance to the aim, not to the piece, multiplied by a pace: 310 px at 0.0018 is
// 0.558, and 190 px at 0.0013 is 0.247.
TEST(FlyerPaths, AFlyerSentOnAimsBesideThePieceAndTurnsAlongItsWay) {
    // Straight up to the piece: 10 px above it, turned a full circle; straight down: half of one.
    FlyerPath up = RetargetPath({200, 0}, {200, 300}, false);
    EXPECT_EQ(up.aim, engine::Vec2(200, 310));
    EXPECT_FLOAT_EQ(up.rotation, 360);
    EXPECT_FLOAT_EQ(up.duration, 0.0018f * 310);
    FlyerPath down = RetargetPath({200, 500}, {200, 300}, true);
    EXPECT_FLOAT_EQ(down.rotation, 180);
    EXPECT_FLOAT_EQ(down.duration, 0.0013f * 190) << "faster once the first swarm has flown";
    // From the side it stops 10 px short on the flyer's side.
    EXPECT_EQ(RetargetPath({0, 310}, {200, 300}, false).aim, engine::Vec2(190, 310));
    // The sideways shift follows the side the flyer comes from: from x 0 the aim is 190, from x
    // 400 it is 210. With equal x, as in the vertical flights above, there is none.
    EXPECT_EQ(RetargetPath({400, 310}, {200, 300}, false).aim, engine::Vec2(210, 310));
}

}  // namespace
