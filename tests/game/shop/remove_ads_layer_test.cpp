// The ad-removal dialog over the map display: the pause countdown (its texts, its end turning
// the ads on), the pack bought through the store once (its own goods, the countdown stopped for
// good), a store that says no or nothing, and a purchase completed after the dialog closed.
#include "game/shop/remove_ads_layer.h"

#include <string>

#include "tests/game/shop/offers_map_env.h"

using namespace engine;

namespace {

// Paths of child tags, walked by harness.find from the top of the scene. The dialog's own parts
// share the prefix 89/800/1, so a changed tag in its tree shows up here as a null node or a failed
// press.
constexpr const char* kAdsButton = "89/3/42";
constexpr const char* kClose = "89/800/1/1/1";
constexpr const char* kBuy = "89/800/1/1/111";
constexpr const char* kTimeLeft = "89/800/1/11";
constexpr const char* kHours = "89/800/1/2/1";
constexpr const char* kMinutes = "89/800/1/2/3";
constexpr const char* kSeconds = "89/800/1/2/5";

}  // namespace

class RemoveAdsOnMap : public OfferFlow {
protected:
    // The map of a player on newest level 20; with `pauseAgo` >= 0 a pause of `pause` s started
    // that long ago.
    RemoveAdsLayer* OpenDialog(int adShow, int pause = 0, int pauseAgo = -1) {
        std::vector<std::pair<std::string, int>> saved = {{"Mode1_Level", 20}, {"m_iShowGuangGao", adShow}};
        // The default of -1 writes no pause at all, while 0 would be a pause that starts right
        // now.
        if (pauseAgo >= 0) {
            saved.push_back({"AdsLimit_time", pause});
            // The start is counted back from one second after kStart. A pause of 7200 begun 7000
            // ago is stored as kStart - 6999 and has 200 seconds left at kStart + 1.
            saved.push_back({"AdsTimeRecord_time", static_cast<int>(kStart) + 1 - pauseAgo});
        }
        OpenMap(saved);
        if (!harness.find(kAdsButton)) {
            // ASSERT macros cannot be used in a function that returns a value, so the failure is
            // added by hand and callers check the null pointer.
            ADD_FAILURE() << "no ad-removal button on the map";
            return nullptr;
        }
        EXPECT_TRUE(Press(kAdsButton));
        harness.wait(0.5);
        return Dialog();
    }
    // Null both when nothing stands under the popup tag and when another kind of popup does.
    RemoveAdsLayer* Dialog() const {
        return dynamic_cast<RemoveAdsLayer*>(Show()->getChildByTag(HudPopupTag));
    }
    float LabelScale(const char* path) const {
        // A node that is not there gives -1, so a label hidden by scale 0 can be told from one
        // that does not exist.
        Node* node = harness.find(path);
        return node ? node->getScale() : -1;
    }
    static int Boosters() { return GlobalData::instance()->getSpecialToolNum(0); }
};

TEST_F(RemoveAdsOnMap, WithoutAPauseNoCountdownShows) {
    RemoveAdsLayer* dialog = OpenDialog(1);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->CountdownRunning());
    EXPECT_EQ(harness.find(kTimeLeft), nullptr);
    // The number labels are built even without a pause and are hidden by a scale of 0.
    EXPECT_EQ(LabelScale(kHours), 0);
    EXPECT_EQ(dialog->PlainWayOut(), harness.find(kClose));
    ASSERT_TRUE(Press(kClose));
    // A second close during the closing motion must change nothing; from here on the dialog also
    // offers no way out.
    dialog->GuanbiCallback(nullptr);
    EXPECT_EQ(dialog->PlainWayOut(), nullptr);
    harness.wait(0.5);
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_FALSE(Show()->ColumnsOut());
}

TEST_F(RemoveAdsOnMap, APauseCountsDownAndItsEndTurnsTheAdsOn) {
    // 200 seconds left when the map starts, a little over three minutes, which gives hours "0" and
    // minutes "03".
    RemoveAdsLayer* dialog = OpenDialog(0, 7200, 7000);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->CountdownRunning());
    ASSERT_NE(harness.find(kTimeLeft), nullptr);
    const auto shown = [this] {
        return std::stoi(Text(kHours)) * 3600 + std::stoi(Text(kMinutes)) * 60 + std::stoi(Text(kSeconds));
    };
    // Worked out again from the current clock, because opening the map and the dialog has already
    // used up part of the 200 seconds.
    const int left = 7200 - static_cast<int>(Now() - (kStart + 1 - 7000));
    EXPECT_EQ(Text(kHours), "0");
    EXPECT_EQ(Text(kMinutes), "03");
    EXPECT_NEAR(shown(), left, 1);
    EXPECT_EQ(LabelScale(kMinutes), 1);
    const int before = shown();
    harness.wait(1.0);
    EXPECT_LT(shown(), before) << "it counts down every second";
    // To the pause's last seconds: it reads 0:00:00, and a second later it is over.
    harness.advanceClock(shown() - 3);
    bool sawZero = false;
    // The bound of eight rounds lets a countdown that never ends fail the test instead of hanging
    // it.
    for (int i = 0; i < 8 && dialog->CountdownRunning(); ++i) {
        harness.wait(1.0);
        // The zero has to be seen while the countdown still runs: the ads stay paused through
        // 0:00:00 and come back one tick later.
        if (dialog->CountdownRunning() && shown() == 0) sawZero = true;
        if (dialog->CountdownRunning()) {
            EXPECT_EQ(GlobalData::instance()->getAdShow(), 0);
        }
    }
    EXPECT_TRUE(sawZero);
    EXPECT_FALSE(dialog->CountdownRunning());
    EXPECT_EQ(GlobalData::instance()->getAdShow(), 1);
    EXPECT_EQ(harness.find(kTimeLeft), nullptr);
    EXPECT_EQ(LabelScale(kMinutes), 0);
}

TEST_F(RemoveAdsOnMap, ThePackSellsOnceAndStopsARunningPauseForGood) {
    RemoveAdsLayer* dialog = OpenDialog(0, 7200, 100);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->CountdownRunning());
    const int boosters = Boosters();
    FakeJava::instance().takeCallsJson();
    ASSERT_TRUE(Press(kBuy));
    EXPECT_EQ(StoreCalls(), 1u);
    // Calls the handler directly, past the overlay that would swallow a touch, so the dialog's own
    // guard is what gets tested.
    dialog->BuyCallBack(nullptr);
    EXPECT_EQ(StoreCalls(), 1u) << "no press while its purchase waits";
    EXPECT_EQ(Boosters(), boosters);
    harness.wait(1.6);
    EXPECT_EQ(Boosters(), boosters + 1);
    for (int i = 1; i < 3; ++i) EXPECT_GE(GlobalData::instance()->getSpecialToolNum(i), 1);
    EXPECT_EQ(Stored("m_iShowGuangGao"), -1);
    // The purchase clears the pause itself, so no later end of it can set the flag back from -1 to
    // 1.
    EXPECT_EQ(Stored("AdsLimit_time"), 0);
    EXPECT_FALSE(dialog->CountdownRunning());
    EXPECT_EQ(harness.find(kTimeLeft), nullptr);
    EXPECT_EQ(FakeJava::instance().countCalls("UmengBuyCount"), 1u);
    // Sold once: a press now asks nothing, and the pause's end never turns the ads on.
    ASSERT_TRUE(Press(kBuy));
    EXPECT_EQ(StoreCalls(), 1u);
    // 7100 seconds were left at most when the dialog opened, so this goes beyond the end the pause
    // would have had.
    harness.advanceClock(7200);
    harness.wait(2.0);
    EXPECT_EQ(GlobalData::instance()->getAdShow(), -1);
    EXPECT_EQ(Boosters(), boosters + 1);
    ASSERT_TRUE(Press(kClose));
    harness.wait(0.5);
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(GlobalData::instance()->getAdShow(), -1);
    EXPECT_EQ(FakeJava::instance().countCalls("GoogleShowInterstitial"), 0u);
}

TEST_F(RemoveAdsOnMap, AStoreThatSaysNoOrNothingGrantsNothing) {
    for (const Refusal& r : kRefusals) {
        SCOPED_TRACE(r.answer);
        RemoveAdsLayer* dialog = OpenDialog(1);
        ASSERT_NE(dialog, nullptr);
        Answer("BillPayButtonCall", r.answer);
        const int boosters = Boosters();
        ASSERT_TRUE(Press(kBuy));
        harness.wait(r.wait);
        EXPECT_EQ(Boosters(), boosters);
        // After a refusal the dialog is free to ask again. With no answer it still counts as
        // buying, so the second press below must not reach the store.
        EXPECT_EQ(dialog->Buying(), !r.sellsAgain);
        ASSERT_TRUE(Press(kBuy));
        EXPECT_EQ(StoreCalls(), r.sellsAgain ? 2u : 1u);
        harness.wait(r.wait);
        ASSERT_TRUE(Press(kClose));
        harness.wait(0.5);
        EXPECT_EQ(Dialog(), nullptr);
        EXPECT_EQ(Boosters(), boosters);
        EXPECT_EQ(Stored("m_iShowGuangGao"), 1);
    }
}

TEST_F(RemoveAdsOnMap, APurchaseCompletedAfterTheDialogClosedGrantsThePackOnce) {
    RemoveAdsLayer* dialog = OpenDialog(1);
    ASSERT_NE(dialog, nullptr);
    const int boosters = Boosters();
    // Leaves the purchase pending with its dialog closed, so the report below arrives when the
    // dialog is gone.
    BuyUnansweredThenClose(kBuy, kClose);
    harness.wait(0.5);
    ASSERT_EQ(Dialog(), nullptr);
    purchases::ReportPurchase(ProductRemoveAdsPack, true);
    harness.step(2);
    EXPECT_EQ(Boosters(), boosters + 1) << "the dialog's own goods, not the table's row";
    EXPECT_EQ(Stored("m_iShowGuangGao"), -1);
    // The purchase was used up by the first report, so a repeat matches nothing.
    purchases::ReportPurchase(ProductRemoveAdsPack, true);
    harness.step(2);
    EXPECT_EQ(Boosters(), boosters + 1);
}

TEST_F(RemoveAdsOnMap, APauseOverWhenItOpensTurnsTheAdsOnAtOnceAndShowsNoCountdown) {
    // The pause ran out 800 seconds before the dialog opened, so there is no tick to wait for and
    // the opening itself must turn the ads on.
    RemoveAdsLayer* dialog = OpenDialog(0, 7200, 8000);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->CountdownRunning());
    EXPECT_EQ(GlobalData::instance()->getAdShow(), 1);
    EXPECT_EQ(harness.find(kTimeLeft), nullptr);
    EXPECT_EQ(LabelScale(kMinutes), 0);
}
