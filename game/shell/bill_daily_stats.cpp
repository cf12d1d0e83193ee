/*
 * Derives the day's score and rate and moves the statistics rows on by one day, computing in 64
 * bits and clamping to int.
 */
#include "game/shell/bill_daily_stats.h"

#include <climits>

namespace {

int Clamped(long long value) {
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

}  // namespace

int BillDayScore(int fast, int medium, int slow) {
    // Two fast, one medium and one slow order score 60 + 20 + 10 = 90.
    return Clamped(30LL * fast + 20LL * medium + 10LL * slow);
}

int BillFastRate(int fast, int coins) {
    if (coins < 1) return 0;
    // Three fast orders over 45 coins give 300 / 45, cut to 6.
    return Clamped(100LL * fast / coins);
}

void RollBillStatsOver(int rows[kBillStatRows][kBillStatFields]) {
    int* today = rows[BillStatToday];
    int* allTime = rows[BillStatAllTime];
    // The derived fields come before the loop, which copies them to yesterday and clears today.
    today[BillStatScore] = BillDayScore(today[BillStatFast], today[BillStatMedium], today[BillStatSlow]);
    today[BillStatFastRate] = BillFastRate(today[BillStatFast], today[BillStatCoins]);
    if (today[BillStatScore] > allTime[BillStatScore]) allTime[BillStatScore] = today[BillStatScore];
    allTime[BillStatFastRate] = BillFastRate(allTime[BillStatFast], allTime[BillStatCoins]);
    for (int field = 0; field < kBillStatFields; ++field) {
        rows[BillStatYesterday][field] = today[field];
        today[field] = 0;
    }
}
