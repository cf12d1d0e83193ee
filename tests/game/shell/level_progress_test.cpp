// Stars, scores and the newest level; the level hand-over record.
#include <climits>

#include "shell_test_env.h"

using LevelProgress = ShellTest;

namespace {
// The index counts from 0 while the newest level counts from 1, so index 6 is the level that
// SetLevelOfCurrent(7) makes the newest.
void Play(GlobalData* g, int mode, int index) {
    g->SetModeOfGame(mode);
    g->setCurrentLevel(index);
}
}  // namespace

TEST_F(LevelProgress, WinningTheNewestLevelRecordsStarsAndUnlocksTheNext) {
    GlobalData* g = Loaded();
    g->SetLevelOfCurrent(7);
    Play(g, ModeNormal, 6);
    // Index 6 plus 1 equals the newest level 7, so this win moves it to 8. A win further back
    // would leave it alone.
    g->SetLevelStar(2);

    EXPECT_EQ(Stored("Mode1_Level6_Star"), 2);
    EXPECT_EQ(g->GetCurrentGroupStars(), 2);
    EXPECT_EQ(Stored("Mode1_Stars"), 2);
    EXPECT_EQ(g->getDailyLevelQuest(MissionQuestStar), 2);
    EXPECT_EQ(g->GetLevelOfCurrent(), 8);
    EXPECT_EQ(Stored("Mode1_Level"), 8);
    EXPECT_EQ(g->getDailyLevelQuest(MissionQuestReachLv), 1);
    EXPECT_EQ(g->getDailyLevelQuest(MissionQuestLv), 1);
    EXPECT_EQ(Stored("MISSION_QUEST_0"), 1);
    EXPECT_EQ(Stored("MISSION_QUEST_2"), 2);
    EXPECT_EQ(g->GetStarOfLevel(), 2);
}

TEST_F(LevelProgress, ReplaysOnlyCountImprovements) {
    GlobalData* g = Loaded();
    g->SetLevelOfCurrent(7);
    Play(g, ModeNormal, 6);
    g->SetLevelStar(2);

    // Both counters are compared because writing the old values again would not show in Stored().
    // A worse result must not touch the store at all.
    const unsigned sets = Store().setCount(), flushes = Store().flushCount();
    g->SetLevelStar(1);
    EXPECT_EQ(Store().setCount(), sets);
    EXPECT_EQ(Store().flushCount(), flushes);
    // GetStarOfLevel follows the latest result, not the best one on record.
    EXPECT_EQ(g->GetStarOfLevel(), 1);

    // Going from 2 stars to 3 adds just the difference to the totals: 2 + 1 = 3, not 5. The newest
    // level is already 8, so index 6 no longer moves it.
    g->SetLevelStar(3);
    EXPECT_EQ(g->GetCurrentGroupStars(), 3);
    EXPECT_EQ(g->getDailyLevelQuest(MissionQuestStar), 3);
    EXPECT_EQ(g->GetLevelOfCurrent(), 8);
    EXPECT_EQ(Stored("Mode1_Level6_Star"), 3);
}

TEST_F(LevelProgress, AStoredStarValueOfFourOrMoreIsReplaced) {
    // The store is filled before Loaded(), because the group total is taken from it during
    // loading. The new result takes the place of the old 6 even though it is lower: 10 - 6 + 1 =
    // 5.
    Store().setIntegerForKey("Mode1_Level3_Star", 6);
    Store().setIntegerForKey("Mode1_Stars", 10);
    GlobalData* g = Loaded();
    g->SetLevelOfCurrent(20);
    Play(g, ModeNormal, 3);
    g->SetLevelStar(1);
    EXPECT_EQ(Stored("Mode1_Level3_Star"), 1);
    EXPECT_EQ(g->GetCurrentGroupStars(), 5);
}

TEST_F(LevelProgress, ChallengeStarsKeepTheirOwnTotalAndNeverMoveTheNewestLevel) {
    Store().setIntegerForKey("Mode1_Stars", 40);
    GlobalData* g = Loaded();
    Play(g, ModeChallenge, 0);
    g->SetLevelStar(3);

    EXPECT_EQ(Stored("Mode2_Level0_Star"), 3);
    EXPECT_EQ(Stored("Mode2_Stars"), 3);
    EXPECT_EQ(g->GetChallengeGroupStars(), 3);
    EXPECT_EQ(g->GetCurrentGroupStars(), 40);
    EXPECT_EQ(Stored("Mode1_Stars"), 40);
    EXPECT_EQ(g->GetLevelOfCurrent(), 1);
    // The newest level reads 1 here without any stored value, so the missing key is what shows
    // that nothing was written.
    EXPECT_FALSE(Store().hasKey("Mode1_Level"));

    GlobalData* again = Restart();
    EXPECT_EQ(again->GetChallengeGroupStars(), 3);
    EXPECT_EQ(again->GetCurrentGroupStars(), 40);
}

TEST_F(LevelProgress, TheNewestLevelStopsAtItsMaximum) {
    GlobalData* g = Loaded();
    struct Case {
        // A win at or past the newest level sets it to index + 2, capped at 999999: 999996 gives
        // 999998, and 999998 would give 1000000 and is cut. INT_MAX checks that the sum does not
        // overflow before the cap applies.
        int newest, index, newest_after;
    } cases[] = {{999998, 999997, 999999}, {5, 999996, 999998}, {5, 999998, 999999}, {5, INT_MAX, 999999}};
    for (const Case& c : cases) {
        // This also lowers the level left by the case before. The indexes all differ, so one star
        // is a first result each time and counts as an improvement.
        g->SetLevelOfCurrent(c.newest);
        Play(g, ModeNormal, c.index);
        g->SetLevelStar(1);
        EXPECT_EQ(g->GetLevelOfCurrent(), c.newest_after) << c.index;
        EXPECT_EQ(Stored("Mode1_Level"), c.newest_after) << c.index;
    }
}

TEST_F(LevelProgress, ScoresKeepTheBest) {
    GlobalData* g = Loaded();
    struct Step {
        // The flushes column shows that a strictly better score is what reaches the disk; an equal
        // 500 causes no second flush.
        int score, best, flushes;
    } steps[] = {{500, 500, 1}, {500, 500, 0}, {300, 500, 0}, {900, 900, 1}};
    Play(g, ModeNormal, 4);
    for (const Step& s : steps) {
        const unsigned flushes = Store().flushCount();
        g->SetLevelScore(s.score);
        // The level score is the last one set, even when it is below the record.
        EXPECT_EQ(g->GetLevelScore(), s.score);
        EXPECT_EQ(g->GetLevelRecordScore(), s.best);
        EXPECT_EQ(Stored("Mode1_Level4_Score"), s.best);
        EXPECT_EQ(Store().flushCount() - flushes, unsigned(s.flushes)) << s.score;
    }
    // Challenge mode shares the "Mode1" score keys.
    Play(g, ModeChallenge, 4);
    EXPECT_EQ(g->GetLevelRecordScore(), 900);
}

TEST_F(LevelProgress, MovingOnRaisesTheNewestLevelWhenPassingIt) {
    GlobalData* g = Loaded();
    struct Case {
        // The index moves by delta, and the newest level becomes the new index + 1 if that is
        // higher: 4 goes to 5 and raises 5 to 6, while 3 goes to 4 and changes nothing. At 99999
        // and at -1 neither value moves.
        int newest, index, delta, index_after, newest_after;
    } cases[] = {
        {5, 3, 1, 4, 5},         {5, 4, 1, 5, 6},   {1, 0, 1, 1, 2}, {5, 99998, 1, 99999, 100000},
        {5, 99999, 1, 99999, 5}, {5, -1, 1, -1, 5},
    };
    for (const Case& c : cases) {
        g->SetLevelOfCurrent(c.newest);
        g->setCurrentLevel(c.index);
        g->SetLevelCurrentNum(c.delta);
        EXPECT_EQ(g->GetCurrentLevel(), c.index_after) << c.index;
        EXPECT_EQ(g->GetLevelOfCurrent(), c.newest_after) << c.index;
        EXPECT_EQ(Stored("Mode1_Level"), c.newest_after) << c.index;
    }
}

TEST_F(LevelProgress, TheLevelRecordIsCopiedWhole) {
    GlobalData* g = Loaded();
    LevelData d;
    d.m_iMoves = 25;
    d.m_iTargetPos[7] = 640;
    d.m_iLevelReward[5] = 3;
    g->setCurrentLevelData(d);
    // Changing the source after the hand-over shows that the stored record is a copy of its own,
    // arrays included.
    d.m_iMoves = 1;
    const LevelData back = g->GetCurrentLevelData();
    EXPECT_EQ(back.m_iMoves, 25);
    EXPECT_EQ(back.m_iTargetPos[7], 640);
    EXPECT_EQ(back.m_iLevelReward[5], 3);
}

TEST_F(LevelProgress, BoosterUsesAndStatistics) {
    GlobalData* g = Loaded();
    g->SetLevelToolUsed(ToolHammer);
    g->SetLevelToolUsed(ToolHammer);
    g->SetLevelToolUsed(ToolRearrange);
    g->SetLevelToolUsed(ToolArrow);  // not an in-level booster: ignored
    EXPECT_EQ(g->GetLevelToolUsed(ToolHammer), 2);
    EXPECT_EQ(g->GetLevelToolUsed(ToolRearrange), 1);
    g->InitLevelToolUsed();
    EXPECT_EQ(g->GetLevelToolUsed(ToolHammer), 0);

    g->SetLevelCountResult(LevelCountChallengeTime, 4);
    // Slot 24 is one past the last slot, 23, which is LevelCountChallengeTime.
    g->SetLevelCountResult(24, 4);
    EXPECT_EQ(g->GetLevelCountResult(LevelCountChallengeTime), 4);
    g->setTargetNumArr(2, 11);
    // Index 3 is outside the array: the write is dropped and the read gives 0.
    g->setTargetNumArr(3, 11);
    EXPECT_EQ(g->getTargetNumArr(2), 11);
    EXPECT_EQ(g->getTargetNumArr(3), 0);
}
