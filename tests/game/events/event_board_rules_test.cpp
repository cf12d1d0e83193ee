// What the event boards read from the saved counts and the clock: the feast's step, bar, labels,
// next reward and list position; the cake's stage and bar; the streak's stage; the countdown.
#include "game/events/event_board_rules.h"

#include <gtest/gtest.h>

using namespace event_board;

TEST(EventBoardRules, TheFeastShowsTheStepItIsIn) {
    struct Case {
        int count;
        int stage, progress, step, percentage, icon, page;
        float offset;
    } cases[] = {
        {-1, 0, -1, 20, 0, 0, 1, 0},      // no feast: an empty bar on the rules page
        {0, 0, 0, 20, 0, 0, 1, 0},        //
        {19, 0, 19, 20, 95, 0, 1, 0},     // the last strawberry before the first step
        {20, 1, 0, 35, 0, 1, 2, 0},       // the first step reached: the list page
        {124, 2, 69, 70, 98, 2, 2, 0},    //
        {125, 3, 0, 280, 0, 3, 2, -100},  // the list moves up from the third step
        {6884, 16, 569, 570, 99, 16, 2, -1400},
        {6885, 17, 0, 1400, 0, 17, 2, -1580},
        {11284, 19, 1999, 2000, 99, 19, 2, -1580},
        // Past the last step: the bar full, the labels and the icon of the last step.
        {11285, 20, 2000, 2000, 100, 19, 2, -1580},
        {50000, 20, 2000, 2000, 100, 19, 2, -1580},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const FeastBoard b = FeastBoardOf(c.count);
        EXPECT_EQ(b.stage, c.stage);
        EXPECT_EQ(b.progress, c.progress);
        EXPECT_EQ(b.step, c.step);
        EXPECT_EQ(b.percentage, c.percentage);
        EXPECT_EQ(b.icon, c.icon);
        EXPECT_EQ(b.page, c.page);
        EXPECT_FLOAT_EQ(b.listOffsetY, c.offset);
    }
}

TEST(EventBoardRules, TheCakeFillsThreeStagesOnOneBar) {
    struct Case {
        int count;
        int stage, progress, size, percentage;
    } cases[] = {
        {-1, 0, 0, 0, 0},   {0, 0, 0, 3, 0},    {2, 0, 2, 3, 13},    {3, 1, 0, 7, 25},     {9, 1, 6, 7, 50},
        {10, 2, 0, 10, 50}, {19, 2, 9, 10, 86}, {20, 2, 10, 10, 90}, {40, 2, 30, 10, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const CakeBoard b = CakeBoardOf(c.count);
        EXPECT_EQ(b.stage, c.stage);
        EXPECT_EQ(b.progress, c.progress);
        EXPECT_EQ(b.size, c.size);
        EXPECT_EQ(b.percentage, c.percentage);
    }
}

TEST(EventBoardRules, TheStreakStageStopsAtThree) {
    struct Case {
        int streak, stage;
    } cases[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {7, 3}};
    for (const Case& c : cases) EXPECT_EQ(WinStreakStageOf(c.streak), c.stage) << c.streak;
}

TEST(EventBoardRules, TheCountdownReadsDaysThenTheClockAndEnds) {
    constexpr unsigned kNow = 1800000000u;
    struct Case {
        long long left;
        bool over, clock;
        int h, m, s;
        const char* days;
        const char* hours;
    } cases[] = {
        {259200, false, false, 0, 0, 0, "3d", "0h"},
        {90000, false, false, 0, 0, 0, "1d", "1h"},
        {89999, false, true, 24, 59, 59, "", ""},
        {65, false, true, 0, 1, 5, "", ""},
        {0, false, true, 0, 0, 0, "", ""},
        {-1, true, false, 0, 0, 0, "", ""},
        // A start ahead of the clock counts as time still left (the difference is signed).
        {259300, false, false, 0, 0, 0, "3d", "0h"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        const unsigned start = static_cast<unsigned>(kNow - (kPeriodSeconds - c.left));
        const PeriodLeft t = PeriodLeftOf(kNow, start);
        EXPECT_EQ(t.over, c.over);
        EXPECT_EQ(t.clock, c.clock);
        if (t.clock) {
            EXPECT_EQ(t.hours, c.h);
            EXPECT_EQ(t.minutes, c.m);
            EXPECT_EQ(t.seconds, c.s);
        }
        EXPECT_EQ(t.days, c.days);
        EXPECT_EQ(t.dayHours, c.hours);
    }
    // No period (start 0) is long over.
    EXPECT_TRUE(PeriodLeftOf(kNow, 0).over);
}
