#pragma once
// The order shop's calls into its neighbours: the order generator, the day's roll-over and its
// record window, today's statistics, the statistics document and the ready counts.
namespace engine {
class Node;
}

// Draws a new order into the slot (the caller has counted it with the order counter).
void BillDrawNewOrder(int slot);
// Rolls the daily statistics over (today into yesterday, the best day and the totals).
void BillRollDayOver();
// Adds to a field of today's statistics (and so of the all-time row).
void BillAddTodayStat(int field, int increment);
// How many dishes of a kind (1 drinks, else desserts) can be made now.
int BillReadyDishCount(int kind);
// Hands the order shop's statistics document to the Java side (on every leave).
void BillSendShopStatistics();
// Opens the daily record window over the shop.
void BillShowDailyRecord(engine::Node* shop);
// A field of the daily statistics (row 0 today, 1 yesterday, 2 all time).
int BillRecordField(int row, int field);
