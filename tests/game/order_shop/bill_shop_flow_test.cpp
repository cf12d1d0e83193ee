// The order shop played as a player meets it: opened from the map, orders served for their price
// and tip, boards moving up and waits bringing new orders, dishes cooked from won materials, the
// notices, and nothing owed lost when the shop closes at a bad moment.
#include <rapidjson/document.h>

#include "app/order_commands.h"
#include "app/terminal_view.h"
#include "engine/base/log.h"
#include "engine/testing/fake_java.h"
#include "engine/scene/label.h"
#include "engine/scene/progress_timer.h"
#include "engine/scene/ui_button.h"
#include "engine/testing/host_registry.h"
#include "game/order_shop/bill_daily_record.h"
#include "game/order_shop/bill_gift_show.h"
#include "game/order_shop/bill_lack_layer.h"
#include "game/order_shop/bill_little_gift_show.h"
#include "game/order_shop/bill_quit_level.h"
#include "game/order_shop/bill_shop_layer.h"
#include "game/order_shop/bill_shop_make.h"
#include "game/order_shop/order_gift_grants.h"
#include "game/shell/preload_assets.h"
#include "tests/game/map/map_env.h"

using namespace engine;

namespace {

// Each test saves slot values, opens the map and the shop over it, presses buttons by their tag
// paths and then compares GlobalData, the order dump and the nodes on screen. Order, Waiting and
// Join build the saved values; OpenShop feeds them in and starts collecting log lines. Saved data
// often changes at the press while boards, coins and windows take time to follow, so whether a
// check stands before or after a wait is part of what it tests. Several tests loop over cases and
// open a new map for each one.
constexpr int T = 1800000000;  // the map fixture's clock start

// An order slot's saved values: customer, the three dishes, the gift flag and the three timers.
std::vector<std::pair<std::string, int>> Order(int slot, int customer, std::array<int, 3> dishes,
                                               int expressStart, int gift = 0) {
    // Index 0 is the customer, 1 to 3 the dishes with 0 for none, and 6 the gift flag. Both wait
    // timers are zero, which marks the slot as holding an order and not a wait.
    const std::string s = std::to_string(slot);
    return {{"FoodBill_" + s + "_0", customer},  {"FoodBill_" + s + "_1", dishes[0]},
            {"FoodBill_" + s + "_2", dishes[1]}, {"FoodBill_" + s + "_3", dishes[2]},
            {"FoodBill_" + s + "_6", gift},      {"m_BillTimeCreate_" + s + "_0", expressStart},
            {"m_BillTimeCreate_" + s + "_1", 0}, {"m_BillTimeCreate_" + s + "_2", 0}};
}

// The counterpart of Order: no creation time, but a start and a length in seconds. Waiting(2, T -
// 100, 600) has 500 s left when the clock stands at T.
std::vector<std::pair<std::string, int>> Waiting(int slot, int start, int length) {
    const std::string s = std::to_string(slot);
    return {{"m_BillTimeCreate_" + s + "_0", 0},
            {"m_BillTimeCreate_" + s + "_1", start},
            {"m_BillTimeCreate_" + s + "_2", length}};
}

class OrderShopFlow : public MapFlow {
protected:
    using Saved = std::vector<std::pair<std::string, int>>;
    // Keeps the order of the parts, so a value in a later part stands behind the same key in an
    // earlier one.
    static Saved Join(std::initializer_list<Saved> parts) {
        Saved all;
        for (const Saved& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    }
    // The map at newest level 12 (unless the values say otherwise) and the shop opened from it.
    void OpenShop(Saved saved) {
        // Inserted at the front so that the caller's own level or coins come after these defaults.
        saved.insert(saved.begin(), {"Mode1_Level", 12});
        saved.insert(saved.begin(), {"m_iQianBi", 1000});
        OpenMap(saved);
        for (const char* armature :
             {"Export/CoinGetAni", "Export/Light", "OrderShop/Order_Cook", "OrderShop/Order_Machine",
              "OrderShop/Food_Ready", "OrderShop/Order_Drink"})
            RegisterArmatureEntry(armature);
        // Emptied at each opening, so a count of log lines covers the current shop and not the
        // cases before it.
        logLines.clear();
        // Installed once per test. A second call would store this test's own sink as the previous
        // one, and TearDown could not put the earlier sink back. The sink holds a pointer to the
        // fixture, so it must be gone before the fixture is.
        if (!sinkSet)
            previousSink = setLogSink([this](const std::string& line) { logLines.push_back(line); });
        sinkSet = true;
        Press("89/3/51");
        harness.wait(0.5);
        ASSERT_NE(Shop(), nullptr);
    }
    void TearDown() override {
        MapFlow::TearDown();
        // The harness goes after this; what it logs on its way out goes to the earlier sink.
        if (sinkSet) setLogSink(previousSink);
        sinkSet = false;
    }
    BillShopLayer* Shop() const {
        return Show() ? dynamic_cast<BillShopLayer*>(Show()->getChildByTag(HudPopupTag)) : nullptr;
    }
    void Press(const std::string& path) {
        std::string error;
        ASSERT_TRUE(harness.press(path, &error)) << error;
    }
    static std::string Slot(int slot) { return "89/800/2/" + std::to_string(slot); }
    rapidjson::Document Dump() {
        rapidjson::Document doc;
        doc.Parse(pelmora::DumpOrders(harness).c_str());
        return doc;
    }
    std::size_t LogLinesWith(const std::string& text) const {
        std::size_t n = 0;
        // Counts lines, not occurrences: a line that holds the text twice adds one.
        for (const std::string& line : logLines) n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
    int Coins() const { return GlobalData::instance()->getTotalCoin(); }
    // Expects the shop to be gone after 0.5 s, so it suits moments when nothing holds the shop
    // open; a small gift on its way does hold it.
    void CloseShop() {
        Press("89/800/1/1/1");
        harness.wait(0.5);
        ASSERT_EQ(Shop(), nullptr);
    }

    std::vector<std::string> logLines;
    LogSink previousSink;
    bool sinkSet = false;
};

}  // namespace

TEST_F(OrderShopFlow, TheShopOpensFromTheMapAndClosesOnceBringingTheColumnsBack) {
    OpenShop(Order(0, 1, {1, 0, 0}, T));
    EXPECT_EQ(Shop()->WindowType(), WindowTypeMap);
    // Result 12 records the window type the shop was opened from.
    EXPECT_EQ(GlobalData::instance()->GetBillCountResult(12), WindowTypeMap);
    EXPECT_TRUE(Show()->ColumnsOut());
    // The reference keeps the shop alive through the second close, whatever the first one has
    // already released.
    RefPtr<BillShopLayer> shop(Shop());
    Press("89/800/1/1/1");
    // A second close while it slides away does nothing more.
    shop->NextSceneCallBack(nullptr);
    harness.wait(0.5);
    EXPECT_EQ(Shop(), nullptr);
    EXPECT_FALSE(Show()->ColumnsOut());
    EXPECT_EQ(FakeJava::instance().countCalls("LevelResultCount"), 1u) << "the order shop's document, once";
}

TEST_F(OrderShopFlow, AnOrderPaysItsPriceAndTheTipOfItsBadge) {
    // Drink 1 costs 20 and is in stock.
    struct Case {
        int age;  // seconds since the order was made, before the shop opened
        int paid;
        // On the price of 20 the tips are 10, 4 and 0: half the price for badge 1, less for badge
        // 2 and none for badge 3.
        int badge;
    } cases[] = {{0, 30, 1}, {700, 24, 2}, {1300, 20, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        OpenShop(Join({Order(0, 1, {1, 0, 0}, T - c.age), {{"FoodTotal_1", 1}}}));
        harness.wait(1.0);
        rapidjson::Document doc = Dump();
        ASSERT_TRUE(doc.IsObject());
        EXPECT_EQ(doc["slots"][0]["badge"].GetInt(), c.badge);
        EXPECT_EQ(doc["slots"][0]["price"].GetInt(), 20);
        EXPECT_TRUE(doc["slots"][0]["servable"].GetBool());
        // Read after the shop has opened and settled, so the difference is the payment of this one
        // serve.
        const int before = Coins();
        Press(Slot(0) + "/23");
        harness.wait(1.5);
        EXPECT_EQ(Coins(), before + c.paid);
        EXPECT_EQ(GlobalData::instance()->getFoodTotalData(1), 0);
        EXPECT_EQ(GlobalData::instance()->getBillCountTotal(), 1);
        EXPECT_EQ(GlobalData::instance()->getDailyLevelQuest(MissionQuestOrder), 1);
        auto* label = Shop()->CoinLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), std::to_string(Coins()));
    }
}

TEST_F(OrderShopFlow, ServedBoardsLeaveTheBoardsBelowMoveUpAndTheLastSlotWaits) {
    OpenShop(Join({Order(0, 1, {1, 0, 0}, T),
                   Order(1, 2, {21, 0, 0}, T),
                   Waiting(2, T - 100, 600),
                   {{"FoodTotal_1", 1}}}));
    Press(Slot(0) + "/23");
    // The saved slots move at once: slot 1's order is slot 0's, slot 2's wait is slot 1's.
    GlobalData* data = GlobalData::instance();
    // Checked with no wait after the press: the data moves first and the boards slide after it. A
    // close during the slide therefore finds the slots already in their new order.
    EXPECT_EQ(data->getFoodBillData(0, 0), 2);
    EXPECT_EQ(data->getFoodBillData(0, 1), 21);
    EXPECT_EQ(data->getBillCreateTime(1, 1), T - 100);
    EXPECT_EQ(data->getBillCreateTime(1, 2), 600);
    EXPECT_EQ(data->getFoodBillData(2, 0), 0);
    // A second serve while the boards move is refused.
    const int coins = Coins();
    Press(Slot(0) + "/23");
    harness.wait(1.5);
    EXPECT_EQ(Coins(), coins + 30);
    // After the moves the last slot waits, 900 s with one other slot waiting.
    EXPECT_GT(data->getBillCreateTime(2, 1), 0);
    // The length depends on the other waits: with no other slot waiting it is 600 s, as in the
    // next test, and here slot 1 waits already.
    EXPECT_EQ(data->getBillCreateTime(2, 2), 900);
    rapidjson::Document doc = Dump();
    EXPECT_STREQ(doc["slots"][2]["state"].GetString(), "waiting");
    EXPECT_STREQ(doc["slots"][1]["state"].GetString(), "waiting");
    // The waits end: 600 s from its start slot 1 gets a new order at the next check.
    harness.advanceClock(600 - 100 + 5);
    harness.wait(1.5);
    doc = Dump();
    EXPECT_STREQ(doc["slots"][1]["state"].GetString(), "order");
    EXPECT_STREQ(doc["slots"][2]["state"].GetString(), "waiting");
    EXPECT_EQ(Stored("m_BillCount"), 1) << "one order drawn";
}

TEST_F(OrderShopFlow, ClosingRightAfterAServeLosesNothingAndServesNothingTwice) {
    // All three slots hold orders, so after the serve the last slot is the only one waiting and
    // gets 600 s.
    OpenShop(Join({Order(0, 1, {1, 0, 0}, T),
                   Order(1, 2, {21, 0, 0}, T),
                   Order(2, 3, {2, 0, 0}, T),
                   {{"FoodTotal_1", 1}}}));
    harness.wait(1.0);
    const int coins = Coins();
    Press(Slot(0) + "/23");
    // Two frames are too few for the coins and boards to arrive, so the close itself has to settle
    // the payment and start the wait.
    harness.step(2);
    Press("89/800/1/1/1");
    harness.wait(0.5);
    ASSERT_EQ(Shop(), nullptr);
    // Every coin of the payment is credited, and the wait the move scheduled has started.
    EXPECT_EQ(Coins(), coins + 30);
    GlobalData* data = GlobalData::instance();
    EXPECT_EQ(data->getFoodBillData(0, 0), 2);
    EXPECT_EQ(data->getFoodBillData(1, 0), 3);
    EXPECT_GT(data->getBillCreateTime(2, 1), 0);
    EXPECT_EQ(data->getBillCreateTime(2, 2), 600);
    // Reopened, the shop shows the two orders left and the wait: the served order is gone.
    Press("89/3/51");
    harness.wait(0.5);
    ASSERT_NE(Shop(), nullptr);
    rapidjson::Document doc = Dump();
    // The orders of customers 2 and 3 have moved up one slot each. Had the move not been saved,
    // customer 1 would be back with an order already paid.
    EXPECT_EQ(doc["slots"][0]["customer"].GetInt(), 2);
    EXPECT_EQ(doc["slots"][1]["customer"].GetInt(), 3);
    EXPECT_STREQ(doc["slots"][2]["state"].GetString(), "waiting");
}

TEST_F(OrderShopFlow, ADishIsMadeFromWonMaterialsAndABusyMachineRefusesASecond) {
    // Drink 1 takes one of material 1; two are in stock.
    OpenShop(Join({Order(0, 1, {1, 0, 0}, T), {{"FoodMaterail_0", 2}}}));
    Press("89/800/1/1/0");
    harness.wait(0.5);
    auto* menu = dynamic_cast<BillShopMake*>(Shop()->getChildByTag(800));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->Tab(), 1);
    // The part 101 stands for drink 1; the test that asks for drink 2 presses 102 at the same
    // place.
    const std::string make = "89/800/800/1/2/1/1/21/101/1";
    Press(make);
    // The material is taken at the press, 2 - 1 = 1, while the dish reaches the stock when the
    // machine is done.
    EXPECT_EQ(GlobalData::instance()->getMaterialNum(0), 1);
    EXPECT_TRUE(Shop()->MachineBusy(1));
    harness.wait(0.5);
    EXPECT_EQ(Shop()->getChildByTag(800), nullptr);
    // The menu again while the drink cooks: make shows the busy text and takes nothing.
    Press("89/800/1/1/0");
    harness.wait(0.5);
    Press(make);
    // Node 556 is the busy text. The menu stays open after a refused make, so it has to be closed
    // by its own button before the test goes on.
    EXPECT_NE(harness.find("89/800/800/1/556"), nullptr);
    EXPECT_EQ(GlobalData::instance()->getMaterialNum(0), 1);
    Press("89/800/800/1/3/10");
    harness.wait(4.0);
    EXPECT_FALSE(Shop()->MachineBusy(1));
    EXPECT_EQ(GlobalData::instance()->getFoodTotalData(1), 1);
    EXPECT_EQ(GlobalData::instance()->getDailyLevelQuest(MissionQuestDrink), 1);
    // The board sees the new stock: its serve button glows and serves.
    rapidjson::Document doc = Dump();
    EXPECT_TRUE(doc["slots"][0]["servable"].GetBool());
    // Child 88 of the serve button is the glow that marks an order as servable.
    EXPECT_NE(harness.find(Slot(0) + "/23/88"), nullptr);
}

TEST_F(OrderShopFlow, ADishStillCookingWhenTheShopClosesGoesIntoStock) {
    OpenShop(Join({Order(0, 1, {1, 0, 0}, T), {{"FoodMaterail_0", 1}}}));
    Press("89/800/1/1/0");
    harness.wait(0.5);
    Press("89/800/800/1/2/1/1/21/101/1");
    // Long enough for the menu to leave and short enough for the drink to be still cooking, which
    // the next line makes sure of.
    harness.wait(1.0);
    ASSERT_TRUE(Shop()->MachineBusy(1));
    CloseShop();
    // The single material was spent when cooking began, so closing has to hand over the dish and
    // count it for the quest, or the player would lose both.
    EXPECT_EQ(GlobalData::instance()->getFoodTotalData(1), 1);
    EXPECT_EQ(GlobalData::instance()->getMaterialNum(0), 0);
    EXPECT_EQ(GlobalData::instance()->getDailyLevelQuest(MissionQuestDrink), 1);
}

TEST_F(OrderShopFlow, ShortMaterialsOpenTheNoticeWhosePlayStartsTheNewestLevel) {
    OpenShop(Order(0, 1, {1, 0, 0}, T));
    // Set after the shop has opened. At level 12 a flag already set at the opening would start the
    // tutorial, and its steps would stand in the way of the presses below.
    GlobalData::instance()->setOrderTipShow(1);
    Press("89/800/1/1/0");
    harness.wait(0.5);
    Press("89/800/800/1/2/1/1/21/101/1");
    harness.wait(0.5);
    auto* notice = dynamic_cast<BillQuitLevel*>(harness.find("89/800/800/800"));
    ASSERT_NE(notice, nullptr);
    // From level 6 on the notice ends the tutorial; over the map it offers Play.
    EXPECT_EQ(GlobalData::instance()->getOrderTipShow(), 0);
    Node* play = harness.find("89/800/800/800/1/1/2");
    ASSERT_NE(play, nullptr);
    // Full scale means that the button is shown and on offer.
    EXPECT_EQ(play->getScale(), 1.0f);
    Press("89/800/800/800/1/1/2");
    harness.wait(2.5);
    // The newest level is saved as 12 and the current level reads 11, one lower.
    EXPECT_EQ(GlobalData::instance()->GetCurrentLevel(), 11);
    EXPECT_EQ(GlobalData::instance()->GetModeOfCurrent(), ModeNormal);
    EXPECT_EQ(FakeJava::instance().countCalls("LevelResultCount"), 1u) << "the order shop's document, once";
}

TEST_F(OrderShopFlow, AMissingDishOpensItsNoticeAndADishListedTwiceNeedsTwoInStock) {
    struct Case {
        int stock;
        bool served;
        // The stock is shared out from the first dish on. With one drink in stock the first place
        // is covered and the second lacks, giving 0, 1, 0; the empty third place lacks nothing.
        int lacking[3];
    } cases[] = {{1, false, {0, 1, 0}}, {0, false, {1, 1, 0}}, {2, true, {0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stock);
        OpenShop(Join({Order(0, 1, {1, 1, 0}, T), {{"FoodTotal_1", c.stock}}}));
        const int coins = Coins();
        Press(Slot(0) + "/23");
        harness.wait(1.5);
        if (c.served) {
            // Two drinks at 20 make 40, and a fresh order adds half of that as its tip.
            EXPECT_EQ(Coins(), coins + 40 + 20);
            EXPECT_EQ(GlobalData::instance()->getFoodTotalData(1), 0);
            continue;
        }
        auto* notice = dynamic_cast<BillLackLayer*>(Shop()->getChildByTag(800));
        ASSERT_NE(notice, nullptr);
        // Missing counts the places from 1 and the table from 0.
        for (int p = 1; p <= 3; ++p) EXPECT_EQ(notice->Missing(p), c.lacking[p - 1]) << p;
        EXPECT_EQ(Coins(), coins);
        Press("89/800/800/1/1/2");
        harness.wait(0.5);
        EXPECT_EQ(Shop()->getChildByTag(800), nullptr);
    }
}

TEST_F(OrderShopFlow, AStoredDishOutsideThePriceListDropsTheOrderAndTheSlotWaits) {
    OpenShop(Join({Order(0, 1, {15, 0, 0}, T), Order(1, 2, {1, 0, 0}, T), Order(2, 3, {2, 0, 0}, T)}));
    // Dish 15 is not in the price list. The log line must appear once, not again for each later
    // look at the slot.
    EXPECT_EQ(LogLinesWith("outside the tables"), 1u);
    rapidjson::Document doc = Dump();
    // The slot that lost its order waits in place. This differs from a serve, where the boards
    // below move up and the last slot waits.
    EXPECT_STREQ(doc["slots"][0]["state"].GetString(), "waiting");
    EXPECT_EQ(doc["slots"][0]["waitLength"].GetInt(), 600);
    EXPECT_EQ(GlobalData::instance()->getFoodBillData(0, 1), 0);
}

TEST_F(OrderShopFlow, AGiftCustomerWhoseWindowEndedLeavesAndTheLastSlotWaits) {
    OpenShop(
        Join({Order(0, 1, {1, 0, 0}, T - 1300, 1), Order(1, 2, {21, 0, 0}, T), Order(2, 3, {2, 0, 0}, T)}));
    const int coins = Coins();
    harness.wait(2.0);
    GlobalData* data = GlobalData::instance();
    EXPECT_EQ(data->getFoodBillData(0, 0), 2);
    EXPECT_EQ(data->getFoodBillData(1, 0), 3);
    // The order that moved up is a plain one, so the gift flag of the order that left must not
    // remain in slot 0.
    EXPECT_EQ(data->getFoodBillData(0, 6), 0);
    EXPECT_GT(data->getBillCreateTime(2, 1), 0);
    EXPECT_EQ(Coins(), coins);
}

TEST_F(OrderShopFlow, TheThirdServeOfTheDayEarnsTheFirstBoxAndItsBoosters) {
    OpenShop(Join(
        {Order(0, 1, {1, 0, 0}, T),
         {{"FoodTotal_1", 1}, {"m_BillCountTotal", 2}, {"SpecialToolNum_0", 3}, {"SpecialToolNum_1", -1}}}));
    GlobalData* data = GlobalData::instance();
    const int arrows = data->getSpecialToolNum(0);
    Node* box = harness.find("89/800/2/10/1/1");
    ASSERT_NE(box, nullptr);
    // The box is enabled until its gift is earned; afterwards it is disabled and carries child 22.
    EXPECT_TRUE(static_cast<ui::Widget*>(box)->isEnabled());
    Press(Slot(0) + "/23");
    harness.wait(1.5);
    EXPECT_EQ(data->getBillCountTotal(), 3);
    EXPECT_FALSE(static_cast<ui::Widget*>(box)->isEnabled());
    EXPECT_NE(box->getChildByTag(22), nullptr);
    auto* gift = dynamic_cast<BillGiftShow*>(Shop()->getChildByTag(BillShopLayer::kGiftTag));
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->Tier(), 1);
    EXPECT_EQ(Shop()->PlainWayOut(), nullptr) << "the shop waits for its gift";
    Press("89/800/801/2/1");
    harness.wait(1.0);
    Press("89/800/801/3/1");
    EXPECT_EQ(data->getSpecialToolNum(0), arrows + 1);
    // Adding one to -1 would give 0 and turn an unlimited stock into an empty one.
    EXPECT_EQ(data->getSpecialToolNum(1), -1) << "an unlimited stock stays unlimited";
    harness.wait(0.5);
    EXPECT_EQ(Shop()->getChildByTag(BillShopLayer::kGiftTag), nullptr);
}

TEST_F(OrderShopFlow, AGiftOrdersSmallGiftComesFirstAndItsClaimCountsTheOrderOnce) {
    OpenShop(Join({Order(0, 1, {1, 0, 0}, T, 1), {{"FoodTotal_1", 1}, {"m_BillCountTotal", 2}}}));
    harness.wait(0.5);
    ASSERT_NE(harness.find(Slot(0) + "/333"), nullptr) << "the gift pane";
    Press(Slot(0) + "/23");
    // The close waits for the small gift.
    harness.wait(0.8);
    Press("89/800/1/1/1");
    harness.wait(0.5);
    // The shop is still there after a press on its close button, because the small gift is owed
    // and has not been claimed.
    ASSERT_NE(Shop(), nullptr);
    auto* little = dynamic_cast<BillLittleGiftShow*>(Shop()->getChildByTag(BillShopLayer::kGiftTag));
    ASSERT_NE(little, nullptr);
    // The special order counts for its quest at once, but the day's total stays at 2 until the
    // small gift is claimed.
    EXPECT_EQ(GlobalData::instance()->getBillCountTotal(), 2);
    EXPECT_EQ(GlobalData::instance()->getDailyLevelQuest(MissionQuestSpecialOrder), 1);
    harness.wait(1.2);
    // Keeps the gift alive for the second claim, which may come when the shop has already let it
    // go.
    RefPtr<BillLittleGiftShow> keep(little);
    Press("89/800/801/3/1");
    little->GuanbiCallback(nullptr);  // a second claim grants and counts nothing more
    harness.wait(0.5);
    // The total is 3 and not 4, so the second claim counted nothing. The box uses the same tag as
    // the small gift, so the type of the node tells which of the two is showing.
    EXPECT_EQ(GlobalData::instance()->getBillCountTotal(), 3);
    // The third order of the day opens the box after the small gift has gone.
    EXPECT_NE(dynamic_cast<BillGiftShow*>(Shop()->getChildByTag(BillShopLayer::kGiftTag)), nullptr);
}

TEST_F(OrderShopFlow, GiftGrantsKeepALongerLivesWindowAndAnUnlimitedStock) {
    // The longer window wins, and an equal one is renewed: 7200 against a grant of 1800 stays as
    // it is and returns false, while 1800 against 1800 starts again and returns true.
    struct Case {
        unsigned stored;
        unsigned grant;
        unsigned after;
        bool renewed;
    } cases[] = {
        {7200, 1800, 7200, false}, {1800, 1800, 1800, true}, {0, 600, 600, true}, {600, 600, 600, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        GlobalData::ResetForTests();
        GlobalData* data = GlobalData::instance();
        // The stored window began 10 s ago, so the windows of 600 s and more are still running
        // when the grant comes.
        data->setLifeInfiniteRecord(static_cast<unsigned>(Clock::instance().now()) - 10);
        data->setLifeLimitTime(c.stored);
        EXPECT_EQ(GrantOrderGiftLives(c.grant), c.renewed);
        EXPECT_EQ(data->getLifeNum(), -1);
        EXPECT_EQ(data->getLifeLimitTime(), c.after);
    }
    GlobalData* data = GlobalData::instance();
    data->setToolNum(ToolHammer, -1);
    // A plain sum would make -1 + 1 = 0 here, while the limited booster stock below does add up: 4
    // + 2 = 6.
    AddOrderGiftTool(ToolHammer, 1);
    EXPECT_EQ(data->getToolNum(ToolHammer), -1);
    data->setSpecialToolNum(2, 4);
    AddOrderGiftBooster(2, 2);
    EXPECT_EQ(data->getSpecialToolNum(2), 6);
    // The small gift draws lives only while none are unlimited.
    for (int r = 0; r < 40; ++r) {
        EXPECT_LE(BillLittleGiftShow::KindFor(r, true), 8);
        // Without unlimited lives the ten kinds come in turn: 8 gives 9 and 39 gives 10. With them
        // the result stays at 8 or below, which leaves out kinds 9 and 10.
        EXPECT_EQ(BillLittleGiftShow::KindFor(r, false), r % 10 + 1);
    }
    EXPECT_STREQ(BillLittleGiftShow::PictureOf(9), "OrderShop/Odgifi_lihe6.png");
    EXPECT_STREQ(BillLittleGiftShow::PictureOf(7), "Reward_Booster_Hammer.png");
    // A count between two thresholds keeps the lower tier: 4 still belongs to tier 1, which starts
    // at 3, and tier 2 comes with 6.
    const int tiers[][2] = {{3, 1}, {6, 2}, {10, 3}, {4, 1}};
    for (const auto& t : tiers) EXPECT_EQ(BillGiftShow::TierFor(t[0]), t[1]) << t[0];
}

TEST_F(OrderShopFlow, TheTutorialFlagAndTheDaysRollOverAtOpening) {
    // The tutorial holds the day's roll-over back. At level 12 with the flag set it runs and the
    // old day stays; at level 30 the flag is cleared instead, and the day rolls over as it does
    // without a flag.
    struct Case {
        int newest, flag;
        int step, flagAfter;
        bool rolled;
    } cases[] = {{12, 1, 1, 1, false}, {30, 1, 0, 0, true}, {12, 0, 0, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newest);
        OpenMap({{"Mode1_Level", c.newest},
                 {"BillDailyRecord_0", 1},
                 {"BillDailyRecord_1", 4},
                 {"m_BillCountTotal", 7}});
        // Set between opening the map and opening the shop, and the shop is opened by a direct
        // call, so that the shop is what meets this flag.
        GlobalData::instance()->setOrderTipShow(c.flag);
        Show()->BillShopCall(nullptr);
        harness.wait(0.5);
        ASSERT_NE(Shop(), nullptr);
        GlobalData* data = GlobalData::instance();
        EXPECT_EQ(Shop()->TutorialStep(), c.step);
        EXPECT_EQ(data->getOrderTipShow(), c.flagAfter);
        EXPECT_EQ(data->GetBillDailyRecord(0), c.rolled ? 0 : 1);
        // A roll-over clears entry 0, raises the day count from 4 to 5 and sets the day's 7 orders
        // back to 0.
        EXPECT_EQ(data->GetBillDailyRecord(1), c.rolled ? 5 : 4);
        EXPECT_EQ(data->getBillCountTotal(), c.rolled ? 0 : 7);
        // The record window follows a roll-over 0.8 s after the opening.
        harness.wait(0.5);
        EXPECT_EQ(dynamic_cast<BillDailyRecord*>(Shop()->getChildByTag(800)) != nullptr, c.rolled);
    }
    // The record button opens it on any visit.
    Press("89/800/800/10/1/3");
    harness.wait(1.0);
    ASSERT_EQ(Shop()->getChildByTag(800), nullptr);
    Press("89/800/2/10/2");
    harness.wait(0.5);
    EXPECT_NE(dynamic_cast<BillDailyRecord*>(Shop()->getChildByTag(800)), nullptr);
}

TEST_F(OrderShopFlow, TheTerminalShowsTheSlotsWithTheirPaths) {
    // The order has one dish in stock and one missing, so its line of text has to show both marks.
    OpenShop(Join({Order(0, 1, {1, 21, 0}, T), Waiting(1, T, 900), {{"FoodTotal_1", 1}}}));
    harness.wait(1.0);
    const std::string text = pelmora::OrdersViewText(harness);
    EXPECT_NE(text.find("close: press 89/800/1/1/1"), std::string::npos) << text;
    EXPECT_NE(text.find("slot 0 (89/800/2/0): customer 1, dishes 1 (in stock) 21 (missing)"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("press 89/800/2/0/23"), std::string::npos) << text;
    // A few seconds of the 900 have passed, so the text reads between 14:50 and 14:59; the last
    // digit is left open.
    EXPECT_NE(text.find("slot 1 (89/800/2/1): waiting 14:5"), std::string::npos) << text;
    EXPECT_NE(text.find("drinks machine (press 89/800/1/1/0): idle"), std::string::npos) << text;
    // The terminal's outline: the shop on top with its buttons, and the orders' view under it.
    RegisterOrderHostCommands();
    const std::string screen = pelmora::renderScreenText(harness.runningScene(), 200);
    // The registry is shared by the whole process, so the view and the dump are taken out again
    // before the checks that could end the test.
    HostRegistry::instance().removeView("orders");
    HostRegistry::instance().removeDump("orders");
    EXPECT_NE(screen.find("[dialog 89/800: on top"), std::string::npos) << screen;
    EXPECT_NE(screen.find("89/800/1/1/1"), std::string::npos) << screen;
    EXPECT_NE(screen.find("89/800/2/0/23"), std::string::npos) << screen;
    EXPECT_NE(screen.find("[orders]"), std::string::npos) << screen;
}

TEST_F(OrderShopFlow, AFreshPlayersFirstVisitRunsTheTutorialAndItsEndClearsTheFlag) {
    OpenMap(Join({{{"Mode1_Level", 5}, {"m_iOrderTipShow", 1}, {"FoodMaterail_0", 1}, {"m_iQianBi", 100}},
                  Order(0, 1, {1, 0, 0}, T - 50)}));
    for (const char* armature :
         {"Export/CoinGetAni", "Export/Light", "OrderShop/Order_Course", "OrderShop/Food_Ready"})
        RegisterArmatureEntry(armature);
    // The map's hint starts the shown orders' windows now and leads into the shop.
    EXPECT_GE(GlobalData::instance()->getBillCreateTime(0, 0), T);
    Press("89/114/1");
    harness.wait(0.6);
    ASSERT_NE(Shop(), nullptr);
    EXPECT_EQ(Shop()->TutorialStep(), 1);
    ASSERT_NE(harness.find("89/800/112"), nullptr);
    // Outside its tap area a touch does nothing.
    std::string error;
    // The harness is used directly because a refused press is a right outcome here; what matters
    // is that the shop is neither gone nor closing.
    harness.press("89/800/1/1/1", &error);
    harness.wait(0.5);
    ASSERT_NE(Shop(), nullptr);
    EXPECT_FALSE(Shop()->IsClosing());
    Press("89/800/114/1");
    harness.wait(0.4);
    EXPECT_EQ(Shop()->TutorialStep(), 2);
    Press("89/800/114/2");
    harness.wait(0.7);
    EXPECT_EQ(Shop()->TutorialStep(), 3);
    ASSERT_NE(dynamic_cast<BillShopMake*>(Shop()->getChildByTag(800)), nullptr);
    Press("89/800/800/1/2/1/1/21/101/1");
    // The tutorial's cover goes when cooking starts and step 4 comes once the drink is done, which
    // is why the wait is 5 s.
    EXPECT_EQ(harness.find("89/800/112"), nullptr);
    harness.wait(5.0);
    EXPECT_EQ(Shop()->TutorialStep(), 4);
    ASSERT_NE(harness.find("89/800/114/4"), nullptr);
    const int coins = Coins();
    Press("89/800/114/4");
    harness.wait(1.5);
    // The tutorial's serve pays the bare price and counts nowhere else.
    EXPECT_EQ(Coins(), coins + 20);
    EXPECT_EQ(GlobalData::instance()->getBillCountTotal(), 0);
    EXPECT_EQ(GlobalData::instance()->getFoodTotalData(1), 0);
    EXPECT_EQ(GlobalData::instance()->getOrderTipShow(), 0);
    CloseShop();
    // The map's menu has to work again after the shop closes, or the player would be stuck on the
    // map.
    EXPECT_TRUE(Show()->MainMenu()->isEnabled());
}

TEST_F(OrderShopFlow, ShortOfMaterialsTheTutorialNoticeClearsTheFlagFromLevel6Only) {
    const int levels[][2] = {{5, 1}, {6, 0}};
    for (const auto& l : levels) {
        SCOPED_TRACE(l[0]);
        // The same start as the full tutorial but without any material, so the make button leads
        // to the notice and not to the machine.
        OpenMap(Join({{{"Mode1_Level", l[0]}, {"m_iOrderTipShow", 1}}, Order(0, 1, {1, 0, 0}, T)}));
        Press("89/114/1");
        harness.wait(0.6);
        ASSERT_NE(Shop(), nullptr);
        Press("89/800/114/1");
        harness.wait(0.4);
        Press("89/800/114/2");
        harness.wait(0.7);
        Press("89/800/800/1/2/1/1/21/101/1");
        harness.wait(0.5);
        ASSERT_NE(dynamic_cast<BillQuitLevel*>(harness.find("89/800/800/800")), nullptr);
        EXPECT_EQ(GlobalData::instance()->getOrderTipShow(), l[1]);
        // The bot's way out: the notice, the menu, then the shop.
        for (int i = 0; i < 3; ++i) {
            // Follows tag 800 from window to window up to the topmost one. The three passes close
            // the notice, the menu and, when nothing lies over it, the shop.
            Node* top = Shop();
            while (Node* over = top->getChildByTag(800)) top = over;
            // The cast holds as long as each window under tag 800 is a ModalLayer; a window of
            // another type would need its own handling here.
            Node* out = static_cast<ModalLayer*>(top)->PlainWayOut();
            ASSERT_NE(out, nullptr) << i;
            ASSERT_TRUE(harness.tapNode(out));
            harness.wait(0.6);
        }
        EXPECT_EQ(Shop(), nullptr);
        EXPECT_TRUE(Show()->MainMenu()->isEnabled());
    }
}

TEST_F(OrderShopFlow, TheNoticesPlayRightAfterAServeStillCreditsTheCoinsAndCountsTheOrder) {
    // Slot 0 is served; the player at once asks for drink 2, short of its materials, and plays.
    OpenShop(Join({Order(0, 1, {1, 0, 0}, T), Order(1, 2, {2, 0, 0}, T), {{"FoodTotal_1", 1}}}));
    harness.wait(1.0);
    const int coins = Coins();
    Press(Slot(0) + "/23");
    // Pressed with no wait after the serve, so the coins are in flight and the boards are moving
    // when the menu opens.
    Press(Slot(0) + "/1");  // the board that moved up into slot 0: its drink 2
    Press("89/800/800/1/2/1/1/21/102/1");
    ASSERT_NE(dynamic_cast<BillQuitLevel*>(harness.find("89/800/800/800")), nullptr);
    EXPECT_LT(Coins(), coins + 30) << "coins still fly";
    Press("89/800/800/800/1/1/2");
    harness.wait(2.5);
    // Leaving for a level takes the shop away before the coins have landed, so the rest of the
    // payment is credited on the way out.
    EXPECT_EQ(Coins(), coins + 30);
    EXPECT_EQ(GlobalData::instance()->getBillCountTotal(), 1);
    EXPECT_EQ(FakeJava::instance().countCalls("LevelResultCount"), 1u) << "the order shop's document, once";
    // The wait the serve scheduled has started.
    EXPECT_GT(GlobalData::instance()->getBillCreateTime(2, 1), 0);
}

TEST_F(OrderShopFlow, AWaitsOrderOnThe8thServeIsAGiftAndSlidesInARefreshsIsNeither) {
    OpenShop(Join({Order(0, 1, {1, 0, 0}, T),
                   Order(1, 2, {2, 0, 0}, T),
                   Waiting(2, T - 590, 600),
                   {{"m_BillCountTotal", 8}, {"m_iQianBi", 1000}}}));
    // Steps frame by frame until the wait's start is cleared, to catch the new board early in its
    // slide. The limit of 900 frames, 15 s at 60 a second, keeps a wait that does not end from
    // hanging the test.
    for (int frame = 0; frame < 60 * 15 && GlobalData::instance()->getBillCreateTime(2, 1) > 0; ++frame)
        harness.step(1);
    harness.step(3);
    Node* arrived = harness.find(Slot(2));
    ASSERT_NE(arrived, nullptr);
    // The order of the ended wait comes from below, as a gift order.
    EXPECT_LT(arrived->getPositionY(), Shop()->OrderBoard()->getContentSize().height - 90 - 2 * 93);
    harness.wait(0.6);
    EXPECT_EQ(GlobalData::instance()->getFoodBillData(2, 6), 1);
    ASSERT_NE(harness.find(Slot(2) + "/333"), nullptr);
    // A refresh of slot 1 on the same count is not made a gift by the rule, and it comes in place.
    std::srand(3);  // a first value that is no multiple of 10
    ASSERT_NE(std::rand() % 10, 0);
    // The check above used up the first value, so the seed is set again to make it the next one.
    std::srand(3);
    Press(Slot(1) + "/24");
    harness.wait(0.5);
    Press("89/800/800/1/1/3");
    harness.wait(0.4);
    Node* fresh = harness.find(Slot(1));
    ASSERT_NE(fresh, nullptr);
    // Slot 1's resting place is height - 183. An exact match soon after the payment shows that the
    // new board did not slide in.
    EXPECT_EQ(fresh->getPositionY(), Shop()->OrderBoard()->getContentSize().height - 90 - 93);
    EXPECT_EQ(GlobalData::instance()->getFoodBillData(1, 6), 0);
}
