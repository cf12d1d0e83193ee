// The shop's paid shortcuts: a waiting slot's next order at once and an order replaced, each for
// 200 coins (the coin shop when they fall short) or a video; one payment per dialog, made on the
// slot the dialog was opened on, and nothing taken when that slot's node is gone.
#include <rapidjson/document.h>

#include "app/java_side.h"
#include "app/order_commands.h"
#include "engine/scene/menu_item.h"
#include "game/order_shop/bill_create_order.h"
#include "game/order_shop/bill_delete_order.h"
#include "game/order_shop/bill_shop_layer.h"
#include "game/shell/preload_assets.h"
#include "game/shop/shop_layer_table.h"
#include "tests/game/map/map_env.h"

using namespace engine;

namespace {

// Opens the shop from the map with three prepared slots, opens a dialog from a slot's own button
// and pays in it by coins or video. The outcome is read from three places: GlobalData for coins,
// times and counters, the stored values, and the JSON dump for each slot's state. Presses are
// spaced by waits because a dialog needs time to come in and to shrink away. Times are compared
// with T, so a slot whose creation time has grown past it holds a newly made order.
constexpr int T = 1800000000;  // the map fixture's clock start

class OrderDialogFlow : public MapFlow {
protected:
    // The fixed slot values are inserted in front of the caller's, while the level and the coins
    // go behind them. In a slot's times, index 0 is when the order was made, 1 when a wait began
    // and 2 how long it lasts.
    void OpenShop(std::vector<std::pair<std::string, int>> saved, int coins) {
        saved.push_back({"Mode1_Level", 12});
        saved.push_back({"m_iQianBi", coins});
        // Slot 0 holds drink 1, slot 1 dessert 21, slot 2 waits 600 s from the start.
        for (const auto& kv : std::vector<std::pair<std::string, int>>{{"FoodBill_0_0", 4},
                                                                       {"FoodBill_0_1", 1},
                                                                       {"FoodBill_0_2", 0},
                                                                       {"FoodBill_0_3", 0},
                                                                       {"m_BillTimeCreate_0_0", T},
                                                                       {"FoodBill_1_0", 5},
                                                                       {"FoodBill_1_1", 21},
                                                                       {"FoodBill_1_2", 0},
                                                                       {"FoodBill_1_3", 0},
                                                                       {"m_BillTimeCreate_1_0", T},
                                                                       {"m_BillTimeCreate_2_1", T},
                                                                       {"m_BillTimeCreate_2_2", 600}})
            saved.insert(saved.begin(), kv);
        OpenMap(saved);
        for (const char* armature :
             {"Export/CoinGetAni", "Export/Light", "Export/CoinShop_Comein", "OrderShop/Food_Ready"})
            RegisterArmatureEntry(armature);
        Press("89/3/51");
        harness.wait(0.5);
        ASSERT_NE(Shop(), nullptr);
    }
    // Gives null when there is no map or the popup on it is not the shop, so tests can use it to
    // see that the shop has closed.
    BillShopLayer* Shop() const {
        return Show() ? dynamic_cast<BillShopLayer*>(Show()->getChildByTag(HudPopupTag)) : nullptr;
    }
    // Each window sits under tag 800 of the one below it: the shop is 89/800, its dialog
    // 89/800/800 and the coin shop over that 89/800/800/800.
    Node* Dialog() const { return Shop() ? Shop()->getChildByTag(800) : nullptr; }
    void Press(const std::string& path) {
        std::string error;
        ASSERT_TRUE(harness.press(path, &error)) << error;
    }
    // The returned document owns its strings, so a string taken from it must be used while the
    // document, or the expression that made it, still lives.
    rapidjson::Document Dump() {
        rapidjson::Document doc;
        doc.Parse(pelmora::DumpOrders(harness).c_str());
        return doc;
    }
    static int Quest(int index) { return GlobalData::instance()->getDailyLevelQuest(index); }
    // The indices used here: 7 for a new order by video, 8 for a new order by coins and 10 for a
    // replaced order by coins.
    static int Counter(int index) { return GlobalData::instance()->GetBillCountResult(index); }
};

}  // namespace

TEST_F(OrderDialogFlow, CoinsPayForANewOrderOrARefreshOnce) {
    // Ending a wait counts for MissionQuestVideoOrder even when coins pay for it.
    struct Case {
        const char* open;  // the button that opens the dialog
        int slot, quest, counter;
    } cases[] = {{"89/800/2/2", 2, MissionQuestVideoOrder, 8},
                 {"89/800/2/0/24", 0, MissionQuestExchangeOrder, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.open);
        OpenShop({}, 1000);
        Press(c.open);
        harness.wait(0.5);
        ASSERT_NE(Dialog(), nullptr);
        EXPECT_EQ(GlobalData::instance()->getOrderChooseNum(), c.slot);
        Press("89/800/800/1/1/3");
        // A second press in the shrink charges nothing more.
        auto* coin = dynamic_cast<MenuItem*>(harness.find("89/800/800/1/1/3"));
        // Calls the item directly, without the harness's press. The total must stay at 1000 - 200
        // = 800, not fall to 600.
        if (coin) coin->activate();
        EXPECT_EQ(GlobalData::instance()->getTotalCoin(), 800);
        EXPECT_EQ(Quest(c.quest), 1);
        EXPECT_EQ(Counter(c.counter), 1);
        harness.wait(0.6);
        EXPECT_EQ(Dialog(), nullptr);
        rapidjson::Document doc = Dump();
        EXPECT_STREQ(doc["slots"][c.slot]["state"].GetString(), "order");
        EXPECT_EQ(Stored("m_BillCount"), 1) << "the slot's new order was drawn";
        // Slot 0's saved order was made at T, so a time of T + 2 or later belongs to the order
        // that replaced it.
        EXPECT_GE(GlobalData::instance()->getBillCreateTime(c.slot, 0), T + 2) << "its window starts now";
        EXPECT_EQ(GlobalData::instance()->getBillCreateTime(c.slot, 1), 0);
    }
}

TEST_F(OrderDialogFlow, TooFewCoinsOpenTheCoinShopUnderTheDialogsWindowType) {
    // One coin short of the price of 200, the nearest total that must still be refused.
    OpenShop({}, 199);
    Press("89/800/2/0/24");
    harness.wait(0.5);
    Press("89/800/800/1/1/3");
    harness.wait(0.5);
    EXPECT_NE(dynamic_cast<ShopLayerTable*>(harness.find("89/800/800/800")), nullptr);
    EXPECT_EQ(GlobalData::instance()->getWindowType(), WindowTypeBillDeleteOrder);
    EXPECT_EQ(GlobalData::instance()->getTotalCoin(), 199);
    EXPECT_EQ(Dump()["slots"][0]["customer"].GetInt(), 4);
    // 1000 coins bought through the store reach the dialog; its coin button then pays.
    harness.wait(1.0);
    // Buys in the coin shop while the dialog stays open below it: 199 + 1000 = 1199, and the later
    // coin press leaves 999.
    Press("89/800/800/800/2/21/4");
    harness.wait(1.5);
    EXPECT_EQ(GlobalData::instance()->getTotalCoin(), 1199);
    Press("89/800/800/800/100/1/1");  // the purchase's complete board: its OK closes the coin shop
    harness.wait(1.5);
    ASSERT_EQ(harness.find("89/800/800/800"), nullptr);
    Press("89/800/800/1/1/3");
    harness.wait(0.6);
    EXPECT_EQ(GlobalData::instance()->getTotalCoin(), 999);
    EXPECT_GE(GlobalData::instance()->getBillCreateTime(0, 0), T + 2) << "a new order in slot 0";
    EXPECT_EQ(Counter(10), 1);
}

TEST_F(OrderDialogFlow, AWatchedVideoPaysAndCountsForTheVideoQuest) {
    // With no coins at all, the video is the one payment that can bring the order.
    OpenShop({}, 0);
    Answer("GetVideoADPlayStatus", "1");
    Press("89/800/2/2");
    harness.wait(0.5);
    Press("89/800/800/1/1/2");
    harness.wait(1.0);
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(Quest(MissionQuestVideo), 1);
    EXPECT_EQ(Quest(MissionQuestVideoOrder), 1);
    EXPECT_EQ(Counter(7), 1);
    EXPECT_STREQ(Dump()["slots"][2]["state"].GetString(), "order");
}

TEST_F(OrderDialogFlow, WithoutAReadyVideoTheFreeButtonIsGrey) {
    OpenShop({}, 0);
    // Answered before the dialog opens, so the button is already grey when it is first looked at.
    Answer("GetVideoADStatus", "0");
    Press("89/800/2/0/24");
    harness.wait(0.5);
    auto* free = dynamic_cast<MenuItem*>(harness.find("89/800/800/1/1/2"));
    ASSERT_NE(free, nullptr);
    EXPECT_FALSE(free->isEnabled());
}

TEST_F(OrderDialogFlow, ASlotWhoseWaitEndedUnderTheDialogTakesNoCoins) {
    OpenShop({}, 1000);
    Press("89/800/2/2");
    harness.wait(0.5);
    // Slot 2 waits 600 s from T, so 700 s ends the wait while the dialog is still open. The shop
    // then draws the order itself, and the dialog has nothing left to sell.
    harness.advanceClock(700);
    harness.wait(1.5);
    ASSERT_STREQ(Dump()["slots"][2]["state"].GetString(), "order");
    Press("89/800/800/1/1/3");
    harness.wait(0.5);
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(GlobalData::instance()->getTotalCoin(), 1000);
    EXPECT_EQ(Quest(MissionQuestVideoOrder), 0);
    EXPECT_EQ(Counter(8), 0);
}

TEST_F(OrderDialogFlow, TheDialogFollowsItsBoardWhenItMovesUp) {
    OpenShop({{"FoodTotal_1", 1}}, 1000);
    harness.wait(1.0);
    // The refresh of slot 1's dessert order is opened, then slot 0 is served under it.
    Press("89/800/2/1/24");
    harness.wait(0.5);
    ASSERT_NE(Dialog(), nullptr);
    // Called directly because the dialog lies over the slot's serve button.
    Shop()->BillFoodGetCoin(0);
    harness.step(5);
    Press("89/800/800/1/1/3");
    // Just the dialog's 200 has been taken; the serve's payment is credited later, as its coins
    // land.
    EXPECT_EQ(GlobalData::instance()->getTotalCoin(), 800 + 0) << "coins of the serve still fly";
    harness.wait(2.0);
    // The dessert order moved up into slot 0 and was replaced there; the wait moved to slot 1.
    rapidjson::Document doc = Dump();
    EXPECT_STREQ(doc["slots"][0]["state"].GetString(), "order");
    EXPECT_GE(GlobalData::instance()->getBillCreateTime(0, 0), T + 4) << "a new order in slot 0";
    // A single draw shows that the moved order was replaced once and that the new waits have
    // brought nothing yet.
    EXPECT_EQ(Stored("m_BillCount"), 1);
    EXPECT_STREQ(doc["slots"][1]["state"].GetString(), "waiting");
    EXPECT_STREQ(doc["slots"][2]["state"].GetString(), "waiting");
}
