/*
 * Plays the coin shop through its buttons and checks what it offers, grants, reports and calls
 * back. Open writes the offer flags and window type into GlobalData before it creates the layer,
 * and the tests then press nodes by path and let simulated time pass. The waits are chosen to fall
 * before or after the store's answer, the sliding boards and the flying coins, so a change to
 * those timings shows up here. Tests that loop share one opener and one GlobalData, so a round
 * closes its shop and compares coins with a total read at its start.
 */
#include "game/shop/shop_layer_table.h"

#include <algorithm>

#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "engine/scene/ui_button.h"
#include "game/shell/game_constants.h"
#include "tests/game/level_dialogs/node_search.h"
#include "tests/game/shop/shop_env.h"

using Kind = ShopOffer::Kind;
using Strings = std::vector<std::string>;

namespace {

// The 50 is kOpenerTag, and 105 is the shop's place under the opener.
constexpr const char* kShop = "50/105";

// Slot 4 gives "50/105/2/21/4". Slots 1 to 6 belong to the first page, so the path finds nothing
// once the full list has replaced it.
std::string SlotPath(int slot) {
    return std::string(kShop) + "/2/21/" + std::to_string(slot);
}

}  // namespace

class CoinShopTest : public ShopTest {
protected:
    // With the defaults neither the welcome pack nor the season pass is on offer, since only pass
    // 0 offers the pass. The flags are overwritten on each call, so a test that needs its current
    // flag has to pass it in. Returns null when the shop can't be created.
    ShopLayerTable* Open(int windowType, int welcome = 0, int pass = -1) {
        GlobalData* data = GlobalData::instance();
        data->setWelcomePackFlag(welcome);
        data->setZeltPassData(1, pass);
        data->setWindowType(windowType);
        ShopLayerTable* shop = ShopLayerTable::create(opener);
        if (!shop) return nullptr;
        shop->OpenOn(opener, 4, ShopLayerTableTag);
        harness.wait(0.9);  // the first page's buttons have grown
        return shop;
    }
    // Looks the shop up anew each time, so the result turns null once the shop has left the
    // opener, which a pointer kept from Open would not show.
    ShopLayerTable* Shop() const {
        return static_cast<ShopLayerTable*>(opener->getChildByTag(ShopLayerTableTag));
    }
    // Finds a row by its tag under the title board, so a row that is scaled to nothing is found as
    // well.
    engine::ui::Button* ListRow(ShopLayerTable* shop, int row) {
        return FindNode<engine::ui::Button>(
            shop->getChildByTag(ShopTitleBoardTag),
            [&](const engine::ui::Button& b) { return b.getTag() == ShopListRowTag + row; });
    }
};

// Pass 0 puts the season pass in slot 1 and moves the welcome pack to slot 2; passes -1 and 1 both
// leave it out. Slots 3 to 6 are the same in all four cases.
TEST_F(CoinShopTest, TheFirstPageOffersDependOnTheWelcomePackAndTheSeasonPass) {
    struct Case {
        int welcome, pass;
        ShopOffer slot1, slot2;
    };
    const ShopOffer pass{Kind::ZeltPass, -1, -1};
    const Case cases[] = {
        {1, -1, {Kind::Product, 16, 0}, {Kind::Product, 2, 2}},
        {0, 1, {Kind::Product, 1, 1}, {Kind::Product, 2, 2}},
        {1, 0, pass, {Kind::Product, 16, 0}},
        {0, 0, pass, {Kind::Product, 2, 0}},
    };
    // The picture row has to be compared too: product 2 comes with row 2 when no pass is offered
    // and with row 0 beside the pass.
    const auto same = [](const ShopOffer& a, const ShopOffer& b) {
        return a.kind == b.kind && a.product == b.product && a.pictureRow == b.pictureRow;
    };
    for (const Case& c : cases) {
        // Gives each case its own number in a failure message: 9, 1, 10 and 0.
        SCOPED_TRACE(c.welcome * 10 + c.pass);
        EXPECT_TRUE(same(ShopLayerTable::FirstPageOffer(1, c.welcome, c.pass), c.slot1));
        EXPECT_TRUE(same(ShopLayerTable::FirstPageOffer(2, c.welcome, c.pass), c.slot2));
        EXPECT_TRUE(same(ShopLayerTable::FirstPageOffer(3, c.welcome, c.pass), {Kind::FreeVideo, -1, 3}));
        EXPECT_TRUE(same(ShopLayerTable::FirstPageOffer(4, c.welcome, c.pass), {Kind::Product, 8, 4}));
        EXPECT_TRUE(same(ShopLayerTable::FirstPageOffer(5, c.welcome, c.pass), {Kind::Product, 9, 5}));
        EXPECT_TRUE(same(ShopLayerTable::FirstPageOffer(6, c.welcome, c.pass), {Kind::FullList, -1, 6}));
    }
    // The built page shows the pictures of its rows.
    ShopLayerTable* shop = Open(WindowTypeMap, 0, 0);
    ASSERT_NE(shop, nullptr);
    // The cast yields null for a missing node and for one of another type, so the next assertion
    // covers both.
    auto* slot2 = dynamic_cast<engine::ui::Button*>(harness.find(SlotPath(2)));
    ASSERT_NE(slot2, nullptr);
    EXPECT_EQ(slot2->getNormalFile(), "CoinShop_Btn7_0.png");
    auto* slot1 = dynamic_cast<engine::ui::Button*>(harness.find(SlotPath(1)));
    ASSERT_NE(slot1, nullptr);
    EXPECT_EQ(slot1->getNormalFile(), "ZeltPass/CoinShop_activate_0.png");
}

// The height falls by 175 for each of the two optional rows that is hidden: 1900 with both, 1725
// with one, 1550 with neither. Row 0 is the welcome pack and row 14 the season pass.
TEST_F(CoinShopTest, TheFullListHoldsEveryPackAndItsHeightFollowsWhatIsOffered) {
    struct Case {
        int welcome, pass, height;
        bool welcomeRow, passRow;
    };
    for (const Case c : {Case{1, 0, 1900, true, true}, Case{0, 0, 1725, false, true},
                         Case{1, 1, 1725, true, false}, Case{0, -1, 1550, false, false}}) {
        SCOPED_TRACE(c.welcome * 10 + c.pass);
        EXPECT_EQ(ShopLayerTable::ListCellHeight(c.welcome, c.pass), c.height);
        EXPECT_EQ(ShopLayerTable::ListRowOffer(0, c.welcome, c.pass).kind,
                  c.welcomeRow ? Kind::Product : Kind::Hidden);
        EXPECT_EQ(ShopLayerTable::ListRowOffer(14, c.welcome, c.pass).kind,
                  c.passRow ? Kind::ZeltPass : Kind::Hidden);
        // Rows 1 to 6 and 8 to 13 sell the product of their own number; row 7 between them is the
        // free video.
        for (int row = 1; row <= 6; ++row)
            EXPECT_EQ(ShopLayerTable::ListRowOffer(row, c.welcome, c.pass).product, row);
        EXPECT_EQ(ShopLayerTable::ListRowOffer(7, c.welcome, c.pass).kind, Kind::FreeVideo);
        for (int row = 8; row <= 13; ++row)
            EXPECT_EQ(ShopLayerTable::ListRowOffer(row, c.welcome, c.pass).product, row);
    }

    // Through the "more" button: the list replaces the first page and sells a pack of its own.
    ShopLayerTable* shop = Open(WindowTypeMap);
    ASSERT_NE(shop, nullptr);
    Press(SlotPath(6));
    ASSERT_TRUE(shop->IsListShown());
    EXPECT_EQ(harness.find(SlotPath(6)), nullptr);
    // A row not on offer keeps its button at scale 0, so the lookup must succeed before the scale
    // is checked.
    engine::ui::Button* hidden = ListRow(shop, 0);
    ASSERT_NE(hidden, nullptr);
    EXPECT_FLOAT_EQ(hidden->getScale(), 0);  // no welcome pack on offer
    engine::ui::Button* warrior = ListRow(shop, 3);
    ASSERT_NE(warrior, nullptr);
    const int coins = GlobalData::instance()->getTotalCoin();
    ASSERT_TRUE(harness.tapNode(warrior));
    EXPECT_EQ(StoreCalls(), 1u);
    // Covers the store's one-second answer and the time the completion board needs to appear.
    harness.wait(1.5);
    EXPECT_EQ(GlobalData::instance()->getTotalCoin(), coins + 13000);
    EXPECT_NE(shop->getChildByTag(ShopCompleteBoardTag), nullptr);
}

// Products 9 and 2 both grant 6000 coins but show different completion pictures, 1 and 3, so the
// picture can't be derived from the amount.
TEST_F(CoinShopTest, APackArrivesWhenTheStoreCompletesItAndTheShopHandsBack) {
    struct Case {
        int slot, product, coins, picture;
    };
    for (const Case c : {Case{4, 8, 1000, 1}, Case{5, 9, 6000, 1}, Case{2, 2, 6000, 3}}) {
        SCOPED_TRACE(c.product);
        opener->calls.clear();
        GlobalData* data = GlobalData::instance();
        // Read in every round, because the packs of earlier rounds stay in the total.
        const int coins = data->getTotalCoin();
        ShopLayerTable* shop = Open(WindowTypeMap);
        ASSERT_NE(shop, nullptr);
        Press(SlotPath(c.slot));
        EXPECT_EQ(shop->PendingProduct(), c.product);
        EXPECT_NE(shop->getChildByTag(purchases::kStoreWaitTag), nullptr);
        EXPECT_EQ(data->getTotalCoin(), coins);  // nothing before the store's answer
        // Just past the store's one-second answer, so the coins are checked before the title board
        // has gone.
        harness.wait(1.1);
        EXPECT_EQ(data->getTotalCoin(), coins + c.coins);
        EXPECT_EQ(engine::FakeJava::instance().countCalls("UmengBuyCount"), 1u);
        EXPECT_NE(FindLabel(shop, std::to_string(coins + c.coins)), nullptr);
        harness.wait(0.5);  // the title board has slid away
        EXPECT_EQ(shop->getChildByTag(ShopTitleBoardTag), nullptr);
        ASSERT_NE(shop->getChildByTag(ShopCompleteBoardTag), nullptr);
        EXPECT_NE(FindPicture(shop, "Shop_Complete_Type" + std::to_string(c.picture) + ".png"), nullptr);
        Press(std::string(kShop) + "/100/1/1");
        harness.wait(0.4);
        EXPECT_EQ(Shop(), nullptr);
        // Only the last call is compared, as other calls may come before the one made on closing.
        EXPECT_EQ(opener->calls.back(), "ButtonShowMove");
        EXPECT_EQ(data->getTotalCoin(), coins + c.coins);  // granted once
        // Empties the record; otherwise the next round would count two UmengBuyCount calls instead
        // of one.
        engine::FakeJava::instance().takeCallsJson();
    }
}

// After either answer the same shop must still sell: the second press goes to the same slot
// without reopening, and only that one adds 1000 coins.
TEST_F(CoinShopTest, ACancelledOrSilentPurchaseGrantsNothingAndTheShopSellsOn) {
    for (const char* answer : {"cancel", "silent"}) {
        SCOPED_TRACE(answer);
        Answer("BillPayButtonCall", answer);
        GlobalData* data = GlobalData::instance();
        const int coins = data->getTotalCoin();
        ShopLayerTable* shop = Open(WindowTypeRelife);
        ASSERT_NE(shop, nullptr);
        Press(SlotPath(4));
        // Long enough for the waiting node to go even under "silent", where no answer ends the
        // wait.
        harness.wait(6.5);
        EXPECT_EQ(data->getTotalCoin(), coins);
        EXPECT_NE(shop->getChildByTag(ShopTitleBoardTag), nullptr);
        EXPECT_EQ(shop->getChildByTag(purchases::kStoreWaitTag), nullptr);
        Answer("BillPayButtonCall", "complete");
        Press(SlotPath(4));
        harness.wait(1.1);
        EXPECT_EQ(data->getTotalCoin(), coins + 1000);
        shop->RemoveitselfCallBack(nullptr);
        harness.step();
        // The fixture resets purchases only between tests, so each round does it for the next.
        purchases::ResetForTests();
    }
}

// For each window type, refreshes says whether a coin change reaches the opener, and closing lists
// the calls made when the shop goes. The two are independent: WindowTypeGameToolBuy gets no
// refresh but does get a call on closing.
TEST_F(CoinShopTest, TheShopCallsItsOpenerAsItsWindowTypeSays) {
    struct Case {
        int windowType;
        bool refreshes;
        Strings closing;
    };
    const Case cases[] = {
        {WindowTypeMap, true, {"ButtonShowMove"}},
        {WindowTypeGameToolBuy, false, {"GetCoinContinuePlayGame"}},
        {WindowTypeRelife, true, {}},
        {WindowTypeMissonDaily, true, {}},
        {WindowTypeBillDeleteOrder, true, {}},
        {WindowTypeBillCreateOrder, true, {}},
        {WindowTypeLuckyWheel, true, {}},
        {WindowTypeLifeBuy, true, {}},
        {WindowTypeBeginToolBuy, true, {}},
        {WindowTypeRelifeFail, true, {}},
        {WindowTypeEnterLevel, false, {}},
        {WindowTypeDailyPopup, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowType);
        opener->calls.clear();
        ShopLayerTable* shop = Open(c.windowType);
        ASSERT_NE(shop, nullptr);
        shop->SetNewCoinChange();
        // The whole list is compared, so a surplus call fails the case just as a missing one does.
        EXPECT_EQ(opener->calls, c.refreshes ? Strings{"SetCoinNewNum"} : Strings{});
        opener->calls.clear();
        Press(std::string(kShop) + "/1/1");
        // The two waits bracket the slide: the shop is still there after 0.2 s and gone by 0.3 s.
        harness.wait(0.2);
        EXPECT_NE(Shop(), nullptr);  // the title board is still sliding away
        harness.wait(0.1);
        EXPECT_EQ(Shop(), nullptr);
        EXPECT_EQ(opener->calls, c.closing);
    }
}

TEST_F(CoinShopTest, TheFreeVideoFliesFiveCoinsAndTheShopWaitsForThemToLand) {
    GlobalData* data = GlobalData::instance();
    // Two videos are left, so the one watched below brings the count to 1.
    data->setVideoNum(0, 2);
    const int coins = data->getTotalCoin();
    ShopLayerTable* shop = Open(WindowTypeRelife);
    ASSERT_NE(shop, nullptr);
    // Cleared after opening, so the five refreshes counted later all come after the press on the
    // video.
    opener->calls.clear();
    Press(SlotPath(3));
    EXPECT_EQ(StoreCalls(), 0u);  // free goods need no store
    // Ends after the video but while the coins are still in the air, which the ignored press below
    // depends on.
    harness.wait(pelmora::JavaSide::kVideoSeconds + 0.4);
    EXPECT_EQ(data->getVideoNum(0), 1);
    EXPECT_EQ(data->getWindowType(), WindowTypeMap);
    Press(std::string(kShop) + "/1/1");  // ignored while coins fly
    // Closing takes at most 0.3 s, so a shop still present after 0.5 s shows that the press had no
    // effect.
    harness.wait(0.5);
    ASSERT_NE(Shop(), nullptr);
    harness.wait(2.0);
    EXPECT_EQ(data->getTotalCoin(), coins + 100);
    // Each landed coin refreshed the opener (window type 4 read at build).
    EXPECT_EQ(std::count(opener->calls.begin(), opener->calls.end(), "SetCoinNewNum"), 5);
    EXPECT_NE(shop->getChildByTag(ShopTitleBoardTag), nullptr);  // the shop sells on
    Press(std::string(kShop) + "/1/1");
    harness.wait(0.3);
    EXPECT_EQ(Shop(), nullptr);
}

// A welcome flag of 1 without a pass puts product 16 in slot 1. Its grant sets the flag to 0 and
// the lives to -1, which stands for unlimited.
TEST_F(CoinShopTest, TheWelcomePackClearsItsFlagAndBigPacksGiveUnlimitedLivesOnTheMap) {
    GlobalData* data = GlobalData::instance();
    ShopLayerTable* shop = Open(WindowTypeMap, 1, -1);
    ASSERT_NE(shop, nullptr);
    Press(SlotPath(1));
    harness.wait(1.1);
    EXPECT_EQ(data->getWelcomePackFlag(), 0);
    EXPECT_EQ(data->getLifeNum(), -1);
    // Searched for rather than compared with the whole list, since the grant may make other calls
    // too.
    EXPECT_NE(std::find(opener->calls.begin(), opener->calls.end(), "UpdateLifeNum -1"), opener->calls.end());
    shop->RemoveitselfCallBack(nullptr);
    harness.step();
    // The next shop offers the beginner pack in the welcome pack's place.
    ASSERT_NE(Open(WindowTypeMap, data->getWelcomePackFlag(), -1), nullptr);
    auto* slot1 = dynamic_cast<engine::ui::Button*>(harness.find(SlotPath(1)));
    ASSERT_NE(slot1, nullptr);
    EXPECT_EQ(FindPicture(slot1, "Limit_once.png"), nullptr);
}

TEST_F(CoinShopTest, EachGrantIsReportedWithWhereItWasBoughtAndThePlayersStateBeforeIt) {
    GlobalData* data = GlobalData::instance();
    // setTotalCoin adds its argument to the total, so the difference is passed to reach exactly
    // 500: from 300 it would add 200.
    data->setTotalCoin(500 - data->getTotalCoin());
    ShopLayerTable* shop = Open(WindowTypeRelife);
    ASSERT_NE(shop, nullptr);
    engine::FakeJava::instance().takeCallsJson();
    Press(SlotPath(4));
    harness.wait(1.1);
    std::string document;
    // Keeps the last LevelResultCount document of kind 4; if none was sent, document stays empty
    // and the prefix check fails.
    for (const engine::FakeJava::Call& call : engine::FakeJava::instance().calls()) {
        if (call.method == "LevelResultCount" && std::get<int>(call.args.at(0)) == 4)
            document = std::get<std::string>(call.args.at(1));
    }
    // rfind from position 0 finds only a match at the very start, so this also fixes the order of
    // the first three members.
    EXPECT_EQ(document.rfind("{\"Iap_Window\":\"Relife\",\"Iap_Type\":\"BuyCoin_1000\",\"Iap_Pay\":1,", 0),
              0u)
        << document;
    // The total before the grant; a report written after it would say 1500.
    EXPECT_NE(document.find("\"c_Coin\":500,"), std::string::npos) << document;
}

// Calls SendIapResult directly, without a shop: inShop 1 gives the in-shop label, and with 0 the
// window type decides between the other two.
TEST_F(CoinShopTest, TheWelcomePackIsReportedByWhereItWasSold) {
    struct Case {
        int windowType, inShop;
        const char* type;
    };
    for (const Case c : {Case{WindowTypeMap, 1, "SuperValue_InShop"},
                         Case{WindowTypeLevelBoard, 0, "SuperValue_Pack_BeginLevel"},
                         Case{WindowTypeRelife, 0, "SuperValue_Pack"}}) {
        SCOPED_TRACE(c.type);
        engine::FakeJava::instance().takeCallsJson();
        GlobalData::instance()->SendIapResult(c.windowType, ProductSuperValuePack, c.inShop);
        const auto& calls = engine::FakeJava::instance().calls();
        ASSERT_EQ(calls.size(), 1u);
        // The closing quote matters: without it "SuperValue_Pack" would also match
        // "SuperValue_Pack_BeginLevel".
        EXPECT_NE(
            std::get<std::string>(calls[0].args.at(1)).find(std::string("\"Iap_Type\":\"") + c.type + "\""),
            std::string::npos);
    }
    // A product without a label reports neither label nor price.
    engine::FakeJava::instance().takeCallsJson();
    GlobalData::instance()->SendIapResult(WindowTypeMap, ProductPack19, 0);
    EXPECT_EQ(std::get<std::string>(engine::FakeJava::instance().calls().at(0).args.at(1)).find("Iap_Type"),
              std::string::npos);
}

// The pass decides first: on offer, it gives "hdwc" or "huodong" with or without the welcome pack.
// Otherwise the welcome flag alone chooses between "1_Welcome_pack" and "2_Beginner".
TEST_F(CoinShopTest, TheShopsArmatureOpensByWhatIsOfferedAndIdlesOnAfterwards) {
    struct Case {
        int welcome, pass;
        const char* opening;
        const char* idle;  // what follows the opening once it completes
    };
    const Case cases[] = {
        {1, 0, "hdwc", "hdwc_daiji"},
        {0, 0, "huodong", "huodong_daiji"},
        {1, -1, "1_Welcome_pack", "Welcome_pack_daiji"},
        {0, 1, "2_Beginner", "3_More_offers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opening);
        GlobalData* data = GlobalData::instance();
        // Repeats the steps of Open without its 0.9 s wait, because the opening movement has to be
        // read before any time passes.
        data->setWelcomePackFlag(c.welcome);
        data->setZeltPassData(1, c.pass);
        data->setWindowType(WindowTypeMap);
        ShopLayerTable* shop = ShopLayerTable::create(opener);
        ASSERT_NE(shop, nullptr);
        shop->OpenOn(opener, 4, ShopLayerTableTag);
        engine::Armature* show = FindArmature(shop, "CoinShop_Comein");
        ASSERT_NE(show, nullptr);
        EXPECT_EQ(show->getAnimation()->getCurrentMovementID(), c.opening);
        // Lets the opening movement run out, so that the one after it is current.
        harness.wait(1.1);
        EXPECT_EQ(show->getAnimation()->getCurrentMovementID(), c.idle);
        // Closes the shop directly, and the step that follows runs before the next case opens
        // another under the same tag.
        shop->RemoveitselfCallBack(nullptr);
        harness.step();
    }
}
