// What the host shows of the order shop: every shown slot, the machines, the stocks, the coins,
// the served count, the record rows and the tutorial step.
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/scene/progress_timer.h"
#include "engine/services/clock.h"
#include "game/order_shop/bill_shop_layer.h"
#include "game/order_shop/bill_shop_rules.h"
#include "game/order_shop/order_shop_links.h"
#include "game/shell/global_data.h"

using namespace engine;

// Writes the shop's state as one JSON object and changes nothing in the shop. What a slot holds
// comes from the layer's slot copies, stocks and coins come from the global data, and the badge,
// the servable mark and the machine percentages are read from the live scene nodes. The clock is
// read once at the start, so the countdowns of one dump agree with each other. Each slot writes a
// different set of keys depending on whether it waits, is empty or holds an order.
std::string BillShopLayer::DumpOrdersJson() const {
    const GlobalData* data = GlobalData::instance();
    const unsigned now = static_cast<unsigned>(Clock::instance().now());
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    // Both countdowns share this minutes and seconds form: 125 seconds left gives 2 and 5, written
    // as 02:05.
    const auto countdown = [&](int start, int length) {
        const int left = BillSecondsLeft(start, length, now);
        w.String((BillTwoDigits(left / 60) + ":" + BillTwoDigits(left % 60)).c_str());
    };
    w.StartObject();
    w.Key("window");
    w.Int(m_iWindowType);
    w.Key("boards");
    w.Int(m_iBoardCount);
    w.Key("slots");
    w.StartArray();
    for (int slot = 0; slot < m_iBoardCount; ++slot) {
        const SlotCopy& s = m_Slots[slot];
        Node* node = SlotNode(slot);
        w.StartObject();
        w.Key("slot");
        w.Int(slot);
        w.Key("path");
        w.String(("2/" + std::to_string(slot)).c_str());
        w.Key("state");
        // A running wait wins over the customer number, so a slot with both is reported as waiting
        // and its order is left out.
        w.String(s.timer[1] > 0 ? "waiting" : s.customer == 0 ? "empty" : "order");
        w.Key("moving");
        w.Bool(NodeMoving(slot));
        if (s.timer[1] > 0) {
            w.Key("wait");
            if (BillPeriodOver(s.timer[1], s.timer[2], now))
                w.String("00:00");
            else
                countdown(s.timer[1], s.timer[2]);
            w.Key("waitLength");
            w.Int(s.timer[2]);
        } else if (s.customer != 0) {
            w.Key("customer");
            w.Int(s.customer);
            w.Key("dishes");
            w.StartArray();
            for (int p = 0; p < 3; ++p) {
                // Invalid places are skipped, so the array can hold fewer than three dishes and
                // its index need not match the place.
                if (!BillDishValid(s.place[p])) continue;
                w.StartObject();
                w.Key("dish");
                w.Int(s.place[p]);
                w.Key("stock");
                w.Int(data->getFoodTotalData(s.place[p]));
                w.Key("inStock");
                w.Bool(PlaceInStock(slot, p));
                w.Key("makeable");
                w.Bool(data->IsFoodReady(s.place[p]) == 1);
                w.EndObject();
            }
            w.EndArray();
            w.Key("gift");
            w.Int(s.gift);
            Node* customer = node ? node->getChildByTag(kCustomerTag) : nullptr;
            int badge = 0;
            // Stops at the first badge found, from the slow tag down to the fast one; 0 stays when
            // the customer or the badge is missing.
            for (int tag = kBadgeSlow; tag >= kBadgeFast && customer; --tag)
                if (customer->getChildByTag(tag)) {
                    badge = tag - 10;
                    break;
                }
            w.Key("badge");
            w.Int(badge);
            w.Key("price");
            w.Int(s.price);
            w.Key("tip");
            // Adding 10 turns the badge number back into the tag that the rate lookup takes.
            w.Int(BillTip(s.price, BillTipRate(badge + 10)));
            w.Key("servable");
            // Reports the ready mark standing on the board, not a fresh stock check, so it is only
            // as current as the last badge refresh.
            w.Bool(node && node->getChildByTag(kAllReadyTag) != nullptr);
            w.Key("countdown");
            // Null means the express window never started or has run out.
            if (s.timer[0] > 0 && !BillPeriodOver(s.timer[0], kBillExpressWindow, now))
                countdown(s.timer[0], kBillExpressWindow);
            else
                w.Null();
        }
        w.EndObject();
    }
    w.EndArray();
    w.Key("machines");
    w.StartArray();
    for (int kind = 1; kind <= 2; ++kind) {
        ProgressTimer* bar = MachineProgress(kind);
        w.StartObject();
        w.Key("kind");
        w.String(kind == 1 ? "drinks" : "desserts");
        w.Key("path");
        w.String(kind == 1 ? "1/1/0" : "1/1/20");
        w.Key("busy");
        w.Bool(MachineBusy(kind));
        w.Key("dish");
        w.Int(m_iCookingDish[kind - 1]);
        w.Key("percent");
        // A missing bar counts as 100, in line with MachineBusy, which calls such a machine idle.
        w.Int(bar ? static_cast<int>(bar->getPercentage()) : 100);
        w.Key("ready");
        w.Int(BillReadyDishCount(kind));
        w.EndObject();
    }
    w.EndArray();
    w.Key("materials");
    w.StartArray();
    for (int m = 0; m < 13; ++m) w.Int(data->getMaterialNum(m));
    w.EndArray();
    w.Key("stock");
    w.StartObject();
    for (int dish = 1; dish <= 30; ++dish) {
        // Dishes with no stock are left out, so a reader must take a missing key as zero.
        if (!BillDishValid(dish) || data->getFoodTotalData(dish) == 0) continue;
        w.Key(std::to_string(dish).c_str());
        w.Int(data->getFoodTotalData(dish));
    }
    w.EndObject();
    w.Key("coins");
    w.Int(data->getTotalCoin());
    // Money of coins still flying, which is not yet part of the coins value above.
    w.Key("coinsInFlight");
    w.Int(m_iCoinsInFlight);
    w.Key("served");
    w.Int(m_iBillCountTotal);
    w.Key("record");
    w.StartArray();
    for (int row = 0; row < 3; ++row) {
        w.StartArray();
        for (int field = 0; field < 11; ++field) w.Int(BillRecordField(row, field));
        w.EndArray();
    }
    w.EndArray();
    w.Key("tutorial");
    w.Int(m_iTipStep);
    w.EndObject();
    // The return value copies the text before the local buffer is destroyed.
    return buffer.GetString();
}
