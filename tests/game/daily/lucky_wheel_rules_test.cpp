// The lucky wheel's rules: where two draws stop the wheel and how often, what each segment
// gives, how life prizes share out between the lives and the stock, the grand prize's window,
// and the spin counter read back from the store.
#include "game/daily/lucky_wheel_rules.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>

#include "game/shell/game_constants.h"

// Integer halving of the sum decides the segment: draws 4 and 5 give 9 / 2 = 4, and draws 9 and 8
// give 17 / 2 = 8.
TEST(LuckyWheelRules, TwoDrawsStopOnTheirMeanRoundedDown) {
    struct Case {
        int a, b, segment;
    };
    const Case cases[] = {
        {0, 0, 0},
        {0, 1, 0},
        {1, 1, 1},
        {4, 5, 4},
        {5, 5, 5},
        {9, 8, 8},
        {9, 9, 9},
        {0, 9, 4},
        {3, 8, 5},
        // Values outside a draw's range never leave the table.
        {-4, 0, 0},
        {25, 30, 9},
    };
    for (const Case& c : cases) EXPECT_EQ(LuckyWheelSegment(c.a, c.b), c.segment) << c.a << "+" << c.b;
}

TEST(LuckyWheelRules, EverySegmentHasItsShareOfTheHundredPairsOfDraws) {
    // The braces zero the counters; without them the increments would start from indeterminate
    // values.
    std::array<int, kWheelSegments> hits{};
    for (int a = 0; a < 10; ++a)
        for (int b = 0; b < 10; ++b) ++hits[LuckyWheelSegment(a, b)];
    // Segment k collects the pairs whose sum is 2k or 2k + 1. Sums 0 and 1 come from 1 + 2 = 3
    // pairs, sums 8 and 9 from 9 + 10 = 19, and segment 9 gets only the pair 9 and 9, since no two
    // draws add up to 19.
    const std::array<int, kWheelSegments> percent = {3, 7, 11, 15, 19, 17, 13, 9, 5, 1};
    EXPECT_EQ(hits, percent);
}

TEST(LuckyWheelRules, TheWheelComesToRestWithItsSegmentUnderThePointer) {
    for (int k = 0; k < kWheelSegments; ++k) {
        const float angle = LuckyWheelStopAngle(k);
        EXPECT_GE(angle, 7 * 360.0f) << "seven whole turns at least";
        // Segment 0 rests at 36 degrees, such as 2520 + 36 = 2556, and segment 9 at a full turn,
        // hence the modulo on the expected side too. The cast drops fractions, so an angle a hair
        // under its whole degree would fail.
        EXPECT_EQ(static_cast<int>(angle) % 360, (36 * (k + 1)) % 360) << k;
    }
}

TEST(LuckyWheelRules, EachSegmentGivesItsPrize) {
    using Kind = WheelPrize::Kind;
    struct Case {
        Kind kind;
        int tool, amount;
        std::string picture, caption;
    };
    // Rows stand in segment order, so a row's place also fixes its odds: the grand prize in the
    // last row comes up for one pair of draws in a hundred.
    const Case cases[kWheelSegments] = {
        {Kind::Booster, ToolDoubleBees, 1, "Reward_Booster_DoubleBees.png", "Reward_Hammer_1.png"},
        {Kind::Lives, 0, 3, "GetLives_LiftIcon.png", "Reward_Hammer_3.png"},
        {Kind::Coins, 0, 200, "Reward_Coins.png", "Reward_Coins_200.png"},
        {Kind::Booster, ToolArrow, 1, "Reward_Booster_Arrow.png", "Reward_Hammer_1.png"},
        {Kind::Lives, 0, 1, "GetLives_LiftIcon.png", "Reward_Hammer_1.png"},
        {Kind::Coins, 0, 1000, "Reward_Coins.png", "Reward_Coins_1000.png"},
        {Kind::Booster, ToolHammer, 1, "Reward_Booster_Hammer.png", "Reward_Hammer_1.png"},
        {Kind::Coins, 0, 100, "Reward_Coins.png", "Reward_Coins_100.png"},
        {Kind::Booster, ToolRainbowBall, 1, "Reward_Booster_RainbowBall.png", "Reward_Hammer_1.png"},
        {Kind::Grand, 0, kWheelGrandAmount, "Reward_Special.png", ""},
    };
    for (int k = 0; k < kWheelSegments; ++k) {
        const WheelPrize& prize = LuckyWheelPrize(k);
        const Case& c = cases[k];
        EXPECT_EQ(prize.kind, c.kind) << k;
        EXPECT_EQ(prize.tool, c.tool) << k;
        EXPECT_EQ(prize.amount, c.amount) << k;
        EXPECT_EQ(prize.picture, c.picture) << k;
        std::string caption;
        // A prize without a caption holds null here, which must not reach snprintf as a format; it
        // is compared as an empty string instead.
        if (prize.caption) {
            char text[64];
            // The caption is itself a format string, filled with the prize's own number.
            std::snprintf(text, sizeof text, prize.caption, prize.captionNumber);
            caption = text;
        }
        EXPECT_EQ(caption, c.caption) << k;
    }
    // Comparing addresses shows that an index out of range yields the very entry of the nearest
    // segment, not a copy of it.
    EXPECT_EQ(&LuckyWheelPrize(-1), &LuckyWheelPrize(0));
    EXPECT_EQ(&LuckyWheelPrize(10), &LuckyWheelPrize(9));
}

TEST(LuckyWheelRules, ALifePrizeFillsTheLivesAndStocksWhatIsLeftOver) {
    struct Case {
        const char* what;
        int lives, maximum, stocked, n;
        WheelLives after;
    };
    // With 4 lives of 5 and a prize of 3, one life fills the gap and two go to the stock.
    // Unlimited lives (-1) and lives above the maximum stay as they are, so the whole prize is
    // stocked. A stock at INT_MAX stays there, as adding to it would overflow.
    const Case cases[] = {
        {"three below the maximum", 1, 5, 0, 3, {4, 0}},
        {"one short of the maximum, three lives", 4, 5, 0, 3, {5, 2}},
        {"exactly to the maximum", 2, 5, 1, 3, {5, 1}},
        {"at the maximum", 5, 5, 2, 3, {5, 5}},
        {"at the maximum, one life", 5, 5, 0, 1, {5, 1}},
        {"unlimited lives", -1, 5, 0, 3, {-1, 3}},
        {"above the maximum", 7, 5, 0, 1, {7, 1}},
        {"none", 0, 5, 0, 1, {1, 0}},
        {"a corrupt stock", 5, 5, INT_MAX, 3, {5, INT_MAX}},
    };
    for (const Case& c : cases) {
        const WheelLives after = LuckyWheelLives(c.lives, c.maximum, c.stocked, c.n);
        EXPECT_EQ(after.lives, c.after.lives) << c.what;
        EXPECT_EQ(after.stocked, c.after.stocked) << c.what;
    }
}

TEST(LuckyWheelRules, TheGrandPrizeStartsAnHourOnlyOverNoLongerWindow) {
    EXPECT_TRUE(LuckyWheelGrandStartsWindow(0));
    EXPECT_TRUE(LuckyWheelGrandStartsWindow(1800));
    // The boundary counts as no longer: exactly 3600 seconds left still starts the new hour, one
    // second more does not.
    EXPECT_TRUE(LuckyWheelGrandStartsWindow(3600));
    EXPECT_FALSE(LuckyWheelGrandStartsWindow(3601));
    EXPECT_FALSE(LuckyWheelGrandStartsWindow(21600));
}

TEST(LuckyWheelRules, TheSpinCounterAndItsGaugeStayInRange) {
    struct Case {
        int stored, counter, percent;
    };
    // The gauge spans 42 to 58 percent, not 0 to 100. It is handed the raw stored value, so it has
    // to limit it itself: 11 reads 58 like 10, and -3 reads 42 like 0.
    const Case cases[] = {{0, 0, 42},   {1, 1, 43},   {5, 5, 50},  {9, 9, 57},
                          {10, 10, 58}, {11, 10, 58}, {-3, 0, 42}, {1000000, 10, 58}};
    for (const Case& c : cases) {
        EXPECT_EQ(ClampWheelCounter(c.stored), c.counter) << c.stored;
        EXPECT_EQ(LuckyWheelGaugePercent(c.stored), c.percent) << c.stored;
    }
}

TEST(LuckyWheelRules, ABoosterGrantKeepsAnUnlimitedStockAndNeverOverflows) {
    struct Case {
        int stock, n, after;
    };
    // A stock of -1 means unlimited; plain addition would turn -1 + 1 into 0, an empty stock.
    // INT_MAX - 1 plus 3 stops at INT_MAX instead of wrapping.
    const Case cases[] = {
        {0, 1, 1}, {4, 2, 6}, {-1, 1, -1}, {INT_MAX, 1, INT_MAX}, {INT_MAX - 1, 3, INT_MAX}};
    for (const Case& c : cases)
        EXPECT_EQ(BoosterStockAfter(c.stock, c.n), c.after) << c.stock << " + " << c.n;
}
