// The seven-day bonus and the map's day check, played through the map as a player meets them:
// the bonus 0.8 s after the map on a new day, its claims and video, the close after the last
// coin, the next day and a gap, no video ready, a map under another pop-up or on its way out,
// a saved streak outside the week, the display's button on a day already taken, and the one
// pop-up of a later visit that day.
#include <gtest/gtest.h>

#include <string>

#include "engine/services/clock.h"
#include "engine/testing/fake_java.h"
#include "game/daily/daily_bonus_layer.h"
#include "game/daily/misson_daily_layer.h"
#include "game/shell/modal_layer.h"
#include "game/shell/net_notification_layer.h"
#include "game/shell/routes.h"
#include "game/shop/life_buy_layer.h"
#include "game/shop/safe_coin_layer.h"
#include "game/shop/super_value_layer.h"
#include "game/shop/tiny_value_layer.h"
#include "tests/game/map/map_env.h"

using namespace engine;

namespace {

constexpr const char* kClaim = "89/800/24/2";
constexpr const char* kClaimTriple = "89/800/24/1";
constexpr const char* kClose = "89/800/1/10/1";
constexpr const char* kBonusButton = "89/3/31";
// From the bonus's opening: the gift at 0.7 s, the reward 1.4 s later, the claim grown 1 s on.
constexpr double kUntilClaim = 3.2;

}  // namespace

class DailyBonusFlow : public MapFlow {
protected:
    // A player on `newest` whose last recorded day is `back` days ago at streak `streak`
    // (never recorded when `back` is 0).
    void Visit(int newest, int back, int streak, std::vector<std::pair<std::string, int>> more = {}) {
        std::vector<std::pair<std::string, int>> saved = {
            {"Mode1_Level", newest}, {"m_iQianBi", 100}, {"m_iDayReward", streak}};
        if (back == 0) {
            saved.push_back({"m_iRecordMonth", 0});
            saved.push_back({"m_iRecordDay", 0});
        } else {
            const LocalDate then = DateAt(kStart - 86400LL * back);
            saved.push_back({"m_iRecordMonth", then.month});
            saved.push_back({"m_iRecordDay", then.day});
        }
        saved.insert(saved.end(), more.begin(), more.end());
        OpenMap(saved);
    }
    static LocalDate DateAt(std::int64_t seconds) {
        Clock& clock = Clock::instance();
        const std::int64_t now = clock.now();
        clock.setFake(seconds);
        const LocalDate date = clock.localDate();
        clock.setFake(now);
        return date;
    }
    DailyBonusLayer* Bonus() const {
        return dynamic_cast<DailyBonusLayer*>(Show()->getChildByTag(HudPopupTag));
    }
    // Waits for the day check (0.8 s after the display's schedules start).
    DailyBonusLayer* AwaitBonus() {
        for (int i = 0; i < 120 && !Bonus(); ++i) harness.step(1);
        return Bonus();
    }
    bool Press(const std::string& path) {
        std::string error;
        const bool ok = harness.press(path, &error);
        EXPECT_TRUE(ok) << path << ": " << error;
        return ok;
    }
    void WaitCoinsIn() { harness.wait(3.0); }
    static int Coins() { return GlobalData::instance()->getTotalCoin(); }
    // Waits for the screen's plain way out (at most 6 s) and presses it; false when none came.
    bool PressWayOut(ModalLayer* screen) {
        for (int i = 0; screen && i < 360; ++i, harness.step(1))
            if (Node* out = screen->PlainWayOut()) return harness.tapNode(out);
        return false;
    }
    // Presses the screen's plain ways out (free claims, then the close) until it has gone, at
    // most 20 s; false when it stays.
    bool AnswerUntilGone(ModalLayer* screen) {
        WeakRef<ModalLayer> held(screen);
        for (int i = 0; i < 1200 && held.get() && held.get()->getParent(); ++i) {
            if (Node* out = held.get()->PlainWayOut()) harness.tapNode(out);
            harness.step(1);
        }
        return !held.get() || !held.get()->getParent();
    }
    // The day's missions board the bonus hands over to, closed without a claim.
    void CloseTheMissions() {
        harness.wait(1.0);
        auto* missions = dynamic_cast<MissonDailyLayer*>(Show()->getChildByTag(HudPopupTagPanel));
        ASSERT_NE(missions, nullptr) << "the chain goes on to the missions";
        EXPECT_EQ(missions->KeptWindowType(), WindowTypeDailyPopup);
        EXPECT_TRUE(Show()->ColumnsOut());
        ASSERT_TRUE(PressWayOut(missions));
        harness.wait(1.0);
    }
    // The map again, as after a level.
    void Revisit() {
        ASSERT_TRUE(Routes::GoToLevelMap());
        harness.wait(1.5);
        ASSERT_NE(Show(), nullptr);
    }
};

TEST_F(DailyBonusFlow, ANewDayOpensTheBonusAfterTheMapAndTheClaimGrantsOnce) {
    Visit(4, 0, 1, {{"m_iLWMianFei", 0}, {"VideoLimit_0", 2}});
    harness.wait(0.1);
    EXPECT_EQ(Bonus(), nullptr) << "the check waits 0.8 s";
    DailyBonusLayer* bonus = AwaitBonus();
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->KeptWindowType(), WindowTypeDailyPopup);
    EXPECT_EQ(bonus->StreakDay(), 1);
    const LocalDate today = Clock::instance().localDate();
    EXPECT_EQ(Stored("m_iRecordMonth"), today.month);
    EXPECT_EQ(Stored("m_iRecordDay"), today.day);
    EXPECT_EQ(Stored("m_iDayReward"), 1);
    // The resets ran.
    EXPECT_EQ(Stored("m_iLWMianFei"), 3);
    EXPECT_EQ(Stored("VideoLimit_0"), 10);
    EXPECT_FALSE(Show()->ColumnsOut()) << "the bonus leaves the columns where they are";
    EXPECT_FALSE(bonus->CloseItem()->isEnabled());
    EXPECT_EQ(bonus->PlainWayOut(), nullptr) << "nothing to press while the gift opens";

    harness.wait(kUntilClaim);
    ASSERT_EQ(bonus->PlainWayOut(), harness.find(kClaim));
    const int before = Coins();
    ASSERT_TRUE(Press(kClaim));
    // A second press in the buttons' shrink, and the triple claim, give nothing more.
    harness.press(kClaim);
    harness.press(kClaimTriple);
    EXPECT_TRUE(bonus->Claimed());
    EXPECT_EQ(bonus->CoinsExpected(), 5) << "100 coins fly as five pieces of 20";
    EXPECT_FALSE(bonus->CloseItem()->isEnabled()) << "the close waits for the last coin";
    EXPECT_EQ(bonus->PlainWayOut(), nullptr);
    harness.press(kClose);
    EXPECT_EQ(Bonus(), bonus);
    WaitCoinsIn();
    EXPECT_EQ(Coins(), before + 100);
    EXPECT_EQ(Stored("m_iQianBi"), before + 100);
    EXPECT_EQ(Show()->CoinsShown(), before + 100);
    EXPECT_TRUE(bonus->CloseItem()->isEnabled());
    EXPECT_EQ(bonus->PlainWayOut(), bonus->CloseItem());

    ASSERT_TRUE(Press(kClose));
    harness.press(kClose);
    // The missions come once; below level 23 the chain ends with them, the columns home.
    CloseTheMissions();
    EXPECT_EQ(Show()->getChildByTag(HudPopupTag), nullptr);
    EXPECT_EQ(Show()->getChildByTag(HudPopupTagPanel), nullptr);
    EXPECT_FALSE(Show()->ColumnsOut());
    EXPECT_TRUE(Show()->MainMenu()->isEnabled());
    EXPECT_EQ(Coins(), before + 100);
}

TEST_F(DailyBonusFlow, TheTripleClaimAfterAVideoGrantsThreeTimesOnce) {
    struct Case {
        const char* what;
        int streak;  // yesterday's
        bool plainDuringVideo;
        int coins, balls;
    } cases[] = {
        {"day 7, coins", 6, false, 1500, 0},
        {"day 4, rainbow balls", 3, false, 0, 3},
        {"a plain claim while the video plays: the plain amount only", 6, true, 500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Visit(10, 1, c.streak, {{"SpecialToolNum_1", 0}});
        DailyBonusLayer* bonus = AwaitBonus();
        ASSERT_NE(bonus, nullptr);
        EXPECT_EQ(bonus->StreakDay(), c.streak + 1);
        harness.wait(kUntilClaim);
        const int before = Coins();
        ASSERT_TRUE(Press(kClaimTriple));
        harness.press(kClaimTriple);
        if (c.plainDuringVideo) {
            ASSERT_TRUE(Press(kClaim));
        }
        harness.wait(pelmora::JavaSide::kVideoSeconds + 0.5);
        WaitCoinsIn();
        EXPECT_EQ(FakeJava::instance().countCalls("PlayVideoAD"), 1u);
        EXPECT_EQ(Coins(), before + c.coins);
        EXPECT_EQ(GlobalData::instance()->getSpecialToolNum(1), c.balls);
        EXPECT_TRUE(bonus->CloseItem()->isEnabled());
        ASSERT_TRUE(Press(kClose));
        harness.wait(1.0);
        EXPECT_EQ(Bonus(), nullptr);
    }
}

TEST_F(DailyBonusFlow, TheNextDayMovesTheStreakAndAGapRestartsIt) {
    Visit(6, 0, 1, {});
    ASSERT_NE(AwaitBonus(), nullptr);
    harness.wait(kUntilClaim);
    ASSERT_TRUE(Press(kClaim));
    WaitCoinsIn();
    ASSERT_TRUE(Press(kClose));
    harness.wait(1.0);

    // Another visit the same day: no bonus.
    Revisit();
    harness.wait(1.0);
    EXPECT_EQ(Bonus(), nullptr);

    GlobalData::instance()->setLuckyWheelNum(0);
    harness.advanceClock(86400);
    Revisit();
    DailyBonusLayer* bonus = AwaitBonus();
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->StreakDay(), 2);
    EXPECT_EQ(Stored("m_iDayReward"), 2);
    EXPECT_EQ(Stored("m_iLWMianFei"), 3) << "the resets ran again";
    harness.wait(kUntilClaim);
    ASSERT_TRUE(Press(kClaim));
    harness.wait(1.0);
    ASSERT_TRUE(Press(kClose));
    harness.wait(1.0);

    harness.advanceClock(2 * 86400);
    Revisit();
    bonus = AwaitBonus();
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->StreakDay(), 1);
    EXPECT_EQ(Stored("m_iDayReward"), 1);
}

TEST_F(DailyBonusFlow, WithoutAVideoReadyTheDayWaits) {
    for (const bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "offline");
        Visit(8, 2, 3, {{"m_iLWMianFei", 0}});
        // The answers come before the display's check.
        Answer("GetVideoADStatus", "0");
        if (!online) Answer("GetNetWorkStatus", "0");
        const int month = Stored("m_iRecordMonth"), day = Stored("m_iRecordDay");
        harness.wait(1.5);
        EXPECT_EQ(Bonus(), nullptr);
        EXPECT_EQ(Stored("m_iRecordMonth"), month);
        EXPECT_EQ(Stored("m_iRecordDay"), day);
        EXPECT_EQ(Stored("m_iDayReward"), 3);
        EXPECT_EQ(Stored("m_iLWMianFei"), 0) << "no resets";
        bool notice = false;
        for (Node* child : Show()->getChildren())
            notice |= dynamic_cast<NetNotificationLayer*>(child) != nullptr;
        EXPECT_EQ(notice, !online);
        // With a video ready the next visit has its bonus (day 1 after the gap).
        Answer("GetVideoADStatus", "1");
        Answer("GetNetWorkStatus", "1");
        Revisit();
        DailyBonusLayer* bonus = AwaitBonus();
        ASSERT_NE(bonus, nullptr);
        EXPECT_EQ(bonus->StreakDay(), 1);
    }
}

TEST_F(DailyBonusFlow, NoDayIsRecordedUnderAnotherPopUpOrOnAMapThatIsLeaving) {
    // The lives dialog opened in the check's first 0.8 s.
    Visit(8, 1, 2, {{"m_iLWMianFei", 0}});
    const int day = Stored("m_iRecordDay");
    ASSERT_TRUE(Press("89/" + std::to_string(HudTagMainMenu) + "/" + std::to_string(HudTagLifePlus)));
    harness.wait(1.0);
    EXPECT_NE(Show()->getChildByTag(HudPopupTagLifeBuy), nullptr);
    EXPECT_EQ(Bonus(), nullptr);
    EXPECT_EQ(Stored("m_iRecordDay"), day);
    EXPECT_EQ(Stored("m_iLWMianFei"), 0);

    // A level started in the first 0.8 s.
    Visit(8, 1, 2, {{"m_iLWMianFei", 0}});
    ASSERT_NE(LevelNode(7), nullptr);
    harness.tapNode(LevelNode(7));
    harness.wait(1.0);
    EXPECT_EQ(Stored("m_iRecordDay"), day);
    EXPECT_EQ(Stored("m_iDayReward"), 2);
}

TEST_F(DailyBonusFlow, ASavedStreakOutsideTheWeekRecordsTheDayAndOpensNothing) {
    Visit(8, 1, -5, {{"m_iLWMianFei", 0}});
    harness.wait(1.5);
    EXPECT_EQ(Bonus(), nullptr);
    EXPECT_EQ(Stored("m_iRecordDay"), Clock::instance().localDate().day);
    EXPECT_EQ(Stored("m_iDayReward"), -5);
    EXPECT_EQ(Stored("m_iLWMianFei"), 0);
    // From the display's button the board shows the week and closes at once.
    ASSERT_TRUE(Press(kBonusButton));
    harness.wait(0.5);
    ASSERT_NE(Bonus(), nullptr);
    EXPECT_TRUE(Bonus()->CloseItem()->isEnabled());
}

TEST_F(DailyBonusFlow, TheDisplaysButtonOnADayTakenShowsTheWeekOnly) {
    Visit(8, 0, 1, {});
    ASSERT_NE(AwaitBonus(), nullptr);
    harness.wait(kUntilClaim);
    ASSERT_TRUE(Press(kClaim));
    WaitCoinsIn();
    ASSERT_TRUE(Press(kClose));
    CloseTheMissions();
    const int coins = Coins();

    ASSERT_TRUE(Press(kBonusButton));
    harness.wait(0.5);
    DailyBonusLayer* bonus = Bonus();
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->KeptWindowType(), WindowTypeGameToolBuy);
    EXPECT_FALSE(bonus->NewDay());
    EXPECT_TRUE(bonus->CloseItem()->isEnabled());
    EXPECT_FALSE(Show()->ColumnsOut());
    harness.wait(kUntilClaim);
    EXPECT_EQ(bonus->getChildByTag(DailyBonusLayer::kGiftTag), nullptr);
    EXPECT_EQ(harness.find(kClaim), nullptr);
    EXPECT_EQ(bonus->PlainWayOut(), bonus->CloseItem());
    ASSERT_TRUE(Press(kClose));
    harness.wait(1.0);
    EXPECT_EQ(Bonus(), nullptr);
    EXPECT_EQ(Coins(), coins);
    EXPECT_FALSE(Show()->ColumnsOut());
}

TEST_F(DailyBonusFlow, TheButtonOnANewDayRunsTheRuleItself) {
    // No video: the day check lets the day wait; the board from the button finds it new.
    Visit(8, 1, 4, {{"m_iLWMianFei", 0}});
    Answer("GetVideoADStatus", "0");
    harness.wait(1.5);
    ASSERT_EQ(Bonus(), nullptr);
    ASSERT_TRUE(Press(kBonusButton));
    harness.wait(0.1);
    DailyBonusLayer* bonus = Bonus();
    ASSERT_NE(bonus, nullptr);
    EXPECT_TRUE(bonus->NewDay());
    EXPECT_EQ(bonus->StreakDay(), 5);
    EXPECT_EQ(Stored("m_iDayReward"), 5);
    EXPECT_EQ(Stored("m_iLWMianFei"), 3);
    harness.wait(kUntilClaim);
    EXPECT_FALSE(harness.find(kClaimTriple)->isVisible()) << "no video ready: no triple claim";
    const int before = Coins();
    ASSERT_TRUE(Press(kClaim));
    WaitCoinsIn();
    EXPECT_EQ(Coins(), before + 300);
}

TEST_F(DailyBonusFlow, ALaterVisitThatDayShowsAtMostOnePopUp) {
    // Welcome pack and coin safe both due: the pack only.
    OpenMap({{"Mode1_Level", 15}, {"m_WelcomePack", 1}, {"FirstMenuPop_0", 0}, {"FirstMenuPop_1", 0}});
    harness.wait(1.0);
    EXPECT_NE(dynamic_cast<SuperValueLayer*>(Show()->getChildByTag(HudPopupTag)), nullptr);
    EXPECT_EQ(Stored("FirstMenuPop_0"), 1);
    EXPECT_EQ(Stored("FirstMenuPop_1"), 0);
    int popups = 0;
    for (Node* child : Show()->getChildren()) popups += dynamic_cast<ModalLayer*>(child) != nullptr;
    EXPECT_EQ(popups, 1);
    // A player who never pays closes it.
    auto* pack = dynamic_cast<ModalLayer*>(Show()->getChildByTag(HudPopupTag));
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->PlainWayOut(), harness.find("89/800/1/1/2"));

    // The win streak's introduction: its board with window type 0 and the columns out, once.
    OpenMap({{"Mode1_Level", 30}, {"FirstMenuPop_2", 0}});
    ASSERT_NE(Show()->MainMenu()->getChildByTag(HudTagWinStreak), nullptr);
    GlobalData::instance()->setWindowType(WindowTypeLevelBoard);
    harness.wait(1.0);
    auto* streak = dynamic_cast<ModalLayer*>(Show()->getChildByTag(HudPopupTag));
    ASSERT_NE(streak, nullptr);
    EXPECT_EQ(Stored("FirstMenuPop_2"), 1);
    EXPECT_EQ(GlobalData::instance()->getWindowType(), WindowTypeMap);
    EXPECT_TRUE(Show()->ColumnsOut());
    ASSERT_TRUE(AnswerUntilGone(streak));
    harness.wait(0.5);
    EXPECT_FALSE(Show()->ColumnsOut());
    Revisit();
    harness.wait(1.0);
    EXPECT_EQ(Show()->getChildByTag(HudPopupTag), nullptr) << "the introduction comes once";
}

TEST_F(DailyBonusFlow, TheChainRunsBonusMissionsSafeAndDealThenBringsTheColumnsHome) {
    struct Case {
        const char* what;
        int newest, safe;
        bool safeOpens, dealOpens;
    } cases[] = {
        {"level 23, a full safe", 23, 5000, true, true},
        {"level 23, the safe one coin short", 23, 4999, false, true},
        {"level 20, a full safe", 20, 5000, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Visit(c.newest, 0, 1, {{"SafeCoin", c.safe}});
        DailyBonusLayer* bonus = AwaitBonus();
        ASSERT_NE(bonus, nullptr);
        ASSERT_TRUE(PressWayOut(bonus));  // the claim
        ASSERT_TRUE(PressWayOut(bonus));  // the close, once the coins are in
        harness.wait(1.0);
        auto* missions = dynamic_cast<MissonDailyLayer*>(Show()->getChildByTag(HudPopupTagPanel));
        ASSERT_NE(missions, nullptr);
        // A coin shop opened from the missions board leaves its own window type: the chain
        // sets its own again before the safe.
        GlobalData::instance()->setWindowType(WindowTypeMissonDaily);
        ASSERT_TRUE(AnswerUntilGone(missions));
        harness.wait(1.0);
        auto* safe = dynamic_cast<SafeCoinLayer*>(Show()->getChildByTag(HudPopupTag));
        EXPECT_EQ(safe != nullptr, c.safeOpens);
        if (safe) {
            EXPECT_EQ(safe->KeptWindowType(), WindowTypeDailyPopup);
            ASSERT_TRUE(AnswerUntilGone(safe));
            harness.wait(1.0);
        }
        auto* deal = dynamic_cast<TinyValueLayer*>(Show()->getChildByTag(HudPopupTagPanel));
        EXPECT_EQ(deal != nullptr, c.dealOpens);
        if (deal) {
            EXPECT_EQ(deal->KeptWindowType(), WindowTypeDailyPopup);
            ASSERT_TRUE(AnswerUntilGone(deal));
            harness.wait(1.0);
        }
        for (Node* child : Show()->getChildren()) EXPECT_EQ(dynamic_cast<ModalLayer*>(child), nullptr);
        EXPECT_FALSE(Show()->ColumnsOut()) << "the columns are home";
    }
}
