// The map's page and offset maths, what a level index shows, the life clock, the countdowns and
// the presence of the display's buttons.
#include "game/map/map_rules.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/services/clock.h"
#include "engine/services/key_value_store.h"
#include "game/shell/global_data.h"
#include "game/shop/product_goods.h"

using namespace MapRules;

// The margin above the newest level widens in steps: 100 up to 5000, 200 up to 8000, 300 up to
// 15000, 400 up to 20000 and 500 beyond. The rows sit on both sides of each step, so 5000 gives
// 5100 while 5001 gives 5201. The result never drops under 3450, and the last row shows the
// ceiling: 99950 + 500 would be 100450, but 99999 comes back.
TEST(MapRules, LevelsShownGrowWithTheNewestLevelWithinTheirBounds) {
    struct Case {
        int newest, shown;
    } cases[] = {{1, 3450}, {3350, 3450}, {3351, 3451}, {5000, 5100}, {5001, 5201}, {8000, 8200}, {8001, 8301},
                 {15000, 15300}, {15001, 15401}, {20000, 20400}, {20001, 20501}, {99950, 99999}};
    for (const Case& c : cases) EXPECT_EQ(LevelsShown(c.newest), c.shown) << c.newest;
}

// The arguments are levels shown, buttons per page and screen height. 3450 / 11 is 313.6, which
// rounds up to 314 pages.
TEST(MapRules, PageCountAndLowestOffset) {
    // The shipped layout: 176 buttons a cycle, 11 a page on average.
    EXPECT_EQ(PageCount(3450, 11, 800), 314);
    // A screen of 854 raises the count by about 854 / 800: 313.6 becomes 334.8, hence 335.
    EXPECT_EQ(PageCount(3450, 11, 854), 335);
    // Below level 6 the map scrolls three screens; from 6 on about five screens above the newest
    // level, and never past the top of the strip.
    EXPECT_EQ(LowestOffset(5, 314, 11, 800), -2400);
    // The floor matters because the value is negative: -6 * 72.73 - 1600 is -2036.36, which floors
    // to -2037 and ends at -4437 after the last three screens. Plain truncation would give -4436.
    EXPECT_EQ(LowestOffset(6, 314, 11, 800), static_cast<int>(std::floor(-6 * (800.0 / 11) - 1600)) - 2400);
    // With only 10 pages the strip ends nine screens up, at -7200, so that limit replaces the far
    // lower offset level 4000 would ask for.
    EXPECT_EQ(LowestOffset(4000, 10, 11, 800), -7200);
}

// A saved offset counts only from -200 downwards; anything nearer to zero falls back to the
// current index. The page start is the index divided by 11, rounded down, times the height: 401 /
// 11 gives 36 pages, or -28800. The part added back grows with the index, from 200 at 400 to 1600
// at 401, 2560 at 671 and 3200 at 1001. The last row adds a term in the index itself: 3360 + 2402
// - 87200 is -81438.
TEST(MapRules, StartOffsetFollowsTheCurrentLevelUnlessAScrollWasSaved) {
    struct Case {
        int saved, current;
        int offset;
    } cases[] = {
        {-200, 500, -200},   // a saved scroll is restored
        {-5000, 3, -5000},
        {-199, 3, 1120},     // not saved: the default for index 3 (positive: shown from the bottom)
        {0, 0, 1120},
        {0, 5, 1120},
        {0, 9, -400},        // 9 to 11: half a screen up
        {0, 11, -400},
        {0, 12, -600},       // 12 to 400: a quarter screen above the page start
        {0, 400, -28800 + 200},
        {0, 401, -28800 + 1600},
        {0, 671, -48800 + 2560},
        {0, 801, -57600 + 2880},
        {0, 1001, -72800 + 3200},
        {0, 1201, static_cast<int>(4.2 * 800 + 800.0 * 1201 / 400 - 87200)},
    };
    for (const Case& c : cases) EXPECT_EQ(StartOffset(c.saved, c.current, 11, 800), c.offset) << c.saved << " " << c.current;
}

// Offsets run downwards from 0, so the lowest one is the far end of the scroll. Both ends belong
// to the range: -1000 stays, -1001 is pulled back to it.
TEST(MapRules, ScrollStaysBetweenTheLowestOffsetAndZero) {
    EXPECT_EQ(ClampOffset(30, -1000), 0);
    EXPECT_EQ(ClampOffset(-30, -1000), -30);
    EXPECT_EQ(ClampOffset(-1000, -1000), -1000);
    EXPECT_EQ(ClampOffset(-1001, -1000), -1000);
}

// Indices count from 0 and levels from 1, so index 39 is level 40 and still a button when 40 is
// the newest. The next 61 indices, newest to newest + 60, are locks, and clouds begin at newest +
// 61: 62 for level 1, 101 for level 40.
TEST(MapRules, ButtonsBelowTheNewestLevelLocksAboveCloudsFarAbove) {
    struct Case {
        int index, newest;
        LevelMark mark;
    } cases[] = {{0, 1, LevelMark::Button}, {1, 1, LevelMark::Lock}, {61, 1, LevelMark::Lock}, {62, 1, LevelMark::Cloud},
                 {39, 40, LevelMark::Button}, {40, 40, LevelMark::Lock}, {100, 40, LevelMark::Lock}, {101, 40, LevelMark::Cloud}};
    for (const Case& c : cases) EXPECT_EQ(MarkOf(c.index, c.newest), c.mark) << c.index << " of " << c.newest;
    EXPECT_STREQ(ButtonPicture(0, true), "QV_Level_LevelUnlock_1.png");
    EXPECT_STREQ(ButtonPicture(1, true), "QV_Level_LevelUnlock_2_2.png");
    EXPECT_STREQ(ButtonPicture(2, false), "QV_Level_LevelUnlock_3_1.png");
    EXPECT_STREQ(LockPicture(0), "QV_Level_LevelLock.png");
    // This lock has the same picture as the button of kind 2 with a false flag above, so the file
    // name alone does not tell a lock from a button.
    EXPECT_STREQ(LockPicture(2), "QV_Level_LevelUnlock_3_1.png");
}

// A life takes 1800 seconds, and the cursor holds the minutes left in the current period. Whole
// periods give lives up to the maximum of 5, and the rest moves the cursor: 2700 seconds from 4
// lives is one period plus 15 minutes, so 5 lives, cursor 15 and 15:00 shown. The state is marked
// as saved only in the rows where a life is gained; otherwise the cursor stays put and just the
// shown time moves.
TEST(MapRules, TheLifeClock) {
    constexpr unsigned now = 1800000000;
    struct Case {
        const char* what;
        int lives, cursor;
        unsigned ago;
        int wantLives, wantCursor;
        bool saved;
        int minutes, seconds;
    } cases[] = {
        {"a period and a half from 4 reach the maximum", 4, 30, 2700, 5, 15, true, 15, 0},
        {"a period and a half from 2", 2, 30, 2700, 3, 15, true, 15, 0},
        {"five periods reach the maximum", 0, 30, 9000, 5, 30, true, 30, 0},
        {"exactly 1800 s is one period", 1, 30, 1800, 2, 30, true, 30, 0},
        {"a second into a period", 1, 30, 1, 1, 30, false, 29, 59},
        {"a minute in", 1, 30, 60, 1, 30, false, 29, 0},
        {"a clock set back counts as full periods", 1, 30, static_cast<unsigned>(-100), 5, 4, true, 3, 24},
        {"a shortened period ends after showing 00:00", 2, 15, 15 * 60, 2, 15, false, 0, 0},
        {"... and gives its life the second after", 2, 15, 15 * 60 + 1, 3, 30, true, 29, 59},
        {"a cursor run out wraps", 2, 1, 120, 3, 29, true, 29, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The subtraction is unsigned on purpose. For the row with -100 the last time lies 100
        // seconds ahead of now, and the elapsed time wraps to 4294967196 seconds. That is many
        // full periods with 1596 seconds over, or 26:36, which leaves cursor 4 and 3:24 on the
        // display.
        const LifeTick tick = TickRegeneration(LifeClock{c.lives, c.cursor}, 5, now, now - c.ago);
        EXPECT_EQ(tick.clock.lives, c.wantLives);
        EXPECT_EQ(tick.clock.cursor, c.wantCursor);
        EXPECT_EQ(tick.saved, c.saved);
        EXPECT_EQ(tick.minutes, c.minutes);
        EXPECT_EQ(tick.seconds, c.seconds);
        EXPECT_GE(tick.minutes, 0) << "a negative minute would be shown";
    }
}

// The arguments are now, start and length. The window still runs at exactly its length and is over
// one second later. A start that lies in the future also ends it, so turning the clock back cannot
// stretch the window.
TEST(MapRules, UnlimitedWindowsEndOnlyPastTheirLength) {
    EXPECT_FALSE(UnlimitedOver(1000 + 7200, 1000, 7200));
    EXPECT_TRUE(UnlimitedOver(1000 + 7201, 1000, 7200));
    EXPECT_TRUE(UnlimitedOver(999, 1000, 7200)) << "a clock set back ends the window";
}

// The arguments are now, start and length in seconds. One second into a day leaves 86399 seconds,
// shown as 0 days 23:59:59. As with the unlimited window, the exact end has not expired yet, and a
// now before the start counts as expired.
TEST(MapRules, CountdownsAndTwoDigits) {
    const Countdown day = CountDown(100, 100, 86400);
    EXPECT_FALSE(day.expired);
    EXPECT_EQ(day.days, 1);
    // Taken modulo 24 so that a full day may be reported with hours as either 0 or 24.
    EXPECT_EQ(day.hours % 24, 0);
    const Countdown below = CountDown(101, 100, 86400);
    EXPECT_EQ(below.days, 0);
    EXPECT_EQ(below.hours, 23);
    EXPECT_EQ(below.minutes, 59);
    EXPECT_EQ(below.seconds, 59);
    EXPECT_FALSE(CountDown(100 + 259200, 100, 259200).expired);
    EXPECT_TRUE(CountDown(100 + 259201, 100, 259200).expired);
    EXPECT_TRUE(CountDown(50, 100, 259200).expired);
    EXPECT_EQ(TwoDigits(9), "09");
    EXPECT_EQ(TwoDigits(5), "05");
    EXPECT_EQ(TwoDigits(10), "10");
    EXPECT_EQ(TwoDigits(0), "00");
}

// Rows differ from their neighbours in few inputs, so a failure points at one rule. The order shop
// appears at level 3 but opens only by level 5. A shown offer takes the place of both free coins
// and the welcome pack; on the even cycle the offer goes and those two return. Without the bottom
// board, the coin shop and current level button vanish too, while the order shop stays. A running
// challenge is Open even at level 30, whereas Closed needs a higher level.
TEST(MapRules, WhichDisplayButtonsAreThere) {
    struct Case {
        const char* what;
        HudInputs in;
        bool board, orderShown, orderOpen, coinShop, current, safe, ads, offer, freeCoins, welcome, cinema, lockedEvent;
        ChallengeLook challenge;
    } cases[] = {
        {"level 1", {1, 1, 0, 0, 0, -1, true}, false, false, false, false, false, false, false, false, true, false, false, false, ChallengeLook::Locked},
        {"level 2", {2, 1, 0, 0, 0, -1, true}, false, false, false, true, true, false, false, false, true, false, false, false, ChallengeLook::Locked},
        {"level 3", {3, 1, 0, 0, 0, -1, true}, true, true, false, true, true, false, false, false, true, false, false, false, ChallengeLook::Locked},
        {"level 5", {5, 1, 0, 0, 0, -1, true}, true, true, true, true, true, false, false, false, true, false, false, false, ChallengeLook::Locked},
        {"level 7", {7, 1, 0, 0, 0, -1, true}, true, true, true, true, true, false, false, false, true, false, true, true, ChallengeLook::Locked},
        {"level 10, welcome pack", {10, 1, 0, 0, 1, -1, true}, true, true, true, true, true, false, false, false, true, true, true, true, ChallengeLook::Locked},
        {"level 11, ads on", {11, 1, 0, 0, 0, -1, true}, true, true, true, true, true, false, true, false, true, false, true, true, ChallengeLook::Locked},
        {"level 11, ads removed", {11, -1, 0, 0, 0, -1, true}, true, true, true, true, true, false, false, false, true, false, true, true, ChallengeLook::Locked},
        {"level 15", {15, 0, 0, 0, 0, -1, true}, true, true, true, true, true, true, true, false, true, false, true, true, ChallengeLook::Locked},
        {"level 25, offer shown", {25, 1, 1, 1, 1, -1, true}, true, true, true, true, true, true, true, true, false, false, true, false, ChallengeLook::Locked},
        {"even cycle hides the offer", {25, 1, 2, 1, 1, -1, true}, true, true, true, true, true, true, true, false, true, true, true, false, ChallengeLook::Locked},
        {"level 50, challenge closed", {50, 1, 0, 0, 0, -1, true}, true, true, true, true, true, true, true, false, true, false, true, false, ChallengeLook::Closed},
        {"challenge open", {30, 1, 0, 0, 0, 0, true}, true, true, true, true, true, true, true, false, true, false, true, false, ChallengeLook::Open},
        {"no bottom board", {8, 1, 0, 0, 0, -1, false}, false, true, true, false, false, false, false, false, true, false, true, true, ChallengeLook::Locked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HudPresence p = PresenceFor(c.in);
        EXPECT_EQ(p.boardVisible, c.board);
        EXPECT_EQ(p.orderShopShown, c.orderShown);
        EXPECT_EQ(p.orderShopOpen, c.orderOpen);
        EXPECT_EQ(p.coinShopShown, c.coinShop);
        EXPECT_EQ(p.currentLevel, c.current);
        EXPECT_EQ(p.safe, c.safe);
        EXPECT_EQ(p.removeAds, c.ads);
        EXPECT_EQ(p.specialOfferShown, c.offer);
        EXPECT_EQ(p.freeCoins, c.freeCoins);
        EXPECT_EQ(p.welcomePack, c.welcome);
        EXPECT_EQ(p.sweetCinemaPlaced, c.cinema);
        EXPECT_EQ(p.lockedEvent, c.lockedEvent);
        EXPECT_EQ(p.challenge, c.challenge);
    }
}

// The first grant finds a window of length 0 with an old start, so it begins a new one at the
// present time and sets the lives to -1, the mark for unlimited.
TEST(MapRules, UnlimitedLifeGrantsStartOrLengthenTheWindow) {
    GlobalData::ResetForTests();
    engine::Clock::instance().setFake(1800000000);
    GlobalData* data = GlobalData::instance();
    data->LoadPlayerData();
    data->setLifeInfiniteRecord(60);
    data->setLifeLimitTime(0);
    GrantUnlimitedLifeTime(7200);
    EXPECT_EQ(data->getLifeNum(), -1);
    EXPECT_EQ(data->getLifeInfiniteRecord(), 1800000000u);
    EXPECT_EQ(data->getLifeLimitTime(), 7200u);
    // A window that runs keeps its start and grows.
    engine::Clock::instance().setFake(1800000100);
    // Granted 100 seconds into the running window: the start does not move, and the lengths add
    // up, 7200 + 21600 = 28800.
    GrantUnlimitedLifeTime(21600);
    EXPECT_EQ(data->getLifeInfiniteRecord(), 1800000000u);
    EXPECT_EQ(data->getLifeLimitTime(), 28800u);
    // The state and the clock are shared by the whole process, so both are put back for the tests
    // that run after this one.
    GlobalData::ResetForTests();
    engine::Clock::instance().useRealTime();
}

namespace {

// Gives every test freshly loaded player data at a fixed time. The tests also call SetUp
// themselves between table rows, so that records written by one row cannot reach the next.
class ArrivalRules : public ::testing::Test {
protected:
    static constexpr unsigned kNow = 1800000000;
    void SetUp() override {
        GlobalData::ResetForTests();
        engine::Clock::instance().setFake(kNow);
        data = GlobalData::instance();
        data->LoadPlayerData();
    }
    void TearDown() override {
        GlobalData::ResetForTests();
        engine::Clock::instance().useRealTime();
    }
    GlobalData* data = nullptr;
};

}  // namespace

// A streak of -1 is off. It restarts at 0 when the newest level is at least 25 and more than 10800
// seconds have passed since the end; exactly three hours is still too soon, and level 24 does not
// restart however long it waits.
TEST_F(ArrivalRules, TheWinStreakRestartsMoreThanThreeHoursAfterItEnded) {
    struct Case {
        int newest;
        unsigned endedAgo;
        bool restarts;
    } cases[] = {{25, 10800, false}, {25, 10801, true}, {24, 99999, false}, {60, 10801, true}};
    for (const Case& c : cases) {
        SetUp();
        data->SetContinueWin(-1);
        data->setOverTimeRecord(0, kNow - c.endedAgo);
        const int cycle = data->GetContinueLevelNum();
        const int streak = RestartWinStreak(c.newest, kNow);
        EXPECT_EQ(streak, c.restarts ? 0 : -1) << c.newest << " " << c.endedAgo;
        EXPECT_EQ(data->GetContinueWin(), streak);
        // A restart also stamps slot 0 with the present time and moves the cycle counter on by
        // one. Other rules count from that stamp, so a refused restart must leave both untouched.
        EXPECT_EQ(data->getSecialOfferTimeRecord(0), c.restarts ? kNow : 0u);
        EXPECT_EQ(data->GetContinueLevelNum(), c.restarts ? cycle + 1 : cycle);
    }
    // A running streak is left alone.
    SetUp();
    data->SetContinueWin(3);
    EXPECT_EQ(RestartWinStreak(40, kNow), 3);
}

// Slot 0 of the pass data is negative until the pass starts. Starting sets slots 0 and 1 to 0 and
// stamps time record 4.
TEST_F(ArrivalRules, TheSeasonPassStartsAtLevel31) {
    StartSeasonPass(30, kNow);
    EXPECT_LT(data->getZeltPassData(0), 0);
    StartSeasonPass(31, kNow);
    EXPECT_EQ(data->getZeltPassData(0), 0);
    EXPECT_EQ(data->getZeltPassData(1), 0);
    EXPECT_EQ(data->getSecialOfferTimeRecord(4), kNow);
    // A running pass keeps its start.
    StartSeasonPass(40, kNow + 100);
    // The later call passes kNow + 100, so an unchanged stamp proves that arriving again does not
    // restart the pass.
    EXPECT_EQ(data->getSecialOfferTimeRecord(4), kNow);
}

// Both limits are exclusive: 86401 and 172799 seconds renew, 86400 and 172800 do not. A renewal
// swaps the day count between 1 and 2, leaves 3 as it is, stamps record 1 and turns the offer type
// from -1 to 0.
TEST_F(ArrivalRules, TheSpecialOfferRenewsBetweenOneAndTwoDaysAfterTheStreakStarted) {
    struct Case {
        unsigned since;
        int daysBefore, daysAfter;
        bool renewed;
    } cases[] = {{86400, 2, 2, false}, {86401, 2, 1, true}, {172799, 1, 2, true}, {172800, 2, 2, false}, {100000, 3, 3, true}};
    for (const Case& c : cases) {
        SetUp();
        data->setWelcomePackFlag(0);
        data->setSecialOfferTimeRecord(0, kNow - c.since);
        data->setSecialOfferType(1, -1);
        data->setOfferNum(c.daysBefore);
        EXPECT_EQ(RenewSpecialOffer(0, kNow), c.daysAfter) << c.since;
        EXPECT_EQ(data->getOfferNum(), c.daysAfter);
        EXPECT_EQ(data->getSecialOfferTimeRecord(1), c.renewed ? kNow : 0u) << c.since;
        EXPECT_EQ(data->getSecialOfferType(1), c.renewed ? 0 : -1);
    }
    // Not while the streak is off.
    SetUp();
    data->setSecialOfferTimeRecord(0, kNow - 100000);
    data->setSecialOfferType(1, -1);
    data->setOfferNum(2);
    // The 100000 seconds lie inside the renewal span, so only the streak of -1 can hold the offer
    // back. The stored day count is returned unchanged.
    EXPECT_EQ(RenewSpecialOffer(-1, kNow), 2);
}

// The event needs more than 300 and less than 172800 seconds since the streak began. Cycles 1, 2
// and 5 restart it; 0 and 3 do not, even at 1000 seconds. The row for cycle 4 checks the upper
// time limit.
TEST_F(ArrivalRules, TheLevelEventRestartsWithinTwoDaysOfTheStreakOnItsCycles) {
    struct Case {
        int cycle;
        unsigned since;
        bool restarts;
    } cases[] = {{1, 300, false}, {1, 301, true}, {2, 172799, true}, {4, 172800, false}, {5, 1000, true},
                 {0, 1000, false}, {3, 1000, false}};
    for (const Case& c : cases) {
        SetUp();
        data->SetContinueLevel(-1);
        EXPECT_EQ(RestartLevelEvent(c.cycle, c.since), c.restarts ? 0 : -1) << c.cycle << " " << c.since;
        EXPECT_EQ(data->GetContinueLevel(), c.restarts ? 0 : -1);
    }
    SetUp();
    data->SetContinueLevel(2);
    EXPECT_EQ(RestartLevelEvent(3, 10), 2) << "a running event is left alone";
}

// State 0 is open and -1 closed. An opening lasts 259200 seconds and a pause 86400, each including
// its last second. The returned window starts at the opening or the closing time to match. The
// arrival that closes the challenge still returns the opening it ended, and a reopening starts at
// now. Below level 50 a closed challenge stays closed and the window is 0 and 0.
TEST_F(ArrivalRules, TheChallengeIsOpenThreeDaysAndClosedOne) {
    struct Case {
        const char* what;
        int state, newest;
        unsigned openedAgo, closedAgo;
        int wantState;
        unsigned wantStart, wantLength;
    } cases[] = {
        {"open, exactly three days", 0, 60, 259200, 0, 0, kNow - 259200, 259200},
        {"open, a second past", 0, 60, 259201, 0, -1, kNow - 259201, 259200},
        {"closed, exactly a day", -1, 60, 0, 86400, -1, kNow - 86400, 86400},
        {"closed, a second past: reopens", -1, 60, 0, 86401, 0, kNow, 259200},
        {"locked below level 50", -1, 49, 0, 99999, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        data->SetChallengeLevel(0, c.state);
        data->setSecialOfferTimeRecord(3, kNow - c.openedAgo);
        data->setOverTimeRecord(3, kNow - c.closedAgo);
        const ChallengeWindow w = ChallengeOnArrival(c.newest, kNow);
        EXPECT_EQ(w.state, c.wantState);
        EXPECT_EQ(data->GetChallengeLevel(0), c.wantState);
        EXPECT_EQ(w.start, c.wantStart);
        EXPECT_EQ(w.length, c.wantLength);
    }
}
