/*
 * Forwards the order shop's calls to GlobalData and opens the record window itself.
 * order_shop_pending.cpp defines the same functions, so one program can link just one of the two
 * files.
 */
#include "game/order_shop/order_shop_links.h"

#include "engine/scene/node.h"
#include "game/order_shop/bill_daily_record.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"

void BillDrawNewOrder(int slot) { GlobalData::instance()->ReadFoodBillPlist(slot); }

void BillRollDayOver() { GlobalData::instance()->SetBillDailyDataClear(); }

void BillAddTodayStat(int field, int increment) {
    GlobalData::instance()->SetBillDailyDataRecord(0, field, 0, increment);
}

int BillReadyDishCount(int kind) { return GlobalData::instance()->getFoodReadyNum(kind); }

void BillSendShopStatistics() { GlobalData::instance()->SendLevelCountResult(LevelReportOrderShop); }

void BillShowDailyRecord(engine::Node* shop) {
    // Tag 800 marks an open record window; a second call finds it and does not stack another.
    if (!shop || shop->getChildByTag(800)) return;
    if (BillDailyRecord* record = BillDailyRecord::create()) record->OpenOn(shop, 4, 800);
}

int BillRecordField(int row, int field) { return GlobalData::instance()->GetBillDailyDataRecord(row, field); }
