// The order shop's setters: the orders of the slots, the dish stock, the order counters, and the
// values the shop hands to its notices and dialogs.
#include <algorithm>

#include "game/shell/global_data.h"
#include "game/shell/global_data_internal.h"
#include "game/shell/global_data_keys.h"

using global_data_detail::AddClamped;
using global_data_detail::IndexOk;

void GlobalData::setFoodBillData(int slot, int field, int value) {
    // Only fields 0..3 and 6 have a key; the table refuses the others with one log line.
    Save(SavedKeyOf("FoodBill_%d_%d"), slot, field, value);
}

void GlobalData::setFoodTotalData(int dish, int change) {
    if (!IndexOk(dish, 0, 39, "FoodTotal")) return;
    Save(SavedKeyOf("FoodTotal_%d"), dish, std::max(0, AddClamped(m_iFoodTotalData[dish], change)));
}

void GlobalData::setBillCountChange(int change) {
    Save(SavedKeyOf("m_BillCount"), AddClamped(m_BillCount, change));
}

int GlobalData::getFoodLackNum(int place) const {
    return IndexOk(place, 1, 3, "FoodLack") ? m_iFoodLackNum[place] : 0;
}

void GlobalData::setFoodLackNum(int place, int dish) {
    if (IndexOk(place, 1, 3, "FoodLack")) m_iFoodLackNum[place] = dish;
}

void GlobalData::setOrderChooseNum(int slot) {
    if (IndexOk(slot, 0, 3, "order slot")) m_iOrderChooseNum = slot;
}
