// The painted eggs' rules without a scene: the kind the "Generate" weights draw, the hatch
// colour, a hatched bomb's countdown and where a hatched bear stands.
#include "game/board/egg_rules.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The cumulative weights the level loading makes of a "Generate" list.
void Cumulate(const std::vector<int>& generate, int (&weights)[10]) {
    // weights[k] is the sum of the weights of the first k pairs, so pair k owns the draws from
    // weights[k - 1] up to but not including weights[k]. For {9, 3, 17, 1} that gives 0, 3, 4 and
    // then 4 up to the end.
    weights[0] = 0;
    for (int k = 1; k < 10; ++k) {
        // Pair k keeps its weight at odd index 2k - 1, from 1 for the first pair to 17 for the
        // ninth. A missing weight adds 0, so the sums stay flat after the list ends, and a tenth
        // pair is not read.
        const std::size_t at = static_cast<std::size_t>(2 * (k - 1) + 1);
        weights[k] = weights[k - 1] + (at < generate.size() ? generate[at] : 0);
    }
}

}  // namespace

TEST(EggRules, TheGenerateWeightsGiveEachPairItsShareOfDraws) {
    struct Case {
        const char* name;
        std::vector<int> generate;
        std::vector<int> randoms;
        std::vector<int> kinds;
    };
    // The expected kinds follow the remainder of the random number by the total. With weights 3
    // and 1 the total is 4: 0 to 2 fall to kind 9, 3 falls to 17, 4 wraps to 0 and gives 9 again,
    // 7 wraps to 3 and gives 17.
    const std::vector<Case> cases = {
        {"weights 3 and 1", {9, 3, 17, 1}, {0, 1, 2, 3, 4, 7}, {9, 9, 9, 17, 9, 17}},
        {"a pair of weight 0 never hatches", {9, 0, 17, 5}, {0, 1, 4, 99}, {17, 17, 17, 17}},
        {"with all weights 0 the last pair hatches", {9, 0, 17, 0, 26, 0}, {0, 5, 12345}, {26, 26, 26}},
        {"an empty list hatches nothing", {}, {0, 7}, {0, 0}},
        {"a half pair is no pair", {9}, {0, 3}, {0, 0}},
        {"one pair", {45, 2}, {0, 1, 2}, {45, 45, 45}},
        {"three pairs", {1, 1, 2, 2, 3, 3}, {0, 1, 2, 3, 4, 5, 6}, {1, 2, 2, 3, 3, 3, 1}},
        {"at most nine pairs are read",
         {1, 1, 2, 1, 3, 1, 4, 1, 5, 1, 6, 1, 7, 1, 8, 1, 9, 1, 10, 100},
         {0, 8, 9, 17},
         {1, 9, 1, 9}},
        {"a negative total still draws a pair", {9, -4}, {0, 3, 10}, {9, 9, 9}},
    };
    for (const Case& c : cases) {
        int weights[10];
        Cumulate(c.generate, weights);
        for (std::size_t i = 0; i < c.randoms.size(); ++i)
            EXPECT_EQ(DrawGenerateKind(c.generate, weights, c.randoms[i]), c.kinds[i])
                << c.name << ", random " << c.randoms[i];
    }
}

TEST(EggRules, HatchColoursComeFromTheLevelColours) {
    const int colours[6] = {2, 5, 0, 0, 0, 0};
    // The last two arguments are the number of level colours and the random number. With 2
    // colours, random 3 leaves 1 and picks the second slot, colour 5.
    EXPECT_EQ(HatchColour(1, colours, 2, 0), 2);
    EXPECT_EQ(HatchColour(1, colours, 2, 3), 5);
    const int gap[6] = {3, 4, 0, 6, 0, 0};
    EXPECT_EQ(HatchColour(4, gap, 4, 2), 4);  // an empty slot: the second colour
    EXPECT_EQ(HatchColour(44, gap, 4, 2), 4);
    EXPECT_EQ(HatchColour(34, gap, 4, 2), 3);  // butterflies and mushrooms: the first
    EXPECT_EQ(HatchColour(43, gap, 4, 6), 3);
    // With a count of 0 there is no slot to take a remainder by, and colour 1 is expected.
    const int none[6] = {};
    EXPECT_EQ(HatchColour(1, none, 0, 9), 1);  // no level colour at all
    for (int kind : {1, 2, 3, 4, 5, 6, 34, 43, 44}) EXPECT_TRUE(HatchNeedsColour(kind)) << kind;
    for (int kind : {7, 9, 17, 18, 26, 45}) EXPECT_FALSE(HatchNeedsColour(kind)) << kind;
}

TEST(EggRules, AHatchedBombCountsDownFromFiveToEight) {
    struct Case {
        int movesLeft;
        int k;
        int countdown;
    };
    // With 20 moves left the countdown is 5 + k. With 5 left, k 1 would give 6, more than the
    // moves, so 4, one less than the moves, is expected. With 3 or 0 left, 5 + k stands although
    // it is larger.
    const Case cases[] = {
        {20, 0, 5}, {20, 3, 8}, {5, 0, 5}, {5, 1, 4}, {5, 3, 4}, {3, 0, 5}, {3, 3, 8}, {4, 2, 3}, {0, 1, 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HatchBombCountdown(c.movesLeft, c.k), c.countdown) << c.movesLeft << " moves, k " << c.k;
}

TEST(EggRules, AHatchedBearKeepsItsBlockOnTheBoard) {
    struct Case {
        int cell;
        bool big;
        int anchor;
    };
    // Cells 8 apart share a column. A small bear is moved to column 5 and row 7 at most, so 6 and
    // 7 both give 5, and 71 gives 61. A big bear reaches one cell out on each side, so 0 moves to
    // 9 and 63 to 62.
    const Case cases[] = {
        {71, false, 61}, {71, true, 62},  {0, true, 9},    {0, false, 0},  {6, false, 5},
        {7, false, 5},   {64, false, 56}, {27, false, 27}, {27, true, 27}, {63, true, 62},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BearAnchor(c.cell, c.big), c.anchor) << c.cell << (c.big ? " big" : "");
    // A cell past 71 gives -1 and is not moved back onto the board.
    EXPECT_EQ(BearAnchor(72, false), -1);

    using Body = std::vector<std::pair<int, int>>;
    // The body leaves the anchor out, and the comparison covers the order of the cells as well as
    // their codes.
    EXPECT_EQ(BearBody(61, false), (Body{{62, 17}, {69, 18}, {70, 19}}));
    EXPECT_EQ(BearBody(9, true),
              (Body{{10, 21}, {17, 22}, {18, 23}, {0, 24}, {1, 25}, {2, 26}, {8, 23}, {16, 27}}));
}

TEST(EggRules, OnePictureKindsHaveTheirLook) {
    // The result is a pointer that is null for kinds without such a look, so it is checked before
    // its fields are read.
    const HatchLook* stone = HatchLookOf(15);
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(stone->code, -7);
    EXPECT_STREQ(stone->layer, "obstale2.png");
    EXPECT_STREQ(stone->innerLayer, "obstale3.png");
    ASSERT_NE(HatchLookOf(42), nullptr);
    EXPECT_EQ(HatchLookOf(42)->code, -44);
    for (int kind : {1, 6, 7, 17, 18, 26, 34, 36, 45, 46, 0, 47})
        EXPECT_EQ(HatchLookOf(kind), nullptr) << kind;
    // The flag does not follow from needing a colour: kinds 43 and 44 both need one, yet only 43
    // sets the flag.
    for (int kind : {8, 9, 11, 16, 28, 33, 35, 43}) EXPECT_TRUE(HatchSetsObstacleFlag(kind)) << kind;
    for (int kind : {1, 7, 10, 17, 24, 44}) EXPECT_FALSE(HatchSetsObstacleFlag(kind)) << kind;
}
