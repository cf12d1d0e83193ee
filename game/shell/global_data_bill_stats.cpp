// The order shop's counts: the dishes that can be made now, the orders served today, and the
// daily statistics with their day roll-over.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/assets/plist.h"
#include "engine/base/log.h"
#include "engine/base/value.h"
#include "engine/services/key_value_store.h"
#include "game/shell/bill_daily_stats.h"
#include "game/shell/bill_order_generator.h"
#include "game/shell/global_data.h"
#include "game/shell/global_data_internal.h"
#include "game/shell/global_data_keys.h"

using namespace global_data_detail;

// Keeps the order shop's counters and generates its orders on top of the saved-key store. Getters
// read the member arrays, while setters go through Save or Put with a key row and the indices that
// fill its pattern. Row and slot arguments are range-checked first, and a bad one ends the call
// without a write. Making an order depends on earlier state: the bill count picks a scripted
// order, and a drawn one needs the customer in the preceding slot.
int GlobalData::getFoodReadyNum(int kind) const {
    // Kind 1 covers dishes 1 to 10; every other value covers 21 to 30.
    const int first = kind == 1 ? 1 : 21;
    int ready = 0;
    for (int dish = first; dish < first + 10; ++dish) ready += IsFoodReady(dish);
    return ready;
}

// The argument is added to the current total and does not replace it.
void GlobalData::setBillCountTotal(int delta) {
    Save(SavedKeyOf("m_BillCountTotal"), AddClamped(m_BillCountTotal, delta));
}

int GlobalData::GetBillDailyDataRecord(int row, int field) const {
    if (!IndexOk(row, 0, kBillStatRows - 1, "BillDailyRecordData") ||
        !IndexOk(field, 0, kBillStatFields - 1, "BillDailyRecordData field"))
        return 0;
    return m_iBillDailyDataRecord[row][field];
}

// A non-zero value overwrites the field, ignores increment and leaves the running totals alone.
// Zero selects the increment, so this call cannot set a field to 0 directly. With today at 3 and
// all-time at 40, value 0 and increment 2 store 5 and 42.
void GlobalData::SetBillDailyDataRecord(int row, int field, int value, int increment) {
    if (!IndexOk(row, 0, kBillStatRows - 1, "BillDailyRecordData") ||
        !IndexOk(field, 0, kBillStatFields - 1, "BillDailyRecordData field"))
        return;
    constexpr SavedKeyRow kRecord = SavedKeyOf("BillDailyRecordData_%d_%d");
    if (value != 0) {
        Save(kRecord, row, field, value);
        return;
    }
    if (increment == 0) return;
    Save(kRecord, row, field, AddClamped(m_iBillDailyDataRecord[row][field], increment));
    // Everything added to today also goes into the running totals.
    if (row == BillStatToday) {
        Save(kRecord, BillStatAllTime, field,
             AddClamped(m_iBillDailyDataRecord[BillStatAllTime][field], increment));
    }
}

void GlobalData::SetBillDailyDataClear() {
    int rows[kBillStatRows][kBillStatFields];
    // The roll-over works on a copy, so the members still hold the old best score for the
    // comparison below.
    std::memcpy(rows, m_iBillDailyDataRecord, sizeof rows);
    RollBillStatsOver(rows);
    // One commit, so that a roll-over is never half stored. Nothing is flushed here: the next
    // flushing setter makes it durable.
    engine::KeyValueStore::Transaction saving;
    constexpr SavedKeyRow kRecord = SavedKeyOf("BillDailyRecordData_%d_%d");
    const int best = rows[BillStatAllTime][BillStatScore];
    if (best != m_iBillDailyDataRecord[BillStatAllTime][BillStatScore])
        Put(kRecord, BillStatAllTime, BillStatScore, best);
    // Of the all-time row only the score and this rate are written back; its other fields keep
    // their stored values.
    Put(kRecord, BillStatAllTime, BillStatFastRate, rows[BillStatAllTime][BillStatFastRate]);
    for (int row : {BillStatYesterday, BillStatToday}) {
        for (int field = 0; field < kBillStatFields; ++field) Put(kRecord, row, field, rows[row][field]);
    }
}

void GlobalData::ReadFoodBillPlist(int slot) {
    if (!IndexOk(slot, 0, 3, "FoodBill")) return;
    // Read afresh for every order: the script is only needed while a new order is made.
    const engine::ValueMap food = engine::readPlistDictionary("OrderShop/FoodList.plist");
    std::vector<std::string> script;
    for (const engine::Value& line : engine::valueAt(food, "BillList").asValueVector())
        script.push_back(line.asString());
    std::optional<BillOrder> order = ScriptedBillOrder(m_BillCount, script);
    if (!order) {
        // Column 0 of a slot is the customer and columns 1 to 3 are the dishes.
        int previous = m_iFoodBillData[PreviousBillSlot(slot)][0];
        // Zero passes without a log line, while 8 is logged and then becomes 0.
        if (previous < 0 || previous > 7) {
            engine::log("order shop: slot %d holds customer %d, outside 1..7; the next one is 1",
                        PreviousBillSlot(slot), previous);
            previous = 0;
        }
        order = DrawBillOrder(GetLevelOfCurrent(), previous, [] { return std::rand(); });
    }
    // Customer and dishes are committed together, so a slot never mixes two orders.
    engine::KeyValueStore::Transaction saving;
    constexpr SavedKeyRow kBill = SavedKeyOf("FoodBill_%d_%d");
    Put(kBill, slot, 0, order->customer);
    for (int place = 1; place <= 3; ++place)
        Put(kBill, slot, place, order->dishes[static_cast<std::size_t>(place - 1)]);
}
