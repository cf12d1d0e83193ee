/*
 * Checks the season-pass rules as plain functions, without a scene or a clock: points, shown
 * level, elapsed seconds or slot state go in, and the values the board displays or acts on come
 * out. The tests share no state and mostly run a table through one function, with cases on both
 * sides of the points where the result changes. Points lead from ReachedLevel to two bars,
 * OpeningOf before the board has moved on and ReachedBar after it. TouchOf decides what a tapped
 * slot does.
 */
#include "game/events/zelt_pass_rules.h"

#include <gtest/gtest.h>

#include <string>

using namespace zelt_pass;

TEST(ZeltPassRules, TheReachedLevelIsTheLastThresholdThePointsMeet) {
    const struct {
        // 309 and 310 stand on either side of the last threshold. More points stay at level 30,
        // and negative points count as level 0.
        int points, level;
    } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {40, 8}, {309, 29}, {310, 30}, {400, 30}, {-5, 0}};
    for (const auto& c : cases) EXPECT_EQ(ReachedLevel(c.points), c.level) << c.points;
}

TEST(ZeltPassRules, TheOpeningBarSettlesOnTheReachedLevelAndAnimatesOnlyAboveTheShownOne) {
    const struct {
        int points, shown;
        // cur and need count points inside one level step. For 5 points with level 2 shown, level
        // 2 starts at 3 and level 3 at 6, so the bar is 5 - 3 = 2 of 3, cut to 66 percent. With 40
        // points and level 3 shown, the bar is full at the old step while lock already names level
        // 9.
        int cur, need, lock;
        bool animate;
    } cases[] = {
        {0, 0, 0, 1, 1, false},   // nothing yet: an empty bar
        {1, 0, 1, 1, 1, true},    // exactly on level 1: full until the board moves on
        {5, 2, 2, 3, 3, false},   // level 2 shown: 66 percent
        {40, 3, 4, 4, 9, true},   // level 3 full, then the jump to level 8
        {6, 3, 0, 4, 4, false},   // on the threshold of level 3, which was shown already
        {310, 29, 15, 15, 30, true},
        // From the top level on there is no next threshold: full at 15 of 15, lock 30.
        {310, 30, 15, 15, 30, false},
        {400, 30, 15, 15, 30, false},
        {400, 12, 15, 15, 30, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.points) + " points, shown " + std::to_string(c.shown));
        const Opening o = OpeningOf(c.points, c.shown);
        EXPECT_EQ(o.bar.cur, c.cur);
        EXPECT_EQ(o.bar.need, c.need);
        EXPECT_EQ(o.bar.lock, c.lock);
        EXPECT_EQ(o.animate, c.animate);
        EXPECT_LE(o.bar.percent, 100);
    }
    EXPECT_EQ(OpeningOf(5, 2).bar.percent, 66);
}

TEST(ZeltPassRules, TheReachedBarShowsTheLevelsStepAndStopsAtTheTop) {
    const struct {
        // 40 points are 4 past level 8's threshold of 36, with 9 to the next level: 400 / 9 is cut
        // to 44. Unlike OpeningOf from level 0, 1 point gives 0 of 2 here, as the bar has already
        // moved on to level 1.
        int points, cur, need, lock, percent;
    } cases[] = {{1, 0, 2, 2, 0}, {40, 4, 9, 9, 44}, {309, 14, 15, 30, 93}, {310, 15, 15, 30, 100}, {999, 15, 15, 30, 100}};
    for (const auto& c : cases) {
        const Bar b = ReachedBar(c.points);
        EXPECT_EQ(b.cur, c.cur) << c.points;
        EXPECT_EQ(b.need, c.need) << c.points;
        EXPECT_EQ(b.lock, c.lock) << c.points;
        EXPECT_EQ(b.percent, c.percent) << c.points;
    }
}

TEST(ZeltPassRules, TheCountdownShowsDaysUntilTheLastDayAndClosesJustAfterTheSeason) {
    const struct {
        long long elapsed;
        // Days give way to a clock below 25 hours: 90000 s left read 1d 1h, 89999 s read 24:59:59.
        // over turns true one second past the end, so the end itself still shows 0:00:00.
        bool over, clock;
        const char *a, *b, *c, *days, *hours;
    } cases[] = {
        {0, false, false, "", "", "", "30d", "0h"},
        {kSeasonSeconds - 90000, false, false, "", "", "", "1d", "1h"},
        {kSeasonSeconds - 89999, false, true, "24", "59", "59", "", ""},
        {kSeasonSeconds - 61, false, true, "0", "01", "01", "", ""},
        {kSeasonSeconds, false, true, "0", "00", "00", "", ""},
        {kSeasonSeconds + 1, true, false, "", "", "", "", ""},
        // A start ahead of the clock counts as a season with time left.
        {-3600, false, false, "", "", "", "30d", "1h"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.elapsed);
        const Countdown d = CountdownOf(c.elapsed);
        EXPECT_EQ(d.over, c.over);
        EXPECT_EQ(d.clock, c.clock);
        EXPECT_EQ(d.a, c.a);
        EXPECT_EQ(d.b, c.b);
        EXPECT_EQ(d.c, c.c);
        EXPECT_EQ(d.days, c.days);
        EXPECT_EQ(d.hours, c.hours);
    }
}

TEST(ZeltPassRules, TheListOpensOnTheShownLevelAndAtTheBottomForTheTop) {
    EXPECT_EQ(ScrollOffsetY(1, 472), 150 + 472 + 94 - 5000 - 156);
    // This comes to -240. The same sum for level 30 would be -90, so the top level is a case of
    // its own and opens at 0, the end of the list.
    EXPECT_EQ(ScrollOffsetY(29, 472), 29 * 150 + 472 + 94 - 5000 - 156);
    EXPECT_EQ(ScrollOffsetY(30, 472), 0);
}

TEST(ZeltPassRules, RewardsLabelsAndBoxMovements) {
    EXPECT_EQ(RewardOf(0, 0).kind, 2);
    EXPECT_EQ(RewardOf(0, 8).kind, 3);
    EXPECT_EQ(RewardOf(0, 8).amount, 15);
    EXPECT_EQ(RewardOf(1, 28).kind, 7);
    EXPECT_EQ(RewardOf(1, 28).amount, 900);
    EXPECT_EQ(RewardOf(1, 0).kind, 0) << "the activated track starts at level 1";
    EXPECT_EQ(RewardOf(0, 31).kind, 0);
    // The label goes by the amount alone: 15 reads as minutes, 1 and 600 as counts. ShowsMinutes
    // also looks at the kind, so 30 is minutes for kind 1 but not for kind 4.
    EXPECT_EQ(FlyLabel(15), "15m");
    EXPECT_EQ(FlyLabel(1), "+1");
    EXPECT_EQ(FlyLabel(600), "+600");
    EXPECT_TRUE(ShowsMinutes(8, 15));
    EXPECT_TRUE(ShowsMinutes(1, 30));
    EXPECT_FALSE(ShowsMinutes(1, 2));
    EXPECT_FALSE(ShowsMinutes(4, 30));
    // A second number of 0 leaves the first one to name the bundle. The movement names turn this
    // round: a bundle equal to its box, such as 12 and 12, is written as 12-0.
    EXPECT_EQ(BundleOf(9, 3), 3);
    EXPECT_EQ(BundleOf(12, 0), 12);
    EXPECT_EQ(BoxOpenMovement(9, 3), "9-3open");
    EXPECT_EQ(BoxOpenMovement(12, 12), "12-0open");
    EXPECT_EQ(BoxOpenMovement(16, 16), "16-0open");
    EXPECT_EQ(BoxCloseMovement(3), "9-3slose");
    EXPECT_EQ(BoxCloseMovement(16), "16-0slose");
}

TEST(ZeltPassRules, ATouchClaimsAnOpenSlotOnceAndExplainsTheRest) {
    SlotState s;
    for (auto& track : s.flag)
        for (int& f : track) f = 1;
    s.shown = 5;
    const struct {
        int tag;
        bool activated;
        int shown;
        TouchOutcome outcome;
        int track, level;
    } cases[] = {
        {FreeSlotTag(3), false, 5, TouchOutcome::Claim, 0, 3},
        {FreeSlotTag(5), false, 5, TouchOutcome::OpenBox, 0, 5},
        {FreeSlotTag(6), false, 5, TouchOutcome::LockedTip, 0, 6},
        {FreeSlotTag(10), false, 5, TouchOutcome::LockedBoxTip, 0, 10},
        {ActivatedSlotTag(3), false, 5, TouchOutcome::LockedTip, 1, 3},  // the pass is not bought
        {ActivatedSlotTag(3), true, 5, TouchOutcome::Claim, 1, 3},
        {ActivatedSlotTag(15), true, 5, TouchOutcome::LockedBoxTip, 1, 15},
        {kBankTag, false, 5, TouchOutcome::BankTip, 1, 0},
        {kBankTag, false, 30, TouchOutcome::OpenBox, 1, 0},
        {kBankTag, true, 30, TouchOutcome::BankTip, 1, 0},  // the bank goes to players without the pass
        {99, false, 5, TouchOutcome::Nothing, 0, 0},
        {181, true, 5, TouchOutcome::Nothing, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        s.activated = c.activated;
        s.shown = c.shown;
        const Touch t = TouchOf(c.tag, s);
        EXPECT_EQ(t.outcome, c.outcome);
        // For Nothing the track and level are left unchecked, so callers should look at the
        // outcome first.
        if (c.outcome != TouchOutcome::Nothing) {
            EXPECT_EQ(t.track, c.track);
            EXPECT_EQ(t.level, c.level);
        }
    }
    // s still holds the values of the last table row, so the pass and the shown level are set
    // again before the claimed slot is tried.
    s.activated = false;
    s.shown = 5;
    s.flag[0][3] = 0;
    EXPECT_EQ(TouchOf(FreeSlotTag(3), s).outcome, TouchOutcome::AlreadyClaimed);
    s.shown = 30;
    s.flag[1][0] = 0;
    EXPECT_EQ(TouchOf(kBankTag, s).outcome, TouchOutcome::Nothing) << "the bank pays once";
}
