/*
 * Buys and closes the pass dialog, both straight on a recording opener and inside the coin shop,
 * and checks what the purchase changes and who is told. The tests set the pass state in
 * GlobalData, open the dialog, press its buttons by path and let time run until the store call is
 * answered. Lives and pass data change in GlobalData on that answer, even if the dialog has gone
 * by then. The opener's calls list fills only later, when the reward panel closes, so the two are
 * checked at different moments.
 */
#include "game/events/zelt_pass_pack.h"

#include "game/shell/game_constants.h"
#include "game/shop/shop_layer_table.h"
#include "tests/game/shop/shop_env.h"

using Strings = std::vector<std::string>;

namespace {

// Under this path /1/1/1 closes, /1/1/2 buys and /100/1/1 is the reward panel's OK.
constexpr const char* kPack = "50/8";

}  // namespace

class ZeltPassPackTest : public ShopTest {
protected:
    // The window type must be in GlobalData before the dialog opens, since the dialog keeps the
    // one it was built with. Null means that it did not open.
    ZeltPassPack* Open(int windowType) {
        GlobalData::instance()->setWindowType(windowType);
        if (!OpenZeltPassPack(opener, opener)) return nullptr;
        harness.step();
        return Pack();
    }
    ZeltPassPack* Pack() const { return dynamic_cast<ZeltPassPack*>(opener->getChildByTag(ZeltPassPack::kTag)); }
};

TEST_F(ZeltPassPackTest, TheActivationComesWithTheStoresReportAndOnlyTheRewardPanelCallsTheOpenerBack) {
    struct Case {
        int windowType;
        bool buy;
        // Compared whole and letter for letter, so an extra, missing or differently spelled
        // callback fails the case.
        Strings calls;
        const char* windowLabel;
    } cases[] = {
        {WindowTypeRelife, false, {}, ""},  // a plain close calls nobody
        {WindowTypeRelife, true, {"GuanbiCallback"}, "ShopTable"},
        {WindowTypeMap, false, {}, ""},
        {WindowTypeMap, true, {"UpdateLifeNum 0 0"}, "Life_Buy"},
        {WindowTypeEnterLevel, false, {}, ""},
        {WindowTypeEnterLevel, true, {"ZeltPassBuySuccessBack"}, "Relife"},
        {WindowTypeLevelBoard, true, {"ZeltPassBuyScuccessBack"}, "ZeltPassLayer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.windowType) + (c.buy ? " bought" : " closed"));
        GlobalData* data = GlobalData::instance();
        data->setLifeMax(5);
        // Starting from 2 of 5 lives tells a refill from an addition: the purchase must end at 8
        // of 8, where adding 3 would give 5.
        data->setLifeNum(2);
        // A bought case leaves the pass at 1, and an active pass cannot be bought again, so the
        // state goes back to 0 for the next case.
        data->setZeltPassData(1, 0);
        data->setAdShow(1);
        const int coins = data->getTotalCoin();
        opener->calls.clear();
        ZeltPassPack* pack = Open(c.windowType);
        ASSERT_NE(pack, nullptr);
        EXPECT_EQ(pack->WindowType(), c.windowType);
        data->setWindowType(WindowTypeMap);  // the pack keeps the window type it was built with
        if (c.buy) {
            Press(std::string(kPack) + "/1/1/2");
            EXPECT_EQ(StoreCalls(), 1u);
            EXPECT_EQ(data->getLifeMax(), 5);  // nothing before the store's answer
            harness.wait(1.5);
            EXPECT_TRUE(pack->Activated());
            EXPECT_EQ(data->getLifeMax(), 8);
            EXPECT_EQ(data->getLifeNum(), 8);
            EXPECT_EQ(data->getTotalCoin(), coins + 2000);
            EXPECT_EQ(data->getZeltPassData(1), 1);
            EXPECT_EQ(data->getAdShow(), -1);
            for (int k = 0; k < 3; ++k) EXPECT_EQ(data->getSpecialToolLimit(k, 0), 3600u) << k;
            EXPECT_EQ(harness.find(std::string(kPack) + "/1"), nullptr) << "the board slid away";
            const std::string java = engine::FakeJava::instance().takeCallsJson();
            EXPECT_NE(java.find(c.windowLabel), std::string::npos) << java;
            EXPECT_TRUE(opener->calls.empty()) << "nobody is called before the panel closes";
            Press(std::string(kPack) + "/100/1/1");  // OK
            pack->GuanbiCallback(nullptr);           // and the close in the same moment: one hand-back
        } else {
            Press(std::string(kPack) + "/1/1/1");
        }
        harness.wait(0.5);
        EXPECT_EQ(Pack(), nullptr);
        EXPECT_EQ(opener->calls, c.calls);
        if (!c.buy) {
            EXPECT_EQ(data->getLifeMax(), 5);
        }
        // Empties the record so that the next case's count of store calls starts at zero.
        engine::FakeJava::instance().takeCallsJson();
    }
}

TEST_F(ZeltPassPackTest, WithThePassActiveThereIsNothingToBuy) {
    GlobalData::instance()->setZeltPassData(1, 1);
    ZeltPassPack* pack = Open(WindowTypeMap);
    ASSERT_NE(pack, nullptr);
    // Calls the handler directly, so the refusal is the dialog's own and does not hang on a button
    // being there to press.
    pack->ToolBuyCallBack(nullptr);
    EXPECT_EQ(StoreCalls(), 0u);
}

TEST_F(ZeltPassPackTest, AFailedPurchaseActivatesNothingAndTheDialogSellsOn) {
    GlobalData* data = GlobalData::instance();
    data->setZeltPassData(1, 0);
    ZeltPassPack* pack = Open(WindowTypeRelife);
    ASSERT_NE(pack, nullptr);
    Answer("BillPayButtonCall", "cancel");
    Press(std::string(kPack) + "/1/1/2");
    pack->ToolBuyCallBack(nullptr);  // a second press while the store answers asks nothing more
    EXPECT_EQ(StoreCalls(), 1u);
    harness.wait(1.1);
    EXPECT_FALSE(pack->Activated());
    EXPECT_EQ(data->getZeltPassData(1), 0);
    EXPECT_EQ(data->getLifeMax(), 5);
    Answer("BillPayButtonCall", "complete");
    // This press gets through only because the cancelled purchase has released the guard that
    // stopped the second press above.
    Press(std::string(kPack) + "/1/1/2");
    harness.wait(1.1);
    EXPECT_TRUE(pack->Activated());
    EXPECT_EQ(data->getLifeMax(), 8);
}

TEST_F(ZeltPassPackTest, AClosedDialogStillGetsItsPassWhenTheStoreAnswersLate) {
    GlobalData* data = GlobalData::instance();
    data->setZeltPassData(1, 0);
    ASSERT_NE(Open(WindowTypeEnterLevel), nullptr);
    Press(std::string(kPack) + "/1/1/2");
    // The store-wait overlay covers the dialog; the store answers after the dialog went.
    Pack()->NextSceneCallBack(nullptr);
    // The dialog leaves within this 0.4 seconds; with the 1.1 below, the store has the same 1.5 as
    // in the bought cases.
    harness.wait(0.4);
    ASSERT_EQ(Pack(), nullptr);
    harness.wait(1.1);
    EXPECT_EQ(data->getZeltPassData(1), 1);
    EXPECT_EQ(data->getLifeNum(), 8);
    EXPECT_EQ(data->getZeltPassData(1), 1);
    EXPECT_TRUE(opener->calls.empty());
}

TEST_F(ZeltPassPackTest, ThePassButtonOfTheCoinShopOpensTheDialogAndItsCloseClosesTheShop) {
    GlobalData* data = GlobalData::instance();
    data->setWelcomePackFlag(0);
    data->setZeltPassData(1, 0);  // a season runs without the pass: the first slot is the pass button
    data->setWindowType(WindowTypeMap);
    ShopLayerTable* shop = ShopLayerTable::create(opener);
    ASSERT_NE(shop, nullptr);
    shop->OpenOn(opener, 4, ShopLayerTableTag);
    harness.wait(0.9);
    Press("50/105/2/21/1");
    auto* pack = dynamic_cast<ZeltPassPack*>(shop->getChildByTag(ZeltPassPack::kTag));
    ASSERT_NE(pack, nullptr);
    // The shop gives the dialog WindowTypeRelife although GlobalData holds WindowTypeMap. That
    // type hands back through GuanbiCallback, which is how the shop comes to close with its
    // dialog.
    EXPECT_EQ(pack->WindowType(), WindowTypeRelife);
    EXPECT_EQ(pack->getLocalZOrder(), ZeltPassPack::kZ);
    shop->ButtonCallZeltPass();  // one dialog at a time
    int packs = 0;
    // Counts the children because a lookup by tag returns one and would not show a second; a match
    // adds 1.
    for (engine::Node* child : shop->getChildren()) packs += child->getTag() == ZeltPassPack::kTag;
    EXPECT_EQ(packs, 1);
    Press("50/105/8/1/1/2");
    harness.wait(1.5);
    EXPECT_EQ(data->getLifeMax(), 8);
    opener->calls.clear();
    Press("50/105/8/100/1/1");
    harness.wait(1.0);
    EXPECT_EQ(opener->getChildByTag(ShopLayerTableTag), nullptr) << "the shop stays after its pass dialog closed";
    // The shop was the map display's: it hands back as it does on its own close.
    EXPECT_EQ(opener->calls, Strings{"ButtonShowMove"});
}
