#include "game/order_shop/order_shop_visit.h"

#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"

namespace {
// The counters of the shop's document; 12 is the window type it was opened with.
constexpr int kVisitCounters = 14;
constexpr int kEnterWindowCounter = 12;
}  // namespace

void OrderShopVisit::Open(int windowType) {
    GlobalData* data = GlobalData::instance();
    // Another screen's counts left unsent must not go out as the shop's.
    for (int counter = 0; counter < kVisitCounters; ++counter) data->SetBillCountResult(counter, 0);
    data->SetBillCountResult(kEnterWindowCounter, windowType);
    m_bOpen = true;
}

void OrderShopVisit::Leave() {
    if (!m_bOpen) return;
    m_bOpen = false;
    GlobalData::instance()->SendLevelCountResult(LevelReportOrderShop);
}
