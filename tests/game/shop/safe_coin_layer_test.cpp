// The coin safe over the map display: its board by the saved coins, the rules display, the
// pay-out through the store (credited once, then the purchase-complete board reopens the safe),
// a store that says no or nothing, a pay-out completed after the board closed, and the day's
// chain's hand-over when it closes.
#include "game/shop/safe_coin_layer.h"

#include "engine/scene/menu_item.h"
#include "engine/scene/progress_timer.h"
#include "tests/game/shop/offers_map_env.h"

using namespace engine;

namespace {

// Paths of child tags from the top of the scene. The rules display hangs beside the board under
// 800 and not inside it, and the purchase-complete board stands under 806, so either can come and
// go without the safe's own parts.
constexpr const char* kSafeButton = "89/3/40";
constexpr const char* kClose = "89/800/1/1/1";
constexpr const char* kPayOut = "89/800/1/1/2";
constexpr const char* kRules = "89/800/1/1/3";
constexpr const char* kRulesDisplay = "89/800/5";
constexpr const char* kAmount = "89/800/1/4/1/1";
constexpr const char* kDisplayBoardOk = "89/806/1/1/1";

// A display that records what the safe calls back, for the window types the map's own display
// does not open it with.
class RecordingDisplay : public engine::Layer, public MapDisplayCalls {
public:
    static RecordingDisplay* create() {
        auto* d = new RecordingDisplay();
        d->init();
        // This gives up the creator's reference, so the display has to be added to a parent to
        // stay alive.
        d->autorelease();
        return d;
    }
    void ButtonShowMove() override { calls.push_back("ButtonShowMove"); }
    void UpdateLifeNum(int lives) override { calls.push_back("UpdateLifeNum " + std::to_string(lives)); }
    void SetCheckMenuNum() override {}
    // The short form is recorded as the long one with restore 0, so a test sees one kind of entry
    // whichever form was called.
    void SpeciaOfferCallBack(int product) override { SpeciaOfferCallBack(product, 0); }
    void SpeciaOfferCallBack(int product, int restore) override {
        calls.push_back("SpeciaOfferCallBack " + std::to_string(product) + " " + std::to_string(restore));
    }
    void GiftRewardsCallBack(int kind) override {
        calls.push_back("GiftRewardsCallBack " + std::to_string(kind));
    }
    void StartScheduleCheck() override {}
    void GoToTinyValuePack(int step) override { calls.push_back("GoToTinyValuePack " + std::to_string(step)); }
    void SetCoinNewNum() override { calls.push_back("SetCoinNewNum"); }
    void GetCoinContinuePlayGame() override {}

    // Kept in the order of arrival. The overrides with empty bodies leave no entry, so an empty
    // list does not prove that those were not called.
    std::vector<std::string> calls;
};

}  // namespace

class SafeOnMap : public OfferFlow {
protected:
    // The map of a player on newest level 20 with `safe` coins in the safe, its board opened from
    // the display's safe button.
    SafeCoinLayer* OpenSafe(int safe) {
        // The values are in place before the map is built, so the button press below opens a board
        // that already finds the saved amount.
        OpenMap({{"Mode1_Level", 20},
                 {"m_iQianBi", 100},
                 {"m_iShowGuangGao", 1},
                 {"SafeCoin", safe},
                 {"FirstMenuPop_1", 1}});
        if (!harness.find(kSafeButton)) {
            ADD_FAILURE() << "no safe button on the map";
            return nullptr;
        }
        EXPECT_TRUE(Press(kSafeButton));
        harness.wait(0.5);
        return Safe();
    }
    // Null when the popup place is empty or taken by another board; tests use it both to reach the
    // safe and to see that it has closed.
    SafeCoinLayer* Safe() const { return dynamic_cast<SafeCoinLayer*>(Show()->getChildByTag(HudPopupTag)); }
    static int Coins() { return GlobalData::instance()->getTotalCoin(); }
    static int SafeCoins() { return GlobalData::instance()->getSafeCoin(); }
};

TEST_F(SafeOnMap, TheBoardShowsTheSavedCoinsAndPaysOutOnlyFrom3000) {
    struct Case {
        int safe;
        bool ready;
        int percent;
    } cases[] = {{2999, false, 59}, {3000, true, 60}, {5000, true, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.safe);
        SafeCoinLayer* safe = OpenSafe(c.safe);
        ASSERT_NE(safe, nullptr);
        EXPECT_EQ(safe->WindowType(), WindowTypeMap);
        EXPECT_TRUE(Show()->ColumnsOut());
        EXPECT_EQ(Text(kAmount), std::to_string(c.safe));
        auto* bar = dynamic_cast<ProgressTimer*>(harness.find("89/800/1/5"));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(static_cast<int>(bar->getPercentage()), c.percent);
        auto* payOut = dynamic_cast<MenuItemImage*>(harness.find(kPayOut));
        ASSERT_NE(payOut, nullptr);
        EXPECT_EQ(payOut->isEnabled(), c.ready);
        EXPECT_EQ(payOut->getNumberOfRunningActions() > 0, c.ready) << "only a ready button breathes";
        // The press is not asserted here, since in the first case the button is disabled; the
        // store call count tells whether it took effect.
        harness.press(kPayOut);
        harness.wait(0.1);
        EXPECT_EQ(StoreCalls(), c.ready ? 1u : 0u);
        if (!c.ready) {
            // The board judges the copy it took: a safe filled meanwhile still cannot pay out.
            GlobalData::instance()->setSafeCoin(5000);
            // Calls the handler directly, because the disabled button would stop a touch before
            // the handler's own check is reached.
            safe->ToolBuyCallBack(nullptr);
            EXPECT_EQ(StoreCalls(), 0u);
            EXPECT_EQ(Text(kAmount), std::to_string(c.safe));
        }
    }
}

TEST_F(SafeOnMap, ATouchWhileTheRulesAreUpOnlyClosesThem) {
    SafeCoinLayer* safe = OpenSafe(4200);
    ASSERT_NE(safe, nullptr);
    ASSERT_TRUE(Press(kRules));
    ASSERT_NE(harness.find(kRulesDisplay), nullptr);
    EXPECT_NE(harness.find(std::string(kRulesDisplay) + "/222"), nullptr);
    // While the rules are up they are the way out, and pressing the close button would not reach
    // it; once they are gone the close button is given again.
    EXPECT_EQ(safe->PlainWayOut(), harness.find(kRulesDisplay)) << "the bot closes the rules first";
    // Aimed at the place of the close button, to prove that a touch there closes the rules and
    // does not go through to the board.
    harness.press(kClose);  // lands on the rules display, which swallows it
    harness.wait(0.5);
    EXPECT_EQ(harness.find(kRulesDisplay), nullptr);
    EXPECT_EQ(Safe(), safe) << "the touch closed the board too";
    EXPECT_EQ(StoreCalls(), 0u);
    // Opened and closed again, then the board closes.
    ASSERT_TRUE(Press(kRules));
    ASSERT_TRUE(Press(kRulesDisplay));
    // Checked without a wait: the rules display goes at once, unlike the board, which needs time
    // for its closing motion.
    EXPECT_EQ(harness.find(kRulesDisplay), nullptr);
    EXPECT_EQ(safe->PlainWayOut(), harness.find(kClose));
    ASSERT_TRUE(Press(kClose));
    safe->GuanbiCallback(nullptr);  // a second close does nothing
    harness.wait(0.5);
    EXPECT_EQ(Safe(), nullptr);
    EXPECT_FALSE(Show()->ColumnsOut());
}

TEST_F(SafeOnMap, APayOutCreditsTheSafeOnceAndTheCompleteBoardReopensIt) {
    SafeCoinLayer* safe = OpenSafe(4200);
    ASSERT_NE(safe, nullptr);
    const int coins = Coins();
    const int quest = GlobalData::instance()->getDailyLevelQuest(MissionQuestBuyBooster);
    FakeJava::instance().takeCallsJson();
    ASSERT_TRUE(Press(kPayOut));
    EXPECT_EQ(StoreCalls(), 1u);
    EXPECT_TRUE(safe->PayOutRunning());
    // Goes past the overlay to the handler itself, which must refuse while the first purchase is
    // running.
    safe->ToolBuyCallBack(nullptr);  // no second purchase while the store answers
    EXPECT_EQ(StoreCalls(), 1u);
    EXPECT_EQ(Coins(), coins) << "coins before the store's answer";

    // Longer than the store's answer of about one second, with time left for the board to make
    // room for the purchase-complete board.
    harness.wait(1.6);
    // 4200 lies between the 3000 and 5000 limits of the grant, so the player receives exactly what
    // was saved.
    EXPECT_EQ(Coins(), coins + 4200);
    EXPECT_EQ(SafeCoins(), 0);
    // The number on the display has to follow the data; crediting alone would leave the old amount
    // on the screen.
    EXPECT_EQ(Show()->CoinsShown(), coins + 4200);
    EXPECT_EQ(GlobalData::instance()->getDailyLevelQuest(MissionQuestBuyBooster), quest + 1);
    EXPECT_EQ(Stored("m_iShowGuangGao"), -1) << "a sale turns ads off";
    EXPECT_EQ(FakeJava::instance().countCalls("UmengBuyCount"), 1u);
    EXPECT_EQ(Safe(), nullptr);
    ASSERT_NE(Show()->getChildByTag(BuySuccessLayerTag), nullptr);

    ASSERT_TRUE(Press(kDisplayBoardOk));
    harness.wait(0.6);
    SafeCoinLayer* again = Safe();
    // The safe that opens now is a new board, so the pointer from the start must not be used any
    // more.
    ASSERT_NE(again, nullptr) << "the purchase-complete board reopens the safe";
    EXPECT_EQ(again->WindowType(), WindowTypeMap);
    // The new board takes the emptied balance, and 0 is below 3000, so its button is disabled and
    // the same coins cannot be sold twice.
    EXPECT_EQ(again->SavedCoins(), 0);
    EXPECT_EQ(Text(kAmount), "0");
    auto* payOut = dynamic_cast<MenuItemImage*>(harness.find(kPayOut));
    ASSERT_NE(payOut, nullptr);
    EXPECT_FALSE(payOut->isEnabled());
    ASSERT_TRUE(Press(kClose));
    harness.wait(0.5);
    EXPECT_EQ(Safe(), nullptr);
    EXPECT_EQ(Coins(), coins + 4200) << "credited once";
    EXPECT_EQ(StoreCalls(), 1u);
}

TEST_F(SafeOnMap, AStoreThatSaysNoOrNothingCreditsNothing) {
    // Each refusal carries its answer, the time to wait for it, and whether the board may sell
    // again afterwards.
    for (const Refusal& r : kRefusals) {
        SCOPED_TRACE(r.answer);
        SafeCoinLayer* safe = OpenSafe(4200);
        ASSERT_NE(safe, nullptr);
        Answer("BillPayButtonCall", r.answer);
        const int coins = Coins();
        ASSERT_TRUE(Press(kPayOut));
        harness.wait(r.wait);
        EXPECT_EQ(Coins(), coins);
        // The safe is emptied by the grant and not by the request, so an unpaid purchase leaves
        // the 4200 in place.
        EXPECT_EQ(SafeCoins(), 4200);
        EXPECT_EQ(safe->PayOutRunning(), !r.sellsAgain);
        ASSERT_TRUE(Press(kPayOut));
        // A store that said no is asked a second time; one that never answered still holds the
        // first purchase, so the count stays at 1.
        EXPECT_EQ(StoreCalls(), r.sellsAgain ? 2u : 1u);
        harness.wait(r.wait);
        ASSERT_TRUE(Press(kClose));
        harness.wait(0.5);
        EXPECT_EQ(Safe(), nullptr);
        EXPECT_EQ(Coins(), coins);
        EXPECT_EQ(SafeCoins(), 4200);
    }
}

TEST_F(SafeOnMap, APayOutCompletedAfterTheBoardClosedIsCreditedOnce) {
    SafeCoinLayer* safe = OpenSafe(3500);
    ASSERT_NE(safe, nullptr);
    const int coins = Coins();
    // The purchase is still pending when its board has gone, so the report below must find a way
    // to credit the safe without it.
    BuyUnansweredThenClose(kPayOut, kClose);
    harness.wait(0.5);
    ASSERT_EQ(Safe(), nullptr);
    EXPECT_FALSE(Show()->ColumnsOut());
    purchases::ReportPurchase(ProductSafeBuy, true);
    harness.step(2);
    EXPECT_EQ(Coins(), coins + 3500);
    EXPECT_EQ(SafeCoins(), 0);
    EXPECT_EQ(Show()->CoinsShown(), coins + 3500);
    // The grant by itself leaves 7 here, the mark that goes with the purchase-complete board.
    // Without that board the mark must be back at 0, or it would wait for some later purchase.
    EXPECT_EQ(GlobalData::instance()->getBuyType(), 0) << "no complete board follows to show the safe's tip";
    EXPECT_EQ(Show()->getChildByTag(HudPopupTag), nullptr);
    EXPECT_EQ(Show()->getChildByTag(BuySuccessLayerTag), nullptr);
    purchases::ReportPurchase(ProductSafeBuy, true);  // a repeat report credits nothing
    harness.step(2);
    EXPECT_EQ(Coins(), coins + 3500);
}

TEST_F(SafeOnMap, ItsCloseHandsTheChainOnOnlyWithTheChainsWindowType) {
    struct Case {
        int windowType;
        // The calls expected for this type: the daily chain is handed on with step 2, the plain
        // map gets its columns back, and the missions type gets neither.
        std::vector<std::string> calls;
    } cases[] = {{WindowTypeDailyPopup, {"GoToTinyValuePack 2"}},
                 {WindowTypeMap, {"ButtonShowMove"}},
                 {WindowTypeMissonDaily, {}}};
    OpenMap({{"Mode1_Level", 20}, {"SafeCoin", 5000}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowType);
        // A fresh display per case, so its list starts empty and holds nothing but this safe's
        // calls.
        RecordingDisplay* display = RecordingDisplay::create();
        Show()->addChild(display, 10);
        GlobalData::instance()->setWindowType(c.windowType);
        SafeCoinLayer* safe = SafeCoinLayer::create(display);
        ASSERT_NE(safe, nullptr);
        safe->OpenOn(display, 3, HudPopupTag);
        harness.wait(0.5);
        safe->GuanbiCallback(nullptr);
        // The second close runs into the first one's motion; a repeated call would show up as a
        // second entry in the list.
        safe->GuanbiCallback(nullptr);
        harness.wait(0.5);
        EXPECT_EQ(display->getChildByTag(HudPopupTag), nullptr);
        EXPECT_EQ(display->calls, c.calls);
        display->removeFromParent();
    }
}

TEST_F(SafeOnMap, APayOutUnderAnotherWindowTypeIsStillCreditedOnce) {
    // Starting from 0 coins lets the total after the pay-out be compared with the safe's 4000
    // directly.
    OpenMap({{"Mode1_Level", 20}, {"SafeCoin", 4000}, {"m_iQianBi", 0}});
    RecordingDisplay* display = RecordingDisplay::create();
    Show()->addChild(display, 10);
    // The missions board opened the coin shop (window type 5) before the chain reached the safe.
    GlobalData::instance()->setWindowType(WindowTypeMissonDaily);
    SafeCoinLayer* safe = SafeCoinLayer::create(display);
    ASSERT_NE(safe, nullptr);
    safe->OpenOn(display, 3, HudPopupTag);
    harness.wait(0.5);
    // The board stands on the recording display and not on the map's own, so the handler is called
    // directly and not through a tag path.
    safe->ToolBuyCallBack(nullptr);
    harness.wait(1.6);
    EXPECT_EQ(GlobalData::instance()->getTotalCoin(), 4000);
    EXPECT_EQ(GlobalData::instance()->getSafeCoin(), 0);
    EXPECT_EQ(display->getChildByTag(HudPopupTag), nullptr);
    // The coins were credited without SpeciaOfferCallBack, which would stand in this list; the
    // display is asked only to refresh its number.
    EXPECT_EQ(display->calls, std::vector<std::string>{"SetCoinNewNum"})
        << "the display's grant is not asked";
}

TEST_F(SafeOnMap, AStoreThatReportsThePayOutTwiceCreditsItOnce) {
    SafeCoinLayer* safe = OpenSafe(5000);
    ASSERT_NE(safe, nullptr);
    // The simulated store sends the same completion two times for one request, so the second finds
    // the purchase already used up.
    Answer("BillPayButtonCall", "twice");
    const int coins = Coins();
    ASSERT_TRUE(Press(kPayOut));
    // Leaves time for both reports to arrive; a shorter wait could end the test before the repeat.
    harness.wait(2.5);
    EXPECT_EQ(Coins(), coins + 5000);
    EXPECT_EQ(SafeCoins(), 0);
    EXPECT_EQ(StoreCalls(), 1u);
}

TEST_F(SafeOnMap, APayOutCompletedWhileTheBoardClosesIsCreditedOnce) {
    SafeCoinLayer* safe = OpenSafe(4000);
    ASSERT_NE(safe, nullptr);
    const int coins = Coins();
    BuyUnansweredThenClose(kPayOut, kClose);
    // No wait comes before this, so the board is still in the scene while closing. The purchase
    // must be credited by one side only, either the leaving board or whatever takes over after it.
    purchases::ReportPurchase(ProductSafeBuy, true);  // in the closing motion
    harness.step(2);
    EXPECT_EQ(Coins(), coins + 4000);
    harness.wait(0.5);
    EXPECT_EQ(Safe(), nullptr);
    EXPECT_FALSE(Show()->ColumnsOut());
    // Checked again once the board has gone, in case the end of the closing motion credits the
    // same purchase a second time.
    EXPECT_EQ(Coins(), coins + 4000);
    EXPECT_EQ(SafeCoins(), 0);
}
