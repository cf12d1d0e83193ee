// The welcome pack over the map display, pressed as a player would from the display's button:
// bought through the store (goods once, the flag cleared, the button gone, the display's own
// purchase-complete board after this one), cancelled or unanswered (nothing granted), completed
// only after the board has closed, and closed without buying.
#include <gtest/gtest.h>

#include <string>

#include "engine/testing/fake_java.h"
#include "game/shell/global_data.h"
#include "game/shop/buy_success_layer.h"
#include "game/shop/purchases.h"
#include "game/shop/super_value_layer.h"
#include "tests/game/map/map_env.h"

using namespace engine;

namespace {

constexpr const char* kPackButton = "89/3/46";
constexpr const char* kBuy = "89/800/1/1/1";
constexpr const char* kClose = "89/800/1/1/2";
constexpr const char* kRewardOk = "89/800/100/1/1";
constexpr const char* kDisplayBoardOk = "89/806/1/1/1";

}  // namespace

class WelcomePackOnMap : public MapFlow {
protected:
    void SetUp() override { purchases::ResetForTests(); }
    void TearDown() override {
        MapFlow::TearDown();
        purchases::ResetForTests();
    }

    // The map of a player on newest level 12 with the pack on offer, its board opened from the
    // display's button.
    SuperValueLayer* OpenPack() {
        // The day's one-time pop-up of the pack has been shown already.
        OpenMap({{"Mode1_Level", 12}, {"m_WelcomePack", 1}, {"m_iQianBi", 100}, {"m_iShowGuangGao", 1},
                 {"FirstMenuPop_0", 1}});
        if (!harness.find(kPackButton)) {
            ADD_FAILURE() << "no welcome-pack button on the map";
            return nullptr;
        }
        EXPECT_TRUE(harness.press(kPackButton));
        harness.wait(0.5);
        return Pack();
    }
    SuperValueLayer* Pack() const { return dynamic_cast<SuperValueLayer*>(Show()->getChildByTag(HudPopupTag)); }
    bool Press(const std::string& path) {
        std::string error;
        const bool ok = harness.press(path, &error);
        EXPECT_TRUE(ok) << path << ": " << error;
        return ok;
    }
    static std::size_t StoreCalls() { return FakeJava::instance().countCalls("BillPayButtonCall"); }
    struct Goods {
        int coins, arrows, balls, bees, lives, ads, flag;
    };
    static Goods Now() {
        GlobalData* d = GlobalData::instance();
        return {d->getTotalCoin(), d->getSpecialToolNum(0), d->getSpecialToolNum(1), d->getSpecialToolNum(2),
                d->getLifeNum(), Stored("m_iShowGuangGao"), Stored("m_WelcomePack")};
    }
    // The pack's goods arrived once on top of `before`.
    static void ExpectPackGranted(const Goods& before) {
        const Goods now = Now();
        EXPECT_EQ(now.coins, before.coins + 4000);
        EXPECT_EQ(now.arrows, before.arrows + 3);
        EXPECT_EQ(now.balls, before.balls + 3);
        EXPECT_EQ(now.bees, before.bees + 3);
        EXPECT_EQ(now.lives, -1);
        EXPECT_EQ(Stored("LifeLimit_time"), 7200);
        EXPECT_EQ(now.ads, -1);
        EXPECT_EQ(now.flag, 0);
    }
    static void ExpectNothingGranted(const Goods& before) {
        const Goods now = Now();
        EXPECT_EQ(now.coins, before.coins);
        EXPECT_EQ(now.arrows, before.arrows);
        EXPECT_EQ(now.lives, before.lives);
        EXPECT_EQ(now.ads, before.ads);
        EXPECT_EQ(now.flag, 1);
    }
};

TEST_F(WelcomePackOnMap, BoughtThroughTheStoreItGrantsOnceAndItsButtonGoes) {
    SuperValueLayer* pack = OpenPack();
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->WindowType(), WindowTypeMap);
    EXPECT_TRUE(Show()->ColumnsOut());
    EXPECT_EQ(GlobalData::instance()->getCinemaOverTime(1), static_cast<int>(Clock::instance().now()));
    const Goods before = Now();
    FakeJava::instance().takeCallsJson();

    ASSERT_TRUE(Press(kBuy));
    EXPECT_EQ(StoreCalls(), 1u);
    pack->ToolBuyCallBack(nullptr);  // a second Buy while the store answers asks nothing more
    EXPECT_EQ(StoreCalls(), 1u);
    EXPECT_EQ(Now().coins, before.coins) << "goods before the store's answer";

    harness.wait(1.6);  // the store completes the purchase, the offer flies up, the goods come
    ExpectPackGranted(before);
    EXPECT_EQ(harness.find(kPackButton), nullptr) << "the pack's button stayed";
    EXPECT_EQ(Show()->CoinsShown(), before.coins + 4000);
    EXPECT_EQ(Show()->LivesShown(), -1);
    harness.wait(0.1);  // the granted-goods board is over the display's
    ASSERT_NE(harness.find(kRewardOk), nullptr);
    ASSERT_NE(Show()->getChildByTag(BuySuccessLayerTag), nullptr);
    EXPECT_TRUE(Show()->ColumnsOut()) << "the columns came back under the boards";

    ASSERT_TRUE(Press(kRewardOk));
    pack->GuanbiCallback(nullptr);  // a second close does nothing
    harness.wait(0.5);
    EXPECT_EQ(Pack(), nullptr);
    EXPECT_TRUE(Show()->ColumnsOut());
    ASSERT_TRUE(Press(kDisplayBoardOk));  // the display's purchase-complete board, under it
    harness.wait(0.5);
    EXPECT_EQ(Show()->getChildByTag(BuySuccessLayerTag), nullptr);
    EXPECT_FALSE(Show()->ColumnsOut());
    ExpectPackGranted(before);  // still once
    EXPECT_EQ(FakeJava::instance().countCalls("GoogleRemoveBanner"), 1u);
}

TEST_F(WelcomePackOnMap, AStoreThatSaysNoOrNothingGrantsNothing) {
    struct Case {
        const char* answer;
        double wait;
        bool sellsAgain;
    } cases[] = {{"cancel", 1.1, true}, {"silent", 7.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        SuperValueLayer* pack = OpenPack();
        ASSERT_NE(pack, nullptr);
        Answer("BillPayButtonCall", c.answer);
        const Goods before = Now();
        const std::size_t asked = StoreCalls();
        ASSERT_TRUE(Press(kBuy));
        harness.wait(c.wait);
        ExpectNothingGranted(before);
        EXPECT_EQ(pack->GrantRunning(), !c.sellsAgain);
        // A refused purchase sells again; one the store never answered takes no second Buy.
        ASSERT_TRUE(Press(kBuy));
        EXPECT_EQ(StoreCalls(), asked + (c.sellsAgain ? 2 : 1));
        harness.wait(c.wait);
        ASSERT_TRUE(Press(kClose));
        harness.wait(0.5);
        EXPECT_EQ(Pack(), nullptr);
        EXPECT_FALSE(Show()->ColumnsOut());
        ASSERT_NE(harness.find(kPackButton), nullptr);
        ExpectNothingGranted(before);
    }
}

TEST_F(WelcomePackOnMap, APurchaseCompletedAfterTheBoardClosedStillGrantsThePackOnce) {
    SuperValueLayer* pack = OpenPack();
    ASSERT_NE(pack, nullptr);
    Answer("BillPayButtonCall", "silent");
    const Goods before = Now();
    ASSERT_TRUE(Press(kBuy));
    harness.wait(purchases::kStoreWaitSeconds + 0.5);  // the store-wait cover has gone
    ASSERT_TRUE(Press(kClose));
    harness.wait(0.5);
    ASSERT_EQ(Pack(), nullptr);
    EXPECT_FALSE(Show()->ColumnsOut());
    ASSERT_EQ(purchases::PendingPurchases(), std::vector<int>{ProductSuperValuePack});

    FakeJava::instance().takeCallsJson();
    purchases::ReportPurchase(ProductSuperValuePack, true);  // the store answers at last
    harness.step(2);
    ExpectPackGranted(before);
    EXPECT_EQ(harness.find(kPackButton), nullptr) << "a pack granted late still leaves its button";
    EXPECT_EQ(Show()->CoinsShown(), before.coins + 4000);
    EXPECT_EQ(Show()->LivesShown(), -1);
    EXPECT_FALSE(Show()->ColumnsOut()) << "the columns moved under no board";
    EXPECT_EQ(Show()->getChildByTag(HudPopupTag), nullptr);
    EXPECT_EQ(FakeJava::instance().countCalls("UmengBuyCount"), 1u);

    purchases::ReportPurchase(ProductSuperValuePack, true);  // a repeat report grants nothing
    harness.step(2);
    EXPECT_EQ(Now().coins, before.coins + 4000);
}

TEST_F(WelcomePackOnMap, ClosedWithoutBuyingItBringsTheColumnsBackOnce) {
    SuperValueLayer* pack = OpenPack();
    ASSERT_NE(pack, nullptr);
    const Goods before = Now();
    ASSERT_TRUE(Press(kClose));
    pack->NextSceneCallBack(nullptr);  // a second close in the closing motion does nothing
    pack->ToolBuyCallBack(nullptr);    // nor does a Buy then
    harness.wait(0.5);
    EXPECT_EQ(Pack(), nullptr);
    EXPECT_FALSE(Show()->ColumnsOut());
    EXPECT_EQ(StoreCalls(), 0u);
    ExpectNothingGranted(before);
    ASSERT_NE(harness.find(kPackButton), nullptr);
    // Opened again, the button's board is the same offer.
    ASSERT_TRUE(Press(kPackButton));
    harness.wait(0.5);
    ASSERT_NE(Pack(), nullptr);
    ASSERT_TRUE(Press(kClose));
    harness.wait(0.5);
    EXPECT_EQ(Pack(), nullptr);
    EXPECT_FALSE(Show()->ColumnsOut());
}
