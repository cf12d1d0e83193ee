// The daily deal over the map display: its type drawn in the day's chain and read otherwise,
// each type bought through the store (its own goods once, with its mark), a store that says no
// or nothing, a purchase completed after the deal closed, and the close's mark.
#include "game/shop/tiny_value_layer.h"

#include "tests/game/shop/offers_map_env.h"

using namespace engine;

namespace {

// Buy and Close sit under the deal's branch 1 and the granted-goods board's buttons under its
// branch 100, so finding one path and missing the other tells which board is up.
constexpr const char* kBuy = "89/802/1/1/1";
constexpr const char* kClose = "89/802/1/1/2";
constexpr const char* kRewardOk = "89/802/100/1/1";
constexpr const char* kRewardClose = "89/802/100/1/2";

// A snapshot of what a deal can change, taken before a purchase so that the checks compare
// differences and not fixed totals.
struct Stock {
    int coins, hammer, arrow, ball, bees, lives;
};

// The values fill Stock by position, so this list and the fields must keep the same order.
Stock Read() {
    GlobalData* d = GlobalData::instance();
    return {d->getTotalCoin(),       d->getToolNum(ToolHammer), d->getSpecialToolNum(0),
            d->getSpecialToolNum(1), d->getSpecialToolNum(2),   d->getLifeNum()};
}

}  // namespace

class DealOnMap : public OfferFlow {
protected:
    // savedType goes in as the stored DailyPackType when the map opens. The result is null when no
    // deal came up, so callers assert on it before use.
    TinyValueLayer* OpenDeal(int windowType, int savedType) {
        OpenMap(
            {{"Mode1_Level", 40}, {"m_iQianBi", 100}, {"m_iShowGuangGao", 1}, {"DailyPackType", savedType}});
        Show()->ButtonShowMove();  // as the opener slides the columns out
        Open(MapPopup::DailyDeal, windowType);
        return Deal();
    }
    // Null both when nothing carries the tag and when what carries it is no TinyValueLayer, which
    // is how the tests see that the deal has gone.
    TinyValueLayer* Deal() const {
        return dynamic_cast<TinyValueLayer*>(Show()->getChildByTag(HudPopupTagPanel));
    }
    // Type 1 gives 2000 coins and a hammer, type 2 gives 5000 coins and no hammer: from 100 coins
    // they must end at 2100 and 5100. Amounts count from the snapshot, so a repeated call with the
    // same one also catches a second grant.
    static void ExpectGranted(int type, const Stock& before) {
        const Stock now = Read();
        EXPECT_EQ(now.coins, before.coins + (type == 1 ? 2000 : 5000));
        EXPECT_EQ(now.hammer, before.hammer + (type == 1 ? 1 : 0));
        EXPECT_EQ(now.arrow, before.arrow + 2);
        EXPECT_EQ(now.ball, before.ball + 2);
        EXPECT_EQ(now.bees, before.bees + 1);
        // Type 2 replaces the life count with -1 instead of adding to it; type 1 must leave it
        // alone.
        EXPECT_EQ(now.lives, type == 2 ? -1 : before.lives);
        EXPECT_EQ(Stored("m_iShowGuangGao"), 1) << "the deal leaves the ads on";
    }
    // Both types add coins and arrows, so a grant of either would show here.
    static void ExpectNothing(const Stock& before) {
        const Stock now = Read();
        EXPECT_EQ(now.coins, before.coins);
        EXPECT_EQ(now.arrow, before.arrow);
        EXPECT_EQ(now.lives, before.lives);
    }
};

TEST_F(DealOnMap, TheChainDrawsAndSavesATypeTheMapShowsTheSavedOne) {
    struct Case {
        int windowType, saved;
        // A type is 1 or 2, which leaves 0 free as the marker. The last case saves 7, which is
        // neither, and expects type 1.
        int shown;  // 0: drawn
    } cases[] = {
        {WindowTypeDailyPopup, 1, 0}, {WindowTypeMap, 2, 2}, {WindowTypeMap, 1, 1}, {WindowTypeMap, 7, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.windowType << " " << c.saved);
        TinyValueLayer* deal = OpenDeal(c.windowType, c.saved);
        ASSERT_NE(deal, nullptr);
        EXPECT_EQ(deal->WindowType(), c.windowType);
        if (c.shown != 0) {
            EXPECT_EQ(deal->DealType(), c.shown);
        } else {
            // The draw may give either type, so only its range is fixed, along with the saved
            // value matching the deal on show.
            EXPECT_TRUE(deal->DealType() == 1 || deal->DealType() == 2);
            EXPECT_EQ(Stored("DailyPackType"), deal->DealType());
        }
        EXPECT_NE(harness.find(kBuy), nullptr);
    }
}

TEST_F(DealOnMap, EachTypeSellsThroughTheStoreOnceWithItsMark) {
    for (int type : {1, 2}) {
        SCOPED_TRACE(type);
        TinyValueLayer* deal = OpenDeal(WindowTypeMap, type);
        ASSERT_NE(deal, nullptr);
        const Stock before = Read();
        FakeJava::instance().takeCallsJson();
        ASSERT_TRUE(Press(kBuy));
        EXPECT_EQ(StoreCalls(), 1u);
        EXPECT_EQ(deal->ProductIndex(), type == 1 ? ProductDailyOffer199 : ProductDailyOffer099);
        deal->ToolBuyCallBack(nullptr);
        EXPECT_EQ(StoreCalls(), 1u) << "a second Buy while the store answers";
        ExpectNothing(before);
        harness.wait(1.2);  // the store completes
        ExpectGranted(type, before);
        const int mark = GlobalData::instance()->getCinemaOverTime(3);
        // The mark was set at the sale, up to 1.2 seconds ago, hence the two seconds of slack: a
        // sale at second 1000 marks 8200, and a check at 1001 accepts 8199 to 8201.
        EXPECT_GE(mark, static_cast<int>(Now()) + 7200 - 2);
        EXPECT_LE(mark, static_cast<int>(Now()) + 7200);
        if (type == 2) {
            EXPECT_EQ(Show()->LivesShown(), -1);
            EXPECT_EQ(Stored("LifeLimit_time"), 1800);
            EXPECT_EQ(GlobalData::instance()->getSpecialToolLimit(0, 0), 900u);
        }
        harness.wait(0.8);  // the deal flies up, the granted-goods board comes
        ASSERT_NE(harness.find(kRewardOk), nullptr);
        EXPECT_EQ(harness.find(kBuy), nullptr);
        // The way out follows the board on show: the reward board's close here, the deal's own
        // while it still offers.
        EXPECT_EQ(deal->PlainWayOut(), harness.find(kRewardClose));
        ASSERT_TRUE(Press(kRewardOk));
        deal->GuanbiCallback(nullptr);  // a second close does nothing
        deal->NextSceneCallBack(nullptr);
        harness.wait(0.5);
        EXPECT_EQ(Deal(), nullptr);
        EXPECT_FALSE(Show()->ColumnsOut());
        EXPECT_EQ(Show()->CoinsShown(), before.coins + (type == 1 ? 2000 : 5000));
        ExpectGranted(type, before);  // still once
        // A plain close leaves the present time in this same slot, so the exact comparison shows
        // that a close after a sale does not.
        EXPECT_EQ(GlobalData::instance()->getCinemaOverTime(3), mark)
            << "the board's close keeps the sale's mark";
        EXPECT_EQ(FakeJava::instance().countCalls("UmengBuyCount"), 1u);
    }
}

TEST_F(DealOnMap, AStoreThatSaysNoOrNothingGrantsNothing) {
    for (const Refusal& r : kRefusals) {
        SCOPED_TRACE(r.answer);
        TinyValueLayer* deal = OpenDeal(WindowTypeMap, 2);
        ASSERT_NE(deal, nullptr);
        Answer("BillPayButtonCall", r.answer);
        const Stock before = Read();
        ASSERT_TRUE(Press(kBuy));
        harness.wait(r.wait);
        ExpectNothing(before);
        // A grant still running goes with a blocked second Buy: after two presses a refusing store
        // has been asked twice, a silent one once.
        EXPECT_EQ(deal->GrantRunning(), !r.sellsAgain);
        ASSERT_TRUE(Press(kBuy));
        EXPECT_EQ(StoreCalls(), r.sellsAgain ? 2u : 1u);
        harness.wait(r.wait);
        ASSERT_TRUE(Press(kClose));
        harness.wait(0.5);
        EXPECT_EQ(Deal(), nullptr);
        ExpectNothing(before);
        EXPECT_NEAR(GlobalData::instance()->getCinemaOverTime(3), static_cast<int>(Now()), 1)
            << "closing marks now";
    }
}

TEST_F(DealOnMap, APurchaseCompletedAfterTheDealClosedGrantsItsGoodsAndItsMark) {
    TinyValueLayer* deal = OpenDeal(WindowTypeMap, 2);
    ASSERT_NE(deal, nullptr);
    const Stock before = Read();
    BuyUnansweredThenClose(kBuy, kClose);
    harness.wait(0.5);
    ASSERT_EQ(Deal(), nullptr);
    EXPECT_FALSE(Show()->ColumnsOut());
    purchases::ReportPurchase(ProductDailyOffer099, true);
    harness.step(2);
    ExpectGranted(2, before);
    EXPECT_EQ(Show()->LivesShown(), -1);
    EXPECT_EQ(Show()->CoinsShown(), before.coins + 5000);
    // The close had marked the present time; the late sale must move that on by 7200 seconds.
    EXPECT_NEAR(GlobalData::instance()->getCinemaOverTime(3), static_cast<int>(Now()) + 7200, 1);
    EXPECT_FALSE(Show()->ColumnsOut()) << "the columns moved under no board";
    purchases::ReportPurchase(ProductDailyOffer099, true);
    harness.step(2);
    ExpectGranted(2, before);
}

TEST_F(DealOnMap, ClosingMarksNowAndBringsTheColumnsBackOnce) {
    TinyValueLayer* deal = OpenDeal(WindowTypeDailyPopup, 1);
    ASSERT_NE(deal, nullptr);
    EXPECT_EQ(deal->PlainWayOut(), harness.find(kClose));
    ASSERT_TRUE(Press(kClose));
    deal->NextSceneCallBack(nullptr);
    deal->ToolBuyCallBack(nullptr);
    EXPECT_EQ(deal->PlainWayOut(), nullptr) << "nothing to press while it leaves";
    harness.wait(0.5);
    EXPECT_EQ(Deal(), nullptr);
    EXPECT_FALSE(Show()->ColumnsOut());
    EXPECT_EQ(StoreCalls(), 0u);
    EXPECT_NEAR(GlobalData::instance()->getCinemaOverTime(3), static_cast<int>(Now()), 1);
}

TEST_F(DealOnMap, APurchaseCompletedWhileTheDealClosesGrantsOnceAndTheCloseGoesOn) {
    TinyValueLayer* deal = OpenDeal(WindowTypeMap, 1);
    ASSERT_NE(deal, nullptr);
    const Stock before = Read();
    BuyUnansweredThenClose(kBuy, kClose);
    // No wait comes before this report, so it arrives while the deal is still leaving and not
    // after it has gone.
    purchases::ReportPurchase(ProductDailyOffer199, true);  // in the closing motion
    harness.step(2);
    ExpectGranted(1, before);
    harness.wait(0.5);
    EXPECT_EQ(Deal(), nullptr);
    EXPECT_FALSE(Show()->ColumnsOut());
    EXPECT_EQ(Show()->CoinsShown(), before.coins + 2000);
    ExpectGranted(1, before);
    EXPECT_NEAR(GlobalData::instance()->getCinemaOverTime(3), static_cast<int>(Now()) + 7200, 1);
}
