// The daily missions' rules as plain functions: the draw, the refresh, the targets, the cycle,
// the key bar and the boxes each claim reaches.
#include "game/daily/daily_missions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace {

// Checks the mission rules without a harness, since they are functions of their arguments and, for
// the draws, of std::rand. The draw tests seed the generator, repeat the draw hundreds of times
// and check what must hold for each result. The remaining tests use tables with rows on both sides
// of each limit, covering targets, countdown, key bar, boxes and the checks on saved values.
int GroupOf(int type) {
    return DailyMissionGroupOf(type);
}

}  // namespace

// The first mission lands on a random record and the others follow in turn, wrapping round. With
// first = 3, records 4, 0, 1 and 2 take the four listed groups in that order.
TEST(DailyMissionDraw, EachRecordGetsOneMissionOfItsGroupInTurn) {
    struct Case {
        bool challengeOpen;
        int level;
        // The groups of the records after the first, in turn.
        int groups[4];
        // The types the first mission may take.
        int firstUpper;
    } cases[] = {
        {true, 57, {2, 3, 4, 5}, 23},
        {false, 57, {1, 2, 3, 5}, 3},
        {true, 12, {2, 3, 4, 5}, 23},
        {false, 12, {1, 2, 3, 5}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "challenge " << c.challengeOpen << " level " << c.level);
        // The same seed for each case makes a failure repeatable.
        std::srand(7);
        std::set<int> firsts;
        for (int n = 0; n < 400; ++n) {
            const DailyMissionDraw draw = DrawDailyMissions(c.challengeOpen, c.level);
            ASSERT_GE(draw.first, 0);
            ASSERT_LT(draw.first, 5);
            firsts.insert(draw.first);
            const int first = draw.types[static_cast<std::size_t>(draw.first)];
            EXPECT_GE(first, 0);
            // With the challenge open, the first mission may be any type from 0 to 22. With it
            // closed only 0 to 2 are left, because group 1 then has a record of its own.
            EXPECT_LT(first, c.firstUpper);
            std::set<int> types = {first};
            for (int k = 1; k < 5; ++k) {
                // The index wraps at five: first = 3 and k = 2 give record 0.
                const int type = draw.types[static_cast<std::size_t>((draw.first + k) % 5)];
                EXPECT_EQ(GroupOf(type), c.groups[k - 1]) << "type " << type << " in turn " << k;
                types.insert(type);
                // Types 35 to 38 belong to the challenge and must not be drawn while it is closed.
                EXPECT_TRUE(c.challengeOpen || type < 35 || type > 38) << type;
            }
            EXPECT_EQ(types.size(), 5u) << "a draw holds a type twice";
            for (int type : draw.types) EXPECT_TRUE(c.level >= 30 || (type != 21 && type != 22)) << type;
        }
        // 400 draws make it practically certain that each of the five records comes first at least
        // once.
        EXPECT_EQ(firsts.size(), 5u) << "the first mission does not move between the records";
    }
}

// Level 30 is the limit for types 21 and 22. At 29 they must not come up in 2000 draws, while 15
// and 16 still do; at 30 both appear.
TEST(DailyMissionDraw, ANewcomerGetsFlowersAndMedalsForBombsAndVenom) {
    std::srand(11);
    std::set<int> atLevel29, atLevel30;
    for (int n = 0; n < 2000; ++n) {
        atLevel29.insert(DrawMissionOfGroup(1, 29));
        atLevel30.insert(DrawMissionOfGroup(1, 30));
    }
    EXPECT_EQ(atLevel29.count(21) + atLevel29.count(22), 0u);
    EXPECT_EQ(atLevel29.count(15) + atLevel29.count(16), 2u);
    EXPECT_EQ(atLevel30.count(21) + atLevel30.count(22), 2u);
    // Only the tally group substitutes.
    for (int g : {0, 2, 3, 4, 5})
        for (int n = 0; n < 50; ++n) EXPECT_EQ(GroupOf(DrawMissionOfGroup(g, 5)), g);
}

// All six groups, 0 to 5, turn up while the challenge is open. Closing it takes out group 4 alone,
// which leaves five.
TEST(DailyMissionDraw, ARefreshComesFromAnyGroupButTheClosedChallenge) {
    struct Case {
        bool challengeOpen;
        int level;
    } cases[] = {{true, 57}, {false, 57}, {false, 10}, {true, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "challenge " << c.challengeOpen << " level " << c.level);
        std::srand(3);
        std::set<int> groups;
        for (int n = 0; n < 1500; ++n) {
            const int type = DrawRefreshedMission(c.challengeOpen, c.level);
            ASSERT_TRUE(DailyMissionTypeValid(type)) << type;
            groups.insert(GroupOf(type));
            EXPECT_TRUE(c.level >= 30 || (type != 21 && type != 22)) << type;
        }
        EXPECT_EQ(groups.count(4), c.challengeOpen ? 1u : 0u);
        EXPECT_EQ(groups.size(), c.challengeOpen ? 6u : 5u);
    }
}

// Type 0 adds its column to the newest level: 57 + 2 = 59 for kind 1 and 57 + 4 = 61 for kind 2.
// The other types use the column as it stands. A kind other than 1 or 2 keeps the current target,
// so 77 stays 77. Type 99 gets the bare 2 of type 0's row, without the level added.
TEST(DailyMissionRules, TargetsComeFromTheKindsColumnOrTheNewestLevel) {
    struct Case {
        int type, kind, level, current, target;
    } cases[] = {
        {0, 1, 57, 0, 59},  {0, 2, 57, 0, 61},  {1, 1, 57, 0, 5}, {1, 2, 57, 0, 10},
        {3, 1, 9, 0, 200},  {27, 2, 9, 0, 800}, {45, 1, 9, 0, 1}, {34, 2, 9, 0, 2},
        {12, 3, 9, 77, 77}, {12, 0, 9, 5, 5},   {99, 1, 9, 0, 2},  // an unknown type reads as type 0's row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " kind " << c.kind);
        EXPECT_EQ(DailyMissionTarget(c.type, c.kind, c.level, c.current), c.target);
    }
    EXPECT_STREQ(DailyMissionTypeOf(20).picture, "DailyQuest_Type_butterflyies.png");
    EXPECT_EQ(DailyMissionTypeOf(26).labelShift, -40);
    EXPECT_STREQ(DailyMissionTypeOf(-1).picture, DailyMissionTypeOf(0).picture);
}

// Seconds left are 86400 - (now - start). 307 seconds left show as 0:05:07, since 307 = 5 * 60 +
// 7. At exactly 86400 the countdown is at zero but the cycle still holds; it is over one second
// later, and the display stays at zero. A clock set back an hour leaves 90000 seconds, shown as 25
// hours.
TEST(DailyMissionRules, TheCycleRunsOutAfter86400Seconds) {
    constexpr int start = 1800000000;
    struct Case {
        long long now;
        bool over;
        int hours, minutes, seconds;
    } cases[] = {
        {start, false, 24, 0, 0},
        {start + 1, false, 23, 59, 59},
        {start + 86400 - 307, false, 0, 5, 7},
        {start + 86400, false, 0, 0, 0},
        {start + 86401, true, 0, 0, 0},
        {start - 3600, false, 25, 0, 0},  // the clock set back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.now - start);
        EXPECT_EQ(DailyMissionCycleOver(c.now, start), c.over);
        const DailyMissionCountdown shown = DailyMissionCountdownOf(DailyMissionSecondsLeft(c.now, start));
        EXPECT_EQ(shown.hours, c.hours);
        EXPECT_EQ(shown.minutes, c.minutes);
        EXPECT_EQ(shown.seconds, c.seconds);
    }
}

// The bar is not linear in keys. It stands at 30 percent for both 20 and 30 keys, and the rows
// from 40 to 99 fit keys / 2 + 40 in whole numbers: 99 gives 49 + 40 = 89. Boxes are reached at
// 20, 40 and 100 keys, and keys outside 0..100 read as the nearer end.
TEST(DailyMissionRules, TheKeyBarShowsItsSteps) {
    struct Case {
        int keys, percent, reached;
    } cases[] = {{0, 0, 0},   {10, 10, 0}, {20, 30, 1},   {30, 30, 1}, {40, 60, 2},  {60, 70, 2},
                 {80, 80, 2}, {99, 89, 2}, {100, 100, 3}, {-5, 0, 0},  {250, 100, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keys << " keys");
        EXPECT_EQ(DailyMissionKeyPercent(c.keys), c.percent);
        EXPECT_EQ(DailyMissionBoxesReached(c.keys), c.reached);
    }
}

// Kind 1 adds 20 keys and kind 2 adds 40, capped at 100. One claim can pass two boxes: 0 + 40
// reaches both 20 and 40, so box 1 is listed before box 0. From 80, kind 2 stops at 100 and opens
// box 2; from 100 nothing is newly reached.
TEST(DailyMissionRules, EachClaimOpensTheBoxesItsKeysNewlyReachHighestFirst) {
    struct Case {
        int keys, kind, after;
        std::vector<int> boxes;
    } cases[] = {
        {0, 1, 20, {0}},   {20, 1, 40, {1}},   {40, 1, 60, {}},   {60, 1, 80, {}},
        {80, 1, 100, {2}}, {0, 2, 40, {1, 0}}, {20, 2, 60, {1}},  {60, 2, 100, {2}},
        {80, 2, 100, {2}}, {100, 2, 100, {}},  {100, 1, 100, {}}, {0, 7, 20, {0}},  // a bad kind counts as 1
        {-40, 1, 20, {0}}, {500, 1, 100, {}},  // saved keys outside 0..100 are held within
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keys << " keys, kind " << c.kind);
        const int after = DailyMissionKeysAfterClaim(c.keys, c.kind);
        EXPECT_EQ(after, c.after);
        // The saved keys go in unchecked, so this function must bound them too: 500 counts as 100
        // and opens nothing.
        EXPECT_EQ(DailyMissionBoxesOpened(c.keys, after), c.boxes);
    }
}

// Valid types run from 0 to 45. Only a saved 2 reads as kind 2, anything else as kind 1. Keys are
// held within 0..100, so 101 becomes 100 and a large negative number becomes 0.
TEST(DailyMissionRules, SavedValuesAreCheckedBeforeTheyIndex) {
    struct Case {
        int value;
        bool typeValid;
        int kind, keys;
    } cases[] = {{-1, false, 1, 0}, {0, true, 1, 0},    {1, true, 1, 1},      {2, true, 2, 2},
                 {45, true, 1, 45}, {46, false, 1, 46}, {101, false, 1, 100}, {-2147483647, false, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(DailyMissionTypeValid(c.value), c.typeValid);
        EXPECT_EQ(DailyMissionKindOf(c.value), c.kind);
        EXPECT_EQ(DailyMissionKeysOf(c.value), c.keys);
    }
}

// The count grows by one at levels 40, 100 and 150; each limit is tested together with the level
// just below it.
TEST(DailyMissionRules, TheGrandBoxDrawsFromMoreMaterialsFurtherOn) {
    struct Case {
        int level, kinds;
    } cases[] = {{1, 8}, {39, 8}, {40, 9}, {99, 9}, {100, 10}, {149, 10}, {150, 11}, {900, 11}};
    for (const Case& c : cases) EXPECT_EQ(DailyMissionMaterialKinds(c.level), c.kinds) << c.level;
}
