#pragma once
// The order shop's daily statistics: three rows of eleven fields (today, yesterday, all time),
// and the day's derived figures, as plain rules the state object and the report card share.

// Rows of the daily statistics.
enum BillStatRow {
    BillStatToday = 0,
    BillStatYesterday = 1,
    BillStatAllTime = 2,
};
inline constexpr int kBillStatRows = 3;

// Fields of a row.
enum BillStatField {
    BillStatScore = 0,  // the day's score (all time: the best day)
    BillStatCoins = 1,  // price plus tip of every order served
    BillStatTips = 2,
    BillStatOrders = 3,
    BillStatDesserts = 4,
    BillStatDrinks = 5,
    BillStatFast = 6,    // served with the 50 % tip
    BillStatMedium = 7,  // served with the 20 % tip
    BillStatSlow = 8,    // served without a tip
    BillStatGiftOrders = 9,
    BillStatFastRate = 10,  // 100 x fast orders / coins
};
inline constexpr int kBillStatFields = 11;

// 30 points per fast, 20 per medium and 10 per slow order, held in 32 bits.
int BillDayScore(int fast, int medium, int slow);
// 100 x fast / coins in whole numbers toward zero; 0 while the coins are below 1. The coins, not
// the orders, are the divisor: the rate is what the report has always shown.
int BillFastRate(int fast, int coins);

// The roll-over of the rows, in place: today's score and rate are computed, the best score and
// the all-time rate follow, yesterday takes today and today starts at 0.
void RollBillStatsOver(int rows[kBillStatRows][kBillStatFields]);
