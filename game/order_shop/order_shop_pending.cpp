/*
 * Gives the order shop a fixed order per slot and its own count of ready dishes, while the
 * statistics and record-window calls just write a log line. It defines the same functions as
 * order_shop_links.cpp, so the two cannot be linked together.
 */
#include "game/order_shop/order_shop_pending.h"

#include "engine/base/log.h"
#include "game/shell/global_data.h"

using engine::log;

void BillDrawNewOrder(int slot) {
    log("order shop: the order generator is not in the game yet; slot %d gets a plain order", slot);
    GlobalData* data = GlobalData::instance();
    // Place 0 holds the customer: slot 2 gets customer 3, who asks for drink 1 alone.
    data->setFoodBillData(slot, 0, 1 + slot);
    data->setFoodBillData(slot, 1, 1);
    data->setFoodBillData(slot, 2, 0);
    data->setFoodBillData(slot, 3, 0);
}

void BillRollDayOver() {
    log("order shop: the day's roll-over of the statistics is not in the game yet");
}

void BillAddTodayStat(int field, int increment) {
    log("order shop: today's statistics are not in the game yet (field %d, +%d)", field, increment);
}

int BillReadyDishCount(int kind) {
    // Counted here until the shared count comes; the same rule as the recipe check.
    const GlobalData* data = GlobalData::instance();
    const int first = kind == 1 ? 1 : 21;
    int ready = 0;
    // Summing the results counts dishes as long as IsFoodReady returns 0 or 1.
    for (int dish = first; dish < first + 10; ++dish) ready += data->IsFoodReady(dish);
    return ready;
}

void BillSendShopStatistics() {
    log("order shop: the order-shop statistics document is not in the game yet");
}

void BillShowDailyRecord(engine::Node*) {
    log("order shop: the daily record window is not in the game yet");
}

int BillRecordField(int, int) {
    return 0;
}
