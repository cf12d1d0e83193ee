// The seven-day bonus's rules: the streak across calendar days, the day's reward, how coins
// split into flying pieces, the resets of a new day and a card record's day change.
#include "game/daily/daily_bonus_rules.h"

#include <gtest/gtest.h>

#include "engine/services/key_value_store.h"
#include "engine/testing/harness.h"
#include "game/shell/global_data.h"

// Checks the bonus rules in two ways. The streak, reward and coin split are plain functions fed
// from tables of inputs and expected results. The daily resets and the card's expiry work on
// GlobalData, so their fixture boots a harness, and each test writes old values, runs the rule and
// reads the values back.
TEST(NewDayRule, MovesTheStreakOnlyOnTheNextCalendarDay) {
    // A record holds a month and a day but no year, so the same date a year later reads as the
    // same day and leaves the streak alone. The next day adds one, as 3/10 at streak 2 gives 3 on
    // 3/11. A gap restarts at 1, and so does a sum above 7: 7 + 1 = 8 becomes 1. There is no lower
    // bound, so -5 becomes -4.
    struct Case {
        const char* what;
        int recordMonth, recordDay, streak, month, day;
        bool newDay;
        int expect;
    } cases[] = {
        {"never recorded", 0, 0, 1, 5, 17, true, 1},
        {"never recorded, any saved streak", 0, 0, 6, 1, 1, true, 1},
        {"the next day of a month", 3, 10, 2, 3, 11, true, 3},
        {"a gap of a day", 3, 10, 4, 3, 12, true, 1},
        {"the same day", 3, 10, 4, 3, 10, false, 4},
        {"a year later, same month and day", 7, 4, 5, 7, 4, false, 5},
        {"December 31 to January 1", 12, 31, 3, 1, 1, true, 4},
        {"April 30 to May 1", 4, 30, 1, 5, 1, true, 2},
        {"January 31 to February 1", 1, 31, 2, 2, 1, true, 3},
        {"January 30 to February 1", 1, 30, 2, 2, 1, true, 1},
        {"February 28 to March 1", 2, 28, 2, 3, 1, true, 3},
        {"February 29 to March 1", 2, 29, 2, 3, 1, true, 3},
        {"February 27 to March 1", 2, 27, 2, 3, 1, true, 1},
        {"April 31 does not exist: to May 1 is no step", 4, 31, 2, 5, 1, true, 1},
        {"the last day of a month to the 2nd", 6, 30, 2, 7, 2, true, 1},
        {"the last day to the 1st two months on", 6, 30, 2, 8, 1, true, 1},
        {"January 15 at day 3 to February 20", 1, 15, 3, 2, 20, true, 1},
        {"day 7 then the next day", 8, 8, 7, 8, 9, true, 1},
        {"day 6 then the next day", 8, 8, 6, 8, 9, true, 7},
        {"a stored day beyond the week", 8, 8, 12, 8, 9, true, 1},
        {"a negative stored day stays outside the week", 8, 8, -5, 8, 9, true, -4},
        {"month 13 recorded", 13, 31, 2, 1, 1, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DayChange change = NewDayRule(c.recordMonth, c.recordDay, c.streak, c.month, c.day);
        EXPECT_EQ(change.newDay, c.newDay);
        EXPECT_EQ(change.streak, c.expect);
    }
}

// February counts 29 days in any year, yet the streak table also takes February 28 to March 1 as
// one step. The streak rule therefore can't rest on this length alone.
TEST(NewDayRule, MonthLengthsIgnoreTheYear) {
    const int expect[13] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 0; m <= 12; ++m) EXPECT_EQ(LastDayOfMonth(m), expect[m]) << m;
    // A month outside 1..12 has length 0, which no real day equals, so a record such as 13/31
    // can't pass for a month's end.
    EXPECT_EQ(LastDayOfMonth(13), 0);
    EXPECT_EQ(LastDayOfMonth(-1), 0);
}

TEST(DailyReward, TheWeekAlternatesCoinsAndBoosters) {
    struct Case {
        // Kind 0 is coins, on days 1, 3, 5 and 7; kinds 1 to 3 are the single boosters of days 2,
        // 4 and 6.
        int day, kind, amount;
    } cases[] = {{1, 0, 100}, {2, 1, 1}, {3, 0, 200}, {4, 2, 1}, {5, 0, 300}, {6, 3, 1}, {7, 0, 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        EXPECT_EQ(DailyRewardOf(c.day).kind, c.kind);
        EXPECT_EQ(DailyRewardOf(c.day).amount, c.amount);
    }
    // Outside the week no row is read past the table.
    EXPECT_EQ(DailyRewardOf(0).amount, 100);
    // Days 0 and 8 give the same amount as day 1, so the amount doesn't reveal a bad day;
    // ValidStreakDay does.
    EXPECT_EQ(DailyRewardOf(8).amount, 100);
    EXPECT_FALSE(ValidStreakDay(0));
    EXPECT_FALSE(ValidStreakDay(8));
    EXPECT_TRUE(ValidStreakDay(7));
}

// In each row the piece value divides the total exactly, so no coin is lost: 1500 / 100 = 15
// pieces. 101 falls back to single coins and needs 101 pieces.
TEST(BonusCoins, SplitIntoPiecesOfAFixedValue) {
    struct Case {
        int total, value, pieces;
    } cases[] = {
        {100, 20, 5},  {200, 100, 2}, {300, 100, 3}, {500, 100, 5},    // a plain claim
        {300, 100, 3}, {600, 100, 6}, {900, 100, 9}, {1500, 100, 15},  // claims x3
        {101, 1, 101}, {20, 20, 1},   {0, 20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        EXPECT_EQ(BonusCoinPieceValue(c.total), c.value);
        EXPECT_EQ(BonusCoinPieces(BonusCoinPieceValue(c.total), c.total), c.pieces);
    }
    // A piece value of 0 must not reach a division, and a piece of 100 doesn't fit into 50; both
    // give no pieces.
    EXPECT_EQ(BonusCoinPieces(0, 100), 0);
    EXPECT_EQ(BonusCoinPieces(100, 50), 0);
}

// Each test starts from freshly loaded player data, and GlobalData is reset again afterwards so
// that nothing leaks into the next test.
class DayResets : public ::testing::Test {
protected:
    void SetUp() override {
        engine::HarnessOptions options;
        options.assetRoots = {PELMORA_ASSET_DIR};
        ASSERT_TRUE(harness_.boot(options));
        GlobalData::ResetForTests();
        GlobalData::instance()->LoadPlayerData();
    }
    void TearDown() override {
        harness_.shutdown();
        GlobalData::ResetForTests();
    }
    engine::Harness harness_;
};

TEST_F(DayResets, RunInTheirOrderOnce) {
    GlobalData* data = GlobalData::instance();
    // Each value is first set to something other than its reset value, so a skipped reset shows up
    // below.
    data->SetChallengeLevel(6, 0);
    data->setLifeVideoRecord(4);
    data->setLuckyWheelNum(0);
    data->SetBillDailyRecord(0, 0);
    data->setVideoNum(0, 1);
    data->setVideoNum(1, 0);
    RunDailyResets(1800000123u);
    EXPECT_EQ(data->GetChallengeLevel(6), 3);
    EXPECT_EQ(data->getLifeVideoRecord(), 0);
    EXPECT_EQ(data->getLuckyWheelFree(), 3);
    EXPECT_EQ(data->GetBillDailyRecord(0), 1);
    EXPECT_EQ(data->getVideoNum(0), 10);
    EXPECT_EQ(data->getVideoNum(1), 5);
    // Taller screens have a fourth slot: a fit of 2.0 gives 4 and 1.7 gives 3. The comparison is
    // strict, so exactly 1.8 still gives 3.
    const int slots = data->GetScaleFit() > 1.8f ? 4 : 3;
    for (int i = 0; i < slots; ++i) EXPECT_EQ(data->getBillCreateTime(i, 0), 1800000123) << i;
}

TEST_F(DayResets, ACardEndsOnItsExpiryDayAndNotBefore) {
    GlobalData* data = GlobalData::instance();
    struct Case {
        const char* what;
        int year, month, day;
        bool ends;
    } cases[] = {
        {"a December day before a January expiry", 2026, 12, 20, false},
        {"the day before", 2027, 1, 9, false},
        {"the expiry day", 2027, 1, 10, true},
        {"after it", 2027, 2, 1, true},
        {"a later year, an earlier month", 2028, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Entry 0 marks a held card and entries 1 to 3 are its expiry, 10 January 2027. The year
        // has to be compared first: by month alone, December 2026 would look later than January
        // 2027.
        const int card[6] = {1, 2027, 1, 10, 1, 1};
        for (int i = 0; i < 6; ++i) data->setVipData(i, card[i]);
        data->setAdShow(-2);
        VipCardDayChange(c.year, c.month, c.day);
        // Entries 4 and 5 are cleared at each day change while a card is held, whether or not it
        // ends.
        EXPECT_EQ(data->getVipData(4), 0);
        EXPECT_EQ(data->getVipData(5), 0);
        EXPECT_EQ(data->getVipData(0), c.ends ? 0 : 1);
        EXPECT_EQ(data->getAdShow(), c.ends ? 1 : -2);
    }
    // No card: nothing changes.
    for (int i = 0; i < 6; ++i) data->setVipData(i, 0);
    // With entry 0 at 0 the function must leave entry 4 as it is, so a 1 here would betray an
    // unwanted clear.
    data->setVipData(4, 1);
    VipCardDayChange(2030, 1, 1);
    EXPECT_EQ(data->getVipData(4), 1);
}
