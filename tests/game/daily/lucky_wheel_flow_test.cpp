// The lucky wheel over the map display, pressed as a player would from the display's wheel
// button: a spin for coins (or the coin shop when short), a free spin for a watched video, the
// prize granted as the wheel stops and claimed, the gift after ten spins, one spin at a time,
// and one close.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/menu_item.h"
#include "engine/scene/progress_timer.h"
#include "engine/scene/sprite.h"
#include "engine/services/clock.h"
#include "engine/testing/fake_java.h"
#include "game/daily/lucky_wheel_layer.h"
#include "game/daily/lucky_wheel_rules.h"
#include "game/level_dialogs/tool_num_show_layer.h"
#include "game/shell/global_data.h"
#include "game/shop/shop_layer_table.h"
#include "tests/game/map/map_env.h"

using namespace engine;

namespace {

// Plays the wheel through the map by pressing node paths and moving the harness clock. A spin may
// stop on any segment, so the spin tests take a snapshot of the player's goods, let the wheel
// stop, and work out the expected goods from the segment it reports. Saved values, the wheel's own
// counters and the display's counters are checked separately, because they change at different
// moments. The last test skips the spin and grants each segment directly.
constexpr const char* kWheelButton = "89/3/34";
// The wheel's items share the prefix 89/800/1/1, so these paths resolve only while the wheel is
// open. The claim and video items can be absent even then.
constexpr const char* kClose = "89/800/1/1/1";
constexpr const char* kSpin = "89/800/1/1/2";
constexpr const char* kGift = "89/800/1/1/3";
constexpr const char* kVideo = "89/800/1/1/4";
constexpr const char* kClaim = "89/800/1/1/666";
// The longest spin and a little more.
constexpr double kSpinSeconds = 16.3;

// A snapshot of what a prize can change. Lives of -1 mean unlimited. Booster types 1 to 3 sit at
// tools[type - 1], while the pre-level boosters are indexed from 0.
struct Goods {
    int coins, lives, stocked;
    int tools[3];
    int special[3];
};

// Copies the values, so a snapshot stays as it was while the game goes on.
Goods Now() {
    GlobalData* d = GlobalData::instance();
    return {d->getTotalCoin(),
            d->getLifeNum(),
            d->getLifeBoxNum(),
            {d->getToolNum(1), d->getToolNum(2), d->getToolNum(3)},
            {d->getSpecialToolNum(0), d->getSpecialToolNum(1), d->getSpecialToolNum(2)}};
}

// What a segment adds to `before` (lives below the maximum of 5 and not unlimited).
Goods After(const Goods& before, int segment) {
    Goods g = before;
    const WheelPrize& prize = LuckyWheelPrize(segment);
    switch (prize.kind) {
        case WheelPrize::Kind::Booster:
            // The two booster families are numbered from different starts: the first from 1, the
            // second from ToolArrow. Each needs its own offset to stay within its three entries.
            if (prize.tool <= ToolRearrange)
                g.tools[prize.tool - 1] += prize.amount;
            else
                g.special[prize.tool - ToolArrow] += prize.amount;
            break;
        case WheelPrize::Kind::Coins:
            g.coins += prize.amount;
            break;
        case WheelPrize::Kind::Lives: {
            // Lives above the maximum go into stock: 3 lives on top of 4 of 5 give 5 and 2
            // stocked.
            const WheelLives lives = LuckyWheelLives(before.lives, 5, before.stocked, prize.amount);
            g.lives = lives.lives;
            g.stocked = lives.stocked;
            // A prize of lives also pays a fixed number of coins, whatever the number of lives.
            g.coins += kWheelLifeCoins;
            break;
        }
        case WheelPrize::Kind::Grand:
            // The grand prize makes lives unlimited and adds one pre-level booster of index 1 and
            // 110 coins.
            g.lives = -1;
            g.special[1] += 1;
            g.coins += 110;
            break;
    }
    return g;
}

// Uses EXPECT throughout, so one wrong prize reports each value that differs instead of just the
// first.
void ExpectGoods(const Goods& now, const Goods& expected, const std::string& what) {
    EXPECT_EQ(now.coins, expected.coins) << what;
    EXPECT_EQ(now.lives, expected.lives) << what;
    EXPECT_EQ(now.stocked, expected.stocked) << what;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(now.tools[i], expected.tools[i]) << what << " booster " << i + 1;
        EXPECT_EQ(now.special[i], expected.special[i]) << what << " pre-level booster " << i;
    }
}

}  // namespace

class LuckyWheelOnMap : public MapFlow {
protected:
    // The map of a player on newest level 12 (lives 2 of 5), the wheel opened from its button.
    LuckyWheelLayer* OpenWheel(std::vector<std::pair<std::string, int>> saved) {
        // The defaults go in front, so a test's own value for the same key, such as lives of -1,
        // comes after them in the list.
        saved.insert(saved.begin(), {{"Mode1_Level", 12}, {"YOUXI_SHENGMING", 2}});
        OpenMap(saved);
        if (!Press(kWheelButton)) return nullptr;
        // Gives the wheel time to open before it is looked up.
        harness.wait(0.6);
        return Wheel();
    }
    // Looks the wheel up afresh on each call, so it gives null once the wheel has closed. A
    // pointer kept by a test must not be used after that.
    LuckyWheelLayer* Wheel() const {
        return dynamic_cast<LuckyWheelLayer*>(Show()->getChildByTag(HudPopupTag));
    }
    // Reports a failed press with its path and reason, and also returns the result so that a
    // caller can stop.
    bool Press(const std::string& path) {
        std::string error;
        const bool ok = harness.press(path, &error);
        EXPECT_TRUE(ok) << path << ": " << error;
        return ok;
    }
    // One paid or free spin to its end and its claim.
    void SpinToTheClaim() {
        // The spin must already be running. A failed ASSERT in this helper leaves only the helper;
        // the calling test goes on.
        harness.wait(kSpinSeconds);
        ASSERT_TRUE(Wheel()->IsPrizeShown());
        ASSERT_TRUE(Press(kClaim));
        harness.wait(0.4);
    }
};

TEST_F(LuckyWheelOnMap, APaidSpinTakes500CoinsAndGrantsTheSegmentItStopsOn) {
    LuckyWheelLayer* wheel = OpenWheel({{"m_iQianBi", 600}});
    ASSERT_NE(wheel, nullptr);
    EXPECT_TRUE(Show()->ColumnsOut());
    const int spinsBefore = GlobalData::instance()->getDailyLevelQuest(MissionQuestWheel);

    ASSERT_TRUE(Press(kSpin));
    EXPECT_TRUE(wheel->IsSpinning());
    // The 500 coins leave the saved purse at the press, not at the stop: 600 - 500 = 100. The
    // wheel and the display must show it at once.
    EXPECT_EQ(Stored("m_iQianBi"), 100);
    EXPECT_EQ(wheel->CoinsShown(), 100);
    EXPECT_EQ(Show()->CoinsShown(), 100);
    EXPECT_EQ(GlobalData::instance()->getDailyLevelQuest(MissionQuestWheel), spinsBefore + 1);
    // Taken after the payment, so a later difference is the prize alone.
    const Goods paid = Now();

    // While it turns, neither a second spin (nor the coin shop it would open) nor the close.
    wheel->NextSceneCallBack(nullptr);
    wheel->ReturnToolCallBack(nullptr);
    EXPECT_EQ(wheel->getChildByTag(LuckyWheelLayer::kCoinShopTag), nullptr);
    // With no way out offered, a back press has nothing to use while the wheel turns.
    EXPECT_EQ(wheel->PlainWayOut(), nullptr);
    harness.wait(11.5);
    ASSERT_EQ(Wheel(), wheel);
    ExpectGoods(Now(), paid, "before the stop");

    // Waits for the rest of the 16.3 seconds, by which time even the longest spin has stopped.
    harness.wait(kSpinSeconds - 11.5);
    ASSERT_FALSE(wheel->IsSpinning());
    ASSERT_TRUE(wheel->IsPrizeShown());
    const int k = wheel->Segment();
    ExpectGoods(Now(), After(paid, k), "segment " + std::to_string(k));
    // Segments are 36 degrees wide, and fmod drops the full turns. Segment 0 rests at 36 degrees,
    // and segment 9 at 360, which counts as 0.
    EXPECT_NEAR(std::fmod(wheel->Wheel()->getRotation(), 360.0f), static_cast<float>((36 * (k + 1)) % 360),
                0.01f);
    EXPECT_EQ(GlobalData::instance()->getWindowType(), WindowTypeLuckyWheel);
    EXPECT_EQ(wheel->RotateTime(), 1);
    EXPECT_EQ(Stored("m_iLWXUANCHUANCISHU", 0), 0) << "the counter is stored only when the wheel closes";

    // The way out follows the wheel's state: none during a spin, the claim while a prize is shown,
    // and the close button afterwards.
    EXPECT_EQ(wheel->PlainWayOut(), harness.find(kClaim));
    ASSERT_TRUE(Press(kClaim));
    EXPECT_FALSE(wheel->IsPrizeShown());
    // The prize was granted when the wheel stopped, so the claim only puts the prize view away and
    // the goods stay the same.
    wheel->RewardClaimCall(nullptr);  // a second claim grants nothing more
    ExpectGoods(Now(), After(paid, k), "after the claim");
    harness.wait(0.6);
    EXPECT_EQ(harness.find(kClaim), nullptr);

    EXPECT_EQ(wheel->PlainWayOut(), harness.find(kClose));
    ASSERT_TRUE(Press(kClose));
    harness.wait(0.5);
    EXPECT_EQ(Wheel(), nullptr);
    EXPECT_FALSE(Show()->ColumnsOut());
    // The close is what writes the spin counter, so the 1 held by the wheel is saved only now.
    EXPECT_EQ(Stored("m_iLWXUANCHUANCISHU", 0), 1);
}

TEST_F(LuckyWheelOnMap, ShortOfCoinsASpinOpensTheCoinShopOverTheWheel) {
    struct Case {
        int coins;
        bool spins;
    };
    // The two amounts sit on either side of the price: 499 opens the shop and keeps the coins, 500
    // spins and leaves 0.
    for (const Case& c : {Case{499, false}, Case{500, true}}) {
        LuckyWheelLayer* wheel = OpenWheel({{"m_iQianBi", c.coins}});
        ASSERT_NE(wheel, nullptr);
        ASSERT_TRUE(Press(kSpin));
        EXPECT_EQ(wheel->IsSpinning(), c.spins) << c.coins;
        auto* shop = dynamic_cast<ShopLayerTable*>(wheel->getChildByTag(LuckyWheelLayer::kCoinShopTag));
        EXPECT_EQ(shop != nullptr, !c.spins) << c.coins;
        EXPECT_EQ(Stored("m_iQianBi"), c.spins ? 0 : c.coins) << c.coins;
        if (shop) {
            EXPECT_EQ(shop->WindowType(), WindowTypeLuckyWheel);
            // Coins bought in the shop show on the wheel and the display.
            GlobalData::instance()->setTotalCoin(1000);
            // setTotalCoin adds to the purse, so 499 + 1000 = 1499. The one call on the wheel must
            // refresh the map display as well.
            wheel->SetCoinNewNum();
            EXPECT_EQ(wheel->CoinsShown(), 1499);
            EXPECT_EQ(Show()->CoinsShown(), 1499);
        }
    }
}

TEST_F(LuckyWheelOnMap, AWatchedVideoGivesOneFreeSpinAndNoOtherSpinWhileItIsPolled) {
    LuckyWheelLayer* wheel = OpenWheel({{"m_iQianBi", 1000}});
    ASSERT_NE(wheel, nullptr);
    Node* video = harness.find(kVideo);
    ASSERT_NE(video, nullptr);
    EXPECT_FLOAT_EQ(video->getScale(), 1.0f);
    // Reading the calls also empties the list, so the next read holds just what the video press
    // causes.
    FakeJava::instance().takeCallsJson();
    const std::size_t pressesBefore = FakeJava::instance().countCalls("UmengPressCount");

    ASSERT_TRUE(Press(kVideo));
    EXPECT_NE(FakeJava::instance().takeCallsJson().find("LuckyWheelFree"), std::string::npos);
    EXPECT_TRUE(IsPollingVideo(wheel));
    // A paid spin or a second video while the first is polled: nothing.
    ASSERT_TRUE(Press(kSpin));
    // Calls the handler directly, so the refusal is seen to come from the wheel's state and not
    // from the button.
    wheel->WatchVideoCallBack(nullptr);
    EXPECT_FALSE(wheel->IsSpinning());
    EXPECT_EQ(Stored("m_iQianBi"), 1000);

    harness.wait(2.5);  // the video is watched
    EXPECT_TRUE(wheel->IsSpinning());
    // The free spin is taken when the video has been watched, not when the button is pressed: 3
    // becomes 2.
    EXPECT_EQ(Stored("m_iLWMianFei", 3), 2);
    EXPECT_EQ(Stored("m_iQianBi"), 1000) << "a free spin costs no coins";
    // One press is counted, although the handler was called twice.
    EXPECT_EQ(FakeJava::instance().countCalls("UmengPressCount"), pressesBefore + 1);
    harness.wait(0.3);
    EXPECT_FLOAT_EQ(video->getScale(), 0.0f);

    SpinToTheClaim();
    EXPECT_FLOAT_EQ(video->getScale(), 1.0f) << "free spins are left: the video button is back";
    EXPECT_EQ(wheel->RotateTime(), 1);
}

TEST_F(LuckyWheelOnMap, TheDaysThreeFreeSpinsAreUsedUpOneVideoEach) {
    LuckyWheelLayer* wheel = OpenWheel({{"m_iQianBi", 0}});
    ASSERT_NE(wheel, nullptr);
    // Starting with 0 coins, each spin here has to come from a video. The saved count goes 2, 1,
    // 0.
    for (int left = 2; left >= 0; --left) {
        ASSERT_NE(harness.find(kVideo), nullptr);
        ASSERT_TRUE(Press(kVideo)) << left;
        harness.wait(2.5);
        ASSERT_TRUE(wheel->IsSpinning()) << left;
        EXPECT_EQ(Stored("m_iLWMianFei", 3), left);
        SpinToTheClaim();
    }
    Node* video = harness.find(kVideo);
    // The button may be gone or merely shrunk to nothing; both leave the player nothing to press.
    EXPECT_TRUE(video == nullptr || video->getScale() == 0.0f) << "no free spin is left";
    // The handler has to check the free spins itself, since this call doesn't go through the
    // button.
    wheel->WatchVideoCallBack(nullptr);
    EXPECT_FALSE(IsPollingVideo(wheel));
    ASSERT_TRUE(Press(kClose));
    harness.wait(0.5);
    ASSERT_TRUE(Press(kWheelButton));
    harness.wait(0.6);
    EXPECT_EQ(harness.find(kVideo), nullptr) << "reopened without free spins: no video button";
}

TEST_F(LuckyWheelOnMap, AFailedVideoGivesNoSpinAndTakesNoFreeSpin) {
    LuckyWheelLayer* wheel = OpenWheel({{"m_iQianBi", 1000}});
    ASSERT_NE(wheel, nullptr);
    // This status makes the poll end without a reward, so the count must stay at 3.
    Answer("GetVideoADPlayStatus", "2");
    ASSERT_TRUE(Press(kVideo));
    harness.wait(1.0);
    EXPECT_FALSE(IsPollingVideo(wheel));
    EXPECT_FALSE(wheel->IsSpinning());
    EXPECT_EQ(Stored("m_iLWMianFei", 3), 3);
    // The paid spin works again only because the failed video ended the polling, which blocks
    // spins.
    ASSERT_TRUE(Press(kSpin));  // the wheel still spins for coins
    EXPECT_TRUE(wheel->IsSpinning());
}

TEST_F(LuckyWheelOnMap, TheVideoButtonFollowsTheFreeSpinsAndTheReadyAnswer) {
    LuckyWheelLayer* wheel = OpenWheel({{"m_iLWMianFei", 0}});
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(harness.find(kVideo), nullptr) << "no free spins left: no video button";

    ASSERT_TRUE(Press(kClose));
    harness.wait(0.5);
    GlobalData::instance()->setLuckyWheelNum(3);  // the new day's free spins
    Answer("GetVideoADStatus", "0");
    ASSERT_TRUE(Press(kWheelButton));
    harness.wait(0.6);
    Node* video = harness.find(kVideo);
    ASSERT_NE(video, nullptr);
    // The two reasons differ in form: without free spins no button exists, while without a ready
    // video it exists at scale 0.
    EXPECT_FLOAT_EQ(video->getScale(), 0.0f) << "no video ready: the button is shrunk away";
}

TEST_F(LuckyWheelOnMap, TenSpinsUnlockTheGiftWhichPaysItsCoinsAndBoostersOnce) {
    // 5000 coins pay for ten spins of 500 even if no prize adds coins.
    LuckyWheelLayer* wheel = OpenWheel({{"m_iQianBi", 5000}, {"YOUXI_SHENGMING", -1}});
    ASSERT_NE(wheel, nullptr);
    auto* gift = dynamic_cast<MenuItemImage*>(harness.find(kGift));
    ASSERT_NE(gift, nullptr);
    EXPECT_FALSE(gift->isEnabled());
    // The gauge runs from 42 percent at no spins to 58 at ten.
    EXPECT_FLOAT_EQ(wheel->Gauge()->getPercentage(), 42.0f);
    for (int spin = 1; spin <= 10; ++spin) {
        ASSERT_TRUE(Press(kSpin)) << spin;
        SpinToTheClaim();
        EXPECT_EQ(wheel->RotateTime(), spin);
        EXPECT_EQ(gift->isEnabled(), spin == 10) << spin;
    }
    EXPECT_FLOAT_EQ(wheel->Gauge()->getPercentage(), 58.0f);
    EXPECT_EQ(Stored("m_iLWXUANCHUANCISHU", 0), 0);

    const Goods before = Now();
    ASSERT_TRUE(Press(kGift));
    // The counter returns to 0 at the press, before anything has landed, which also stops a second
    // gift.
    EXPECT_EQ(wheel->RotateTime(), 0);
    EXPECT_FALSE(gift->isEnabled());
    EXPECT_TRUE(wheel->IsGiftFlying());
    EXPECT_EQ(wheel->PlainWayOut(), nullptr);
    // While its coins and boosters fly: no close, no spin, no second gift.
    wheel->GiftToolCallBack(nullptr);
    // The press itself succeeds, because the button can still be tapped. That it has no effect
    // shows later, when the wheel is found open.
    ASSERT_TRUE(Press(kClose));
    ASSERT_TRUE(Press(kSpin));
    EXPECT_FALSE(wheel->IsSpinning());
    harness.wait(1.5);
    ASSERT_TRUE(Press(kClose));
    harness.wait(1.0);
    ASSERT_EQ(Wheel(), wheel) << "the close was taken while the gift flew";
    EXPECT_NE(wheel->ToolPanel(), nullptr) << "the booster panel comes up once the coins have landed";

    ASSERT_TRUE(Press(kClose));
    harness.wait(0.5);
    ASSERT_EQ(Wheel(), wheel) << "the close was taken while the boosters flew";
    // Each booster is counted on the panel as it lands.
    bool bothHammersShown = false;
    // Steps frame by frame, because the wanted state is brief: both boosters of type 1 counted and
    // the one of type 3 still in the air. The limit of 240 frames ends the search if it doesn't
    // come.
    for (int frame = 0; frame < 240 && wheel->ToolPanel(); ++frame) {
        harness.step();
        ToolNumShowLayer* panel = wheel->ToolPanel();
        if (panel && panel->ShownCount(1) == before.tools[0] + 2 && panel->ShownCount(3) == before.tools[2])
            bothHammersShown = true;
    }
    EXPECT_TRUE(bothHammersShown);
    harness.wait(2.0);
    EXPECT_FALSE(wheel->IsGiftFlying());
    EXPECT_EQ(wheel->ToolPanel(), nullptr);
    Goods expected = before;
    // The gift is 50 coins, two boosters of type 1 and one of type 3.
    expected.coins += 50;
    expected.tools[0] += 2;
    expected.tools[2] += 1;
    ExpectGoods(Now(), expected, "the gift");
    EXPECT_EQ(wheel->CoinsShown(), expected.coins);

    ASSERT_TRUE(Press(kClose));
    harness.wait(0.5);
    EXPECT_EQ(Wheel(), nullptr);
    // The gift had already used up the ten spins, so the close saves 0 and the gift can't be taken
    // again on reopening.
    EXPECT_EQ(Stored("m_iLWXUANCHUANCISHU", 0), 0);
}

TEST_F(LuckyWheelOnMap, AStoredSpinCounterOutsideItsRangeIsClamped) {
    struct Case {
        int stored, counter;
        float gauge;
        bool gift;
    };
    // Saved counters are held within 0..10, so 37 reads as 10 with the gift open, and -5 reads as
    // 0.
    for (const Case& c : {Case{37, 10, 58, true}, Case{-5, 0, 42, false}, Case{10, 10, 58, true}}) {
        LuckyWheelLayer* wheel = OpenWheel({{"m_iLWXUANCHUANCISHU", c.stored}, {"m_iQianBi", 500}});
        ASSERT_NE(wheel, nullptr);
        EXPECT_EQ(wheel->RotateTime(), c.counter) << c.stored;
        EXPECT_FLOAT_EQ(wheel->Gauge()->getPercentage(), c.gauge) << c.stored;
        auto* gift = dynamic_cast<MenuItemImage*>(harness.find(kGift));
        ASSERT_NE(gift, nullptr);
        EXPECT_EQ(gift->isEnabled(), c.gift) << c.stored;
        // A spin at a full gauge leaves the counter at 10.
        ASSERT_TRUE(Press(kSpin));
        // The counter moves at the press, so no wait is needed: 0 becomes 1, while 10 stays 10
        // instead of overflowing the gauge.
        EXPECT_EQ(wheel->RotateTime(), std::min(c.counter + 1, 10)) << c.stored;
    }
}

TEST_F(LuckyWheelOnMap, TheWheelClosesOnce) {
    LuckyWheelLayer* wheel = OpenWheel({});
    ASSERT_NE(wheel, nullptr);
    EXPECT_TRUE(Show()->ColumnsOut());
    EXPECT_EQ(wheel->PlainWayOut(), harness.find(kClose));
    ASSERT_TRUE(Press(kClose));
    EXPECT_TRUE(wheel->IsClosing());
    EXPECT_EQ(wheel->PlainWayOut(), nullptr);
    // A second close before the first has finished must do nothing; another move of the columns
    // would send them out again.
    wheel->ReturnToolCallBack(nullptr);
    harness.wait(0.5);
    EXPECT_EQ(Wheel(), nullptr);
    EXPECT_FALSE(Show()->ColumnsOut()) << "the columns moved twice";
}

// Each prize granted as the wheel stops on it, over the lives and windows that change it.
TEST_F(LuckyWheelOnMap, EachSegmentGrantsItsPrize) {
    struct Case {
        const char* what;
        int segment;
        int lives, stocked;
        // windowStart is how many seconds ago the window began, and a windowLength of 0 means that
        // none is running.
        unsigned windowStart, windowLength;  // a running window of unlimited lives, if any
        int livesAfter, stockedAfter, coins;
        int tool, special;  // the booster type (1..3) and pre-level index (0..2) that gain one, -1 none
        unsigned lengthAfter;
        bool windowFromNow;
    };
    const Case cases[] = {
        {"double bees", 0, 2, 0, 0, 0, 2, 0, 0, -1, 2, 0, false},
        {"three lives below the maximum", 1, 1, 0, 0, 0, 4, 0, 10, -1, -1, 0, false},
        {"three lives one short of the maximum", 1, 4, 0, 0, 0, 5, 2, 10, -1, -1, 0, false},
        {"three lives at the maximum", 1, 5, 2, 0, 0, 5, 5, 10, -1, -1, 0, false},
        {"three lives while unlimited", 1, -1, 0, 1, 7200, -1, 3, 10, -1, -1, 0, false},
        {"200 coins", 2, 2, 0, 0, 0, 2, 0, 200, -1, -1, 0, false},
        {"an arrow", 3, 2, 0, 0, 0, 2, 0, 0, -1, 0, 0, false},
        {"a life at the maximum", 4, 5, 0, 0, 0, 5, 1, 10, -1, -1, 0, false},
        {"a life below it", 4, 3, 0, 0, 0, 4, 0, 10, -1, -1, 0, false},
        {"1000 coins", 5, 2, 0, 0, 0, 2, 0, 1000, -1, -1, 0, false},
        {"a hammer", 6, 2, 0, 0, 0, 2, 0, 0, 1, -1, 0, false},
        {"100 coins", 7, 2, 0, 0, 0, 2, 0, 100, -1, -1, 0, false},
        {"a rainbow ball", 8, 2, 0, 0, 0, 2, 0, 0, -1, 1, 0, false},
        {"the grand prize with no window", 9, 2, 0, 0, 0, -1, 0, 110, -1, 1, 3600, true},
        {"the grand prize over a longer window", 9, -1, 0, 1, 7200, -1, 0, 110, -1, 1, 7200, false},
    };
    // One wheel serves all the cases. GrantPrize is called without a spin, so each segment is
    // reached without chance.
    LuckyWheelLayer* wheel = OpenWheel({{"m_iQianBi", 100}});
    ASSERT_NE(wheel, nullptr);
    GlobalData* data = GlobalData::instance();
    for (const Case& c : cases) {
        // Lives and windows are set afresh for each case, since an earlier grand prize would
        // otherwise leave unlimited lives behind.
        data->setLifeNum(c.lives);
        data->setLifeBoxNum(c.stocked);
        data->setLifeInfiniteRecord(0);
        data->setLifeLimitTime(0);
        if (c.windowLength > 0) {
            data->setLifeInfiniteRecord(static_cast<unsigned>(Clock::instance().now()) - c.windowStart);
            data->setLifeLimitTime(c.windowLength);
        }
        const unsigned startBefore = data->getLifeInfiniteRecord();
        const Goods before = Now();
        wheel->GrantPrize(c.segment);
        const Goods now = Now();
        EXPECT_EQ(now.lives, c.livesAfter) << c.what;
        // The lives above were written straight into GlobalData, so the number on the display is
        // compared only after a prize that touches lives.
        const WheelPrize::Kind kind = LuckyWheelPrize(c.segment).kind;
        if (kind == WheelPrize::Kind::Lives || kind == WheelPrize::Kind::Grand) {
            EXPECT_EQ(Show()->LivesShown(), c.livesAfter) << c.what;
        }
        EXPECT_EQ(now.stocked, c.stockedAfter) << c.what;
        // Coins pile up from case to case, so the gain is compared and not the total.
        EXPECT_EQ(now.coins - before.coins, c.coins) << c.what;
        EXPECT_EQ(wheel->CoinsShown(), now.coins) << c.what;
        for (int t = 1; t <= 3; ++t)
            EXPECT_EQ(now.tools[t - 1] - before.tools[t - 1], t == c.tool ? 1 : 0)
                << c.what << " booster " << t;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(now.special[i] - before.special[i], i == c.special ? 1 : 0)
                << c.what << " pre-level " << i;
        // With no window running, the grand prize starts one of 3600 seconds from now. A window of
        // 7200 that began a second ago still has 7199 left, more than the prize offers, so its
        // start and length must both stay as they were.
        if (c.segment == 9) {
            EXPECT_EQ(data->getLifeLimitTime(), c.lengthAfter) << c.what;
            if (c.windowFromNow)
                EXPECT_EQ(data->getLifeInfiniteRecord(), static_cast<unsigned>(Clock::instance().now()))
                    << c.what;
            else
                EXPECT_EQ(data->getLifeInfiniteRecord(), startBefore) << c.what;
        }
    }
}
