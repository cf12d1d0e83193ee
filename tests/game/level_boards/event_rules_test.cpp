// The rules behind the level boards' event badges, their tick, the end board's rewards and the
// season-pass progress.
#include "game/level_boards/event_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/services/clock.h"
#include "engine/testing/harness.h"
#include "game/shell/global_data.h"

// Checks the board rules at their boundaries, mostly by looping over a table of cases and tracing
// the failing row. The rule tests up to the season pass call free functions with plain numbers and
// need no setup. The goods tests use a fixture that boots the harness at a fixed clock and loads a
// GlobalData. There a reward is looked up by stage, goal or level, handed to GrantGoods, and read
// back from the store. Grants add up within one test, so later expectations build on earlier ones.
TEST(EventForms, CycleChoosesTheStreakFormAndTheLevelEvent) {
    struct Case {
        int cycle;
        // The bee form falls on odd cycles, including -1. In C++ -1 % 2 is -1, so a parity test
        // that compares with 1 would miss that row.
        bool bee;
        bool cake;
        // Cycles 1, 2, 4 and 5 start a level event, with the cake on 1 and 4. The pattern does not
        // repeat past 5: cycle 7 gets neither.
        bool starts;
    } cases[] = {
        {-1, true, false, false}, {0, false, false, false}, {1, true, true, true},
        {2, false, false, true},  {3, true, false, false},  {4, false, true, true},
        {5, true, false, true},   {6, false, false, false}, {7, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cycle);
        EXPECT_EQ(WinStreakIsBee(c.cycle), c.bee);
        EXPECT_EQ(LevelEventIsCake(c.cycle), c.cake);
        EXPECT_EQ(CycleStartsLevelEvent(c.cycle), c.starts);
    }
}

// A start needs a value of -1, a starting cycle and 301 to 259199 seconds elapsed, both ends
// included. In the last row start + (0u - 10u) wraps to start - 10, and the unsigned difference is
// 4294967286, far beyond the window.
TEST(EventWindow, LevelEventStartsFrom301SecondsIntoARunningWindow) {
    const unsigned start = 1'800'000'000u;
    struct Case {
        int value;
        int cycle;
        unsigned into;
        bool starts;
    } cases[] = {
        {-1, 2, 300, false},   {-1, 2, 301, true},       {-1, 2, 259199, true}, {-1, 2, 259200, false},
        {0, 2, 1000, false},   {-1, 0, 1000, false},     {-1, 3, 1000, false},  {-1, 1, 1000, true},
        {-1, -1, 1000, false}, {-1, 5, 0u - 10u, false},  // a clock before the start reads as far past it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " " << c.cycle << " " << c.into);
        EXPECT_EQ(ShouldStartLevelEvent(c.value, c.cycle, start + c.into, start), c.starts);
    }
}

// The wait must exceed 43200 seconds, so exactly half a day is still too early. The difference is
// taken as signed here: a clock 5 seconds before the end gives -5, where an unsigned reading would
// restart the streak at once.
TEST(EventWindow, WinStreakRestartsHalfADayAfterTheLastWindowOnLevel26AndUp) {
    const unsigned end = 1'800'000'000u;
    struct Case {
        int streak;
        int newest;
        unsigned since;
        bool restarts;
    } cases[] = {
        {-1, 26, 43200, false}, {-1, 26, 43201, true},    {-1, 25, 999999, false},
        {0, 40, 999999, false}, {-1, 40, 0u - 5u, false},  // the clock set back: signed, not yet due
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.streak << " " << c.newest << " " << c.since);
        EXPECT_EQ(ShouldRestartWinStreak(c.streak, c.newest, end + c.since, end), c.restarts);
    }
}

TEST(WinStreakBadge, MovementsAndDropByStreakAndFit) {
    // The movement is twice the streak, with the streak capped at 3: a streak of 9 shows movement
    // 6.
    const int show[][2] = {{0, 0}, {1, 2}, {2, 4}, {3, 6}, {9, 6}};
    for (const auto& s : show) EXPECT_EQ(StreakShowMovement(s[0]), s[1]) << s[0];
    // Growing uses the odd movement just before the shown one, so a streak of 2 grows with 3 and
    // then shows as 4.
    const int grow[][2] = {{1, 1}, {2, 3}, {3, 5}, {4, 5}, {12, 5}};
    for (const auto& g : grow) EXPECT_EQ(StreakGrowMovement(g[0]), g[1]) << g[0];

    struct Case {
        bool event;
        // The fit counts only while the event is on: fit 0 without it gives the same drop as fit
        // 60 with it. With the event, the steps lie at 60 and 40, each bound belonging to the
        // roomier side.
        int fitY;
        float y1, y2;
    } cases[] = {
        {false, 0, 725, 755}, {true, 60, 725, 755}, {true, 59, 765, 795},
        {true, 40, 765, 795}, {true, 39, 775, 805}, {true, 0, 775, 805},
    };
    for (const Case& c : cases) {
        const BadgeDrop d = WinStreakBadgeDrop(c.event, c.fitY, 800, 90);
        EXPECT_FLOAT_EQ(d.y1, c.y1) << c.event << " " << c.fitY;
        EXPECT_FLOAT_EQ(d.y2, c.y2) << c.event << " " << c.fitY;
    }
}

// Stages are 3, 7 and 10 wins long, and current counts from the start of the stage: 9 wins are 6
// of 7, and 600 / 7 is cut to 85 percent. Past the last stage current is not capped, so 25 wins
// read 15 of 10 and only the bar stops at 100.
TEST(LevelEventProgress, CakeStagesWithTheirBarsAndBoxes) {
    struct Case {
        int wins, current, step, percent, box, movement;
    } cases[] = {
        {0, 0, 3, 0, 1, 0},  {2, 2, 3, 66, 1, 0},  {3, 0, 7, 0, 2, 2},
        {9, 6, 7, 85, 2, 2}, {10, 0, 10, 0, 3, 4}, {25, 15, 10, 100, 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wins);
        // The first argument selects the event's stages: 1 gives the cake's, and the strawberry
        // test below passes 2.
        const EventProgress p = LevelEventProgressOf(1, c.wins);
        EXPECT_EQ(p.current, c.current);
        EXPECT_EQ(p.step, c.step);
        EXPECT_EQ(BarPercent(p.current, p.step), c.percent);
        EXPECT_EQ(p.box, c.box);
        EXPECT_EQ(p.movement, c.movement);
    }
}

// Stages count from 0, and 20 means all of them are done. The last one starts at 9285 points, so
// 11284 is 1999 of 2000 and 11285 completes it. Beyond that, current stays at 2000, unlike the
// cake's count.
TEST(LevelEventProgress, StrawberryStagesNeverReadPastTheLastThreshold) {
    struct Case {
        int points, stage, current, step, percent;
        float labelScale;
    } cases[] = {
        {19, 0, 19, 20, 95, 0.8f},          {20, 1, 0, 35, 0, 0.8f},
        {1094, 6, 419, 420, 99, 0.8f},      {4615, 15, 0, 1700, 0, 0.6f},
        {11284, 19, 1999, 2000, 99, 0.6f},  {11285, 20, 2000, 2000, 100, 0.6f},
        {99999, 20, 2000, 2000, 100, 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        const EventProgress p = LevelEventProgressOf(2, c.points);
        EXPECT_EQ(p.stage, c.stage);
        EXPECT_EQ(p.current, c.current);
        EXPECT_EQ(p.step, c.step);
        EXPECT_EQ(BarPercent(p.current, p.step), c.percent);
        EXPECT_FLOAT_EQ(ProgressLabelScale(p.step), c.labelScale);
    }
    // The bar has a floor of 0, and a step of 0 reads as full instead of dividing by zero.
    EXPECT_EQ(BarPercent(-5, 10), 0);
    EXPECT_EQ(BarPercent(3, 0), 100);
}

// With 172800 seconds elapsed exactly one day is left, which no longer uses the days form. Hours
// are cut, not rounded: 100000 elapsed leaves 159200, which is one day and 72800 seconds, shown as
// 20h.
TEST(TimeLeft, DaysFormWhileMoreThanADayIsLeft) {
    struct Case {
        long long elapsed;
        bool days;
        const char* d;
        const char* h;
    } cases[] = {
        {0, true, "3d", "0h"},
        {172799, true, "1d", "0h"},
        {172800, false, "", ""},
        {100000, true, "1d", "20h"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        EXPECT_EQ(UsesDaysForm(c.elapsed), c.days);
        if (!c.days) continue;
        const DaysForm f = DaysFormOf(kEventWindowSeconds - c.elapsed);
        EXPECT_EQ(f.days, c.d);
        EXPECT_EQ(f.hours, c.h);
    }
}

// A timer is over only once the elapsed time exceeds the length, so at 259200 it stands at zero
// and still runs. The two readings part when the clock is before the start: at -10 the unsigned
// one sees a huge elapsed time and is over, while the signed one has 259210 seconds left, or
// 72:00:10.
TEST(TimerCheck, TheTwoBoardsReadTheClockTheirOwnWay) {
    const unsigned start = 1'800'000'000u;
    struct Case {
        long long after;
        bool unsignedOver, signedOver;
        unsigned h, m, s;
    } cases[] = {
        {259200, false, false, 0, 0, 0},  {259201, true, true, 0, 0, 0},
        {172800, false, false, 24, 0, 0}, {259200 - 3725, false, false, 1, 2, 5},
        {-10, true, false, 72, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        const TimerState u =
            CheckTimerUnsigned(static_cast<unsigned>(start + c.after), start, kEventWindowSeconds);
        const TimerState s = CheckTimerSigned(start + c.after, start, kEventWindowSeconds);
        EXPECT_EQ(u.over, c.unsignedOver);
        EXPECT_EQ(s.over, c.signedOver);
        // A finished timer's digits are not checked.
        if (s.over) continue;
        EXPECT_EQ(s.hours, c.h);
        EXPECT_EQ(s.minutes, c.m);
        EXPECT_EQ(s.seconds, c.s);
    }
    // A booster window of 300 s started 100 s ago, and one with 3700 s left.
    const TimerState b = CheckTimerUnsigned(start + 100, start, 300);
    EXPECT_EQ(TwoDigits(b.minutes) + ":" + TwoDigits(b.seconds), "03:20");
    const TimerState l = CheckTimerUnsigned(start + 100, start, 3800);
    // The minutes are those within the hour: 3700 seconds are 1 h 1 min 40 s, and the hour does
    // not appear in this text.
    EXPECT_EQ(TwoDigits(l.minutes) + ":" + TwoDigits(l.seconds), "01:40");
}

// Levels start at 1, and progress restarts at each level: 159 points are 14 of 15 on level 20. At
// 310 the top level 31 is reached; it shows a full 15 of 15, and further points change nothing.
TEST(SeasonPass, LevelsProgressAndGoals) {
    struct Case {
        int points, level, progress, goal;
        bool top;
    } cases[] = {
        {0, 1, 0, 1, false},      {1, 2, 0, 2, false},      {2, 2, 1, 2, false},     {105, 16, 0, 10, false},
        {159, 20, 14, 15, false}, {309, 30, 14, 15, false}, {310, 31, 15, 15, true}, {5000, 31, 15, 15, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        const ZeltPassProgress p = ZeltPassProgressOf(c.points);
        EXPECT_EQ(p.level, c.level);
        EXPECT_EQ(p.progress, c.progress);
        EXPECT_EQ(p.goal, c.goal);
        EXPECT_EQ(ZeltPassIsTopLevel(c.points), c.top);
    }
    EXPECT_EQ(ZeltPassPointsForHardLevel(0), 1);
    EXPECT_EQ(ZeltPassPointsForHardLevel(1), 3);
    EXPECT_EQ(ZeltPassPointsForHardLevel(2), 5);
    // The first coin sits at the centre, and later ones alternate sides in steps of 60.
    const float offsets[] = {0, -60, 60, -120, 120};
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(SeasonCoinOffset(i), offsets[i]) << i;
}

// Grants through GlobalData on a fresh store at a fixed clock.
class GoodsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::HarnessOptions options;
        options.assetRoots = {PELMORA_ASSET_DIR};
        options.clockStart = kNow;
        // A failed boot ends SetUp here and gtest skips the test body, so no test runs with data_
        // still null.
        ASSERT_TRUE(harness_.boot(options));
        GlobalData::ResetForTests();
        data_ = GlobalData::instance();
        data_->LoadPlayerData();
    }
    void TearDown() override {
        harness_.shutdown();
        GlobalData::ResetForTests();
    }
    static constexpr long long kNow = 1'800'000'000;
    engine::Harness harness_;
    GlobalData* data_ = nullptr;
};

TEST_F(GoodsTest, StrawberryRewardsGrantTheirStageGoods) {
    const int coins = data_->getTotalCoin();
    GrantGoods(StrawberryFeastReward(19));
    // Stage 19 is the last with a reward; 20 and -1 give an empty list below.
    EXPECT_EQ(data_->getTotalCoin(), coins + 10000);

    const int hammer = data_->getToolNum(1), bomb = data_->getToolNum(2);
    GrantGoods(StrawberryFeastReward(8));
    EXPECT_EQ(data_->getToolNum(1), hammer + 1);
    EXPECT_EQ(data_->getToolNum(2), bomb + 1);

    // An unlimited stock stays unlimited.
    data_->setToolNum(3, -1);
    GrantGoods(StrawberryFeastReward(13));
    // Adding one to the stored -1 would give 0 and turn an unlimited stock into an empty one. The
    // hammer count on the next line shows that the same grant did take effect.
    EXPECT_EQ(data_->getToolNum(3), -1);
    EXPECT_EQ(data_->getToolNum(1), hammer + 2);

    GrantGoods(StrawberryFeastReward(7));
    // Slot 0 holds the window's length in seconds and slot 1 its start time.
    EXPECT_EQ(data_->getSpecialToolLimit(2, 0), 1800u);
    EXPECT_EQ(data_->getSpecialToolLimit(2, 1), static_cast<unsigned>(harness_.gameTime() + kNow));

    GrantGoods(StrawberryFeastReward(0));
    EXPECT_EQ(data_->getLifeNum(), -1);
    EXPECT_EQ(data_->getLifeLimitTime(), 900u);

    EXPECT_TRUE(StrawberryFeastReward(20).empty());
    EXPECT_TRUE(StrawberryFeastReward(-1).empty());
    for (int stage : {8, 13, 18}) EXPECT_TRUE(StrawberryRewardIsBox(stage)) << stage;
    EXPECT_FALSE(StrawberryRewardIsBox(9));
    EXPECT_EQ(StrawberryBoxMovement(13), 2);
}

// The box of goal 3 brings 1800 seconds. The longer length wins and the two are not added: 900
// running becomes 1800, not 2700, and 3600 stays.
TEST_F(GoodsTest, UnlimitedLivesNeverShortenALongerWindow) {
    struct Case {
        unsigned running;
        unsigned expectLength;
    } cases[] = {{3600, 3600}, {900, 1800}, {0, 1800}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.running);
        // Clears the window left by the previous case, which would otherwise count as running.
        data_->setLifeLimitTime(0);
        if (c.running) {
            data_->setLifeInfiniteRecord(static_cast<unsigned>(kNow));
            data_->setLifeLimitTime(c.running);
        }
        CakeBox box;
        ASSERT_TRUE(CakeBoxOf(3, &box));
        GrantGoods(box.goods);
        EXPECT_EQ(data_->getLifeNum(), -1);
        EXPECT_EQ(data_->getLifeLimitTime(), c.expectLength);
    }
}

// Boxes are looked up by their stage's length (3, 7 or 10), not by total wins, so 5 finds none.
// Only the last box ends the activity, and it adds no arrow.
TEST_F(GoodsTest, CakeBoxesAndChallengeGifts) {
    struct Case {
        int goal, appear, open, picture, arrowPlus;
        bool ends;
    } cases[] = {{3, 0, 2, 1, 1, false}, {7, 3, 5, 2, 2, false}, {10, 6, 8, 3, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goal);
        CakeBox box;
        ASSERT_TRUE(CakeBoxOf(c.goal, &box));
        EXPECT_EQ(box.appear, c.appear);
        EXPECT_EQ(box.open, c.open);
        EXPECT_EQ(box.picture, c.picture);
        EXPECT_EQ(box.endsActivity, c.ends);
        // Read anew for each case, as the arrows of earlier boxes stay in the store.
        const int arrows = data_->getSpecialToolNum(0);
        GrantGoods(box.goods);
        EXPECT_EQ(data_->getSpecialToolNum(0), arrows + c.arrowPlus);
    }
    CakeBox none;
    EXPECT_FALSE(CakeBoxOf(5, &none));

    // A long window of the arrow is replaced by the gift's fresh one.
    data_->setSpecialToolLimit(0, 0, 99999);
    data_->setSpecialToolLimit(0, 1, 5);
    ChallengeGift gift;
    ASSERT_TRUE(ChallengeGiftOf(11, &gift));
    GrantGoods(gift.goods);
    EXPECT_EQ(data_->getSpecialToolLimit(0, 0), 1800u);
    EXPECT_EQ(data_->getSpecialToolLimit(1, 0), 1800u);
    // The start is rewritten along with the length: the old 5 gives way to the current time, so
    // the full 1800 seconds lie ahead.
    EXPECT_EQ(data_->getSpecialToolLimit(0, 1), static_cast<unsigned>(engine::Clock::instance().now()));
    for (int level : {0, 3, 5, 10, 12}) EXPECT_FALSE(ChallengeGiftOf(level, &gift)) << level;
}
