// The order shop's counts in the state object: the daily statistics rows and their roll-over,
// the orders served today and the dishes that can be made now.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/shell/bill_daily_stats.h"
#include "tests/game/shell/shell_test_env.h"

namespace {

// Builds the key under which the store holds one field of one row, so RecordKey(2, 4) gives
// "BillDailyRecordData_2_4". The tests use it both to seed the store before a load and to see what
// a setter wrote.
std::string RecordKey(int row, int field) {
    return "BillDailyRecordData_" + std::to_string(row) + "_" + std::to_string(field);
}

class BillStats : public ShellTest {
protected:
    // Every field of the three rows, as the state holds them.
    static std::vector<int> Rows(const GlobalData* g) {
        // The result is flat, row after row, so a field of a row sits at row * kBillStatFields +
        // field. The roll-over test relies on this order when it looks up the all-time row.
        std::vector<int> rows;
        for (int row = 0; row < kBillStatRows; ++row)
            for (int field = 0; field < kBillStatFields; ++field)
                rows.push_back(g->GetBillDailyDataRecord(row, field));
        return rows;
    }
};

}  // namespace

// A value other than 0 wins over the increment: with 30 and 5 the field goes from 10 to 30 and all
// time stays at 100. With value 0 the increment is added, and for row 0 it is added to row 2 as
// well. The top is held per row: 2147483640 + 10 stops at 2147483647 while all time still gains
// the full 10.
TEST_F(BillStats, ARecordFieldIsSetByAValueOrRaisedByAnIncrementThatTodayAlsoAddsToAllTime) {
    struct Case {
        const char* what;
        int row, field, value, increment;
        int before[3];  // the field in rows 0, 1, 2 before
        int after[3];
    } cases[] = {
        {"today's increment counts all time too", 0, BillStatCoins, 0, 45, {10, 7, 100}, {55, 7, 145}},
        {"a value sets only its row", 0, BillStatCoins, 30, 5, {10, 7, 100}, {30, 7, 100}},
        {"yesterday's increment stays there", 1, BillStatOrders, 0, 2, {1, 1, 1}, {1, 3, 1}},
        {"all time's increment stays there", 2, BillStatTips, 0, 3, {1, 1, 1}, {1, 1, 4}},
        {"an increment of 0 changes nothing", 0, BillStatTips, 0, 0, {4, 5, 6}, {4, 5, 6}},
        {"a negative increment takes away", 0, BillStatFast, 0, -1, {2, 0, 9}, {1, 0, 8}},
        {"a sum past 32 bits stays at the top",
         0,
         BillStatCoins,
         0,
         10,
         {2147483640, 0, 0},
         {2147483647, 0, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The store must be seeded before Restart, because the new state takes its rows from
        // there. All three rows of the tested field are overwritten, so nothing from the previous
        // case reaches this one.
        for (int row = 0; row < 3; ++row)
            Store().setIntegerForKey(RecordKey(row, c.field).c_str(), c.before[row]);
        GlobalData* g = Restart();
        g->SetBillDailyDataRecord(c.row, c.field, c.value, c.increment);
        // Checking the three rows in memory and in the store catches an increment that spills into
        // the wrong row, and a change that is not saved.
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(g->GetBillDailyDataRecord(row, c.field), c.after[row]) << "row " << row;
            EXPECT_EQ(Stored(RecordKey(row, c.field)), c.after[row]) << "row " << row;
        }
    }
}

TEST_F(BillStats, ABadRowOrFieldReadsZeroAndWritesNothing) {
    GlobalData* g = Loaded();
    // Taken after loading, so that writes made by the load itself do not count.
    const unsigned sets = Store().setCount();
    const std::pair<int, int> bad[] = {{-1, 0}, {3, 0}, {0, -1}, {0, 11}};
    for (auto [row, field] : bad) {
        // The first call takes the path that sets a value, the second the path that adds an
        // increment; both have to refuse the position.
        g->SetBillDailyDataRecord(row, field, 5, 0);
        g->SetBillDailyDataRecord(row, field, 0, 5);
        EXPECT_EQ(g->GetBillDailyDataRecord(row, field), 0);
    }
    // A read of 0 would not reveal a value stored under a key such as "BillDailyRecordData_3_0";
    // the unchanged number of writes does.
    EXPECT_EQ(Store().setCount(), sets);
}

// A fast order is worth 30 points, so 2 fast give 60, and 1 medium with 3 slow add the other 50
// for a score of 110. The rate is fast * 100 / coins in whole numbers: 1 fast for 3 coins gives
// 33, and 7 for 3 gives 233. The best score changes only when the day beats it.
TEST_F(BillStats, TheRollOverScoresTheDayKeepsTheBestAndMovesTodayToYesterday) {
    struct Case {
        const char* what;
        int fast, medium, slow, coins, bestBefore;
        int allFast, allCoins;
        // The score and rate are expected in yesterday's row after the roll-over, best and allRate
        // in the all-time row.
        int score, rate, best, allRate;
    } cases[] = {
        // The rate divides by the coins, not the orders: 200 / 500 rounds to 0.
        {"2 fast, 1 medium, 3 slow for 500 coins", 2, 1, 3, 500, 120, 2, 500, 110, 0, 120, 0},
        {"a better day takes the best score", 4, 0, 0, 100, 90, 10, 200, 120, 4, 120, 5},
        {"a day with no income has rate 0", 3, 0, 0, 0, 0, 3, 0, 90, 0, 90, 0},
        {"an equal score leaves the best", 1, 0, 0, 3, 30, 7, 3, 30, 33, 30, 233},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GlobalData::ResetForTests();
        // Gives the fields different values, such as 1005 for row 1, field 5, so that a copy from
        // the wrong row or field shows. The inputs of the score and the rates are then replaced by
        // those of the case.
        for (int row = 0; row < 3; ++row)
            for (int field = 0; field < kBillStatFields; ++field)
                Store().setIntegerForKey(RecordKey(row, field).c_str(), 1000 * row + field);
        Store().setIntegerForKey(RecordKey(0, BillStatFast).c_str(), c.fast);
        Store().setIntegerForKey(RecordKey(0, BillStatMedium).c_str(), c.medium);
        Store().setIntegerForKey(RecordKey(0, BillStatSlow).c_str(), c.slow);
        Store().setIntegerForKey(RecordKey(0, BillStatCoins).c_str(), c.coins);
        Store().setIntegerForKey(RecordKey(2, BillStatScore).c_str(), c.bestBefore);
        Store().setIntegerForKey(RecordKey(2, BillStatFast).c_str(), c.allFast);
        Store().setIntegerForKey(RecordKey(2, BillStatCoins).c_str(), c.allCoins);
        GlobalData* g = Restart();
        // The roll-over overwrites these rows, so the old values have to be kept for the
        // comparison below.
        const std::vector<int> before = Rows(g);
        g->SetBillDailyDataClear();

        EXPECT_EQ(g->GetBillDailyDataRecord(1, BillStatScore), c.score);
        EXPECT_EQ(g->GetBillDailyDataRecord(1, BillStatFastRate), c.rate);
        EXPECT_EQ(g->GetBillDailyDataRecord(2, BillStatScore), c.best);
        EXPECT_EQ(g->GetBillDailyDataRecord(2, BillStatFastRate), c.allRate);
        // The score and the rate are worked out by the roll-over and are checked above; the loop
        // covers the fields that are carried over unchanged.
        for (int field = 1; field < BillStatFastRate; ++field) {
            EXPECT_EQ(g->GetBillDailyDataRecord(1, field), before[field]) << field;  // yesterday = today
            // The all-time counts must not grow here. Each increment to today was already added to
            // them when it was made, so adding the day again would count it twice.
            EXPECT_EQ(g->GetBillDailyDataRecord(2, field), before[2 * kBillStatFields + field]) << field;
        }
        for (int field = 0; field < kBillStatFields; ++field)
            EXPECT_EQ(g->GetBillDailyDataRecord(0, field), 0);
        // What the roll-over wrote is what a restart reads.
        const std::vector<int> after = Rows(g);
        EXPECT_EQ(Rows(Restart()), after);
    }
}

// The moved values reach the store at once, but the flush is left to the caller.
TEST_F(BillStats, TheRollOverAloneDoesNotFlush) {
    GlobalData* g = Loaded();
    g->SetBillDailyDataRecord(0, BillStatFast, 0, 1);
    // Read after the increment, so that a flush made by that call is not put down to the
    // roll-over.
    const unsigned flushes = Store().flushCount();
    g->SetBillDailyDataClear();
    EXPECT_EQ(Store().flushCount(), flushes);
    EXPECT_EQ(Stored(RecordKey(1, BillStatFast)), 1);
}

TEST_F(BillStats, TheDayScoreAndRateStayIn32Bits) {
    EXPECT_EQ(BillDayScore(2, 1, 3), 110);
    EXPECT_EQ(BillDayScore(2147483647, 0, 0), 2147483647);
    // The lowest int is written as a subtraction because 2147483648 does not fit in an int.
    EXPECT_EQ(BillDayScore(-2147483647, 0, 0), -2147483647 - 1);
    EXPECT_EQ(BillFastRate(2, 500), 0);
    EXPECT_EQ(BillFastRate(7, 3), 233);
    EXPECT_EQ(BillFastRate(-7, 3), -233);  // toward zero
    EXPECT_EQ(BillFastRate(5, 0), 0);
    // Income of zero or less gives rate 0, which also keeps the division away from a zero divisor.
    EXPECT_EQ(BillFastRate(5, -3), 0);
    EXPECT_EQ(BillFastRate(2147483647, 1), 2147483647);
}

TEST_F(BillStats, OrdersServedTodayAddUpAndResetByTheirNegation) {
    GlobalData* g = Loaded();
    g->setBillCountTotal(4);
    g->setBillCountTotal(3);
    EXPECT_EQ(g->getBillCountTotal(), 7);
    EXPECT_EQ(Stored("m_BillCountTotal"), 7);
    // The setter adds its argument, so passing 0 would leave the 7 in place. Adding -7 brings the
    // count to 0.
    g->setBillCountTotal(-g->getBillCountTotal());
    EXPECT_EQ(Restart()->getBillCountTotal(), 0);
}

// Each dish is checked against the whole stock and nothing is set aside for another. With stock
// {2, 2, 1} at level 12, desserts 21 and 22 both count, although together they would need three of
// material 2 and there are two.
TEST_F(BillStats, TheReadyCountCountsTheKindsDishesThatCanBeMadeNow) {
    // The fixture's drink d takes one of material d from level d; dessert 21 + i takes two of
    // material i + 1 and one of material i + 2 from level 11 + i.
    struct Case {
        int newest;
        std::vector<int> stock;  // from stock slot 0
        int drinks, desserts;
    } cases[] = {
        {1, {}, 0, 0},
        {3, {1, 1, 1, 1}, 3, 0},  // drink 4 waits for level 4
        {10, {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1, 1}, 5, 0},
        {12, {2, 2, 1}, 3, 2},
        {40, std::vector<int>(13, 20), 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.newest));
        GlobalData::ResetForTests();
        // The level and the stock go into the store before Loaded, which reads them. A case with
        // no stock leaves the slots unset, and they count as empty.
        Store().setIntegerForKey("Mode1_Level", c.newest);
        for (std::size_t slot = 0; slot < c.stock.size(); ++slot)
            Store().setIntegerForKey(("FoodMaterail_" + std::to_string(slot)).c_str(), c.stock[slot]);
        GlobalData* g = Loaded();
        EXPECT_EQ(g->getFoodReadyNum(1), c.drinks);
        EXPECT_EQ(g->getFoodReadyNum(2), c.desserts);
        EXPECT_EQ(g->getFoodReadyNum(0), c.desserts);  // any kind but 1 is desserts
    }
}
